#pragma once

#include <string>

// Where the playground keeps the player's files, by each system's custom: replays and the
// drills' attempts in the user's data folder ($XDG_DATA_HOME/slamforge on Linux,
// %LOCALAPPDATA%\Slamforge on Windows), the camera's settings in the user's settings
// folder ($XDG_CONFIG_HOME/slamforge, %APPDATA%\Slamforge). Each is empty when the
// system names no such folder. Paths are UTF-8 on both systems.
namespace playground {

std::string UserDataFolder();
std::string UserReplayFolder();
std::string UserCameraFile();

#if defined(_WIN32)
// Windows' own wide-character strings from and to the UTF-8 the program keeps.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
// The system's words for an error code of GetLastError.
std::string SystemMessage(unsigned long code);
#endif

} // namespace playground
