/*
 * Finds the player's data folder, replay folder and camera settings file. On Windows they come
 * from the shell's known folders with the playground's own folder appended; elsewhere the XDG
 * variables and HOME go to the path builders of the camera and replay code. On Windows the file
 * also converts between UTF-8 and wide strings and turns error codes into text.
 */
#include "playground/user_folders.h"

#if defined(_WIN32)
#  include <windows.h>
#  include <knownfolders.h>
#  include <shlobj.h>
#else
#  include <cstdlib>
#endif

#include "playground/camera_settings.h"
#include "playground/replay_files.h"

namespace playground {

#if defined(_WIN32)
namespace {

// A known folder of the user's as UTF-8, with the playground's own folder in it; empty
// when the system has none.
std::string KnownFolder(const KNOWNFOLDERID& id)
{
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) folder = Utf8FromWide(path) + "\\Slamforge";
    // The buffer is freed whether or not the lookup succeeded; freeing the null pointer left by a
    // failed lookup does nothing.
    CoTaskMemFree(path);
    return folder;
}

} // namespace

std::wstring WideFromUtf8(const std::string& text)
{
    // An empty input would make the conversion call fail with a length of 0, so it is answered
    // here.
    if (text.empty()) return std::wstring();
    // The first call, with no buffer, only measures. The explicit size keeps a terminating null
    // out of the count.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text)
{
    // Same early answer as WideFromUtf8, for the same failing zero-length call.
    if (text.empty()) return std::string();
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string SystemMessage(unsigned long code)
{
    wchar_t* words = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    // A code the system has no text for comes back as, for example, "error 123456".
    std::string message = length > 0 ? Utf8FromWide(std::wstring(words, length)) : "error " + std::to_string(code);
    LocalFree(words);
    // System messages end in a period and a line break, so "Access is denied.\r\n" is trimmed to
    // "Access is denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

std::string UserDataFolder() { return KnownFolder(FOLDERID_LocalAppData); }

std::string UserReplayFolder()
{
    const std::string data = UserDataFolder();
    // An empty data folder stays empty rather than becoming a bare "\replays".
    return data.empty() ? data : data + "\\replays";
}

std::string UserCameraFile()
{
    // The camera file lives in the roaming settings folder, not the local data folder that replays
    // use.
    const std::string settings = KnownFolder(FOLDERID_RoamingAppData);
    return settings.empty() ? settings : settings + "\\camera.cfg";
}

#else

// getenv gives null for an unset variable; the builders receive it as it is.
std::string UserDataFolder() { return DefaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string UserReplayFolder() { return DefaultReplayFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string UserCameraFile() { return CameraFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

#endif

} // namespace playground
