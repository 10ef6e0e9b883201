#pragma once

#include <ctime>
#include <string>

// Where replays go and what they are called: a folder the player chooses once (by
// default the user's data folder's `slamforge/replays`), a file named by the moment it
// was saved, written whole or not at all.
namespace playground {

// The present moment in the local time zone.
std::tm LocalNow();

// "slamforge-2026-12-13-072000.sfs" for that local time.
std::string ReplayFileName(const std::tm& local);
// "2026-12-13 07:20:00", for the replay's header.
std::string ReplayDateTime(const std::tm& local);

// The user's data folder from the environment's values (null when unset):
// XDG_DATA_HOME/slamforge when it is an absolute path, else HOME/.local/share/slamforge;
// empty when neither gives one. The replays go into its `replays`, the attempts'
// history beside them.
std::string DefaultDataFolder(const char* xdgDataHome, const char* home);
std::string DefaultReplayFolder(const char* xdgDataHome, const char* home);

// Makes the folder when it is missing and writes `text` as a new file named `name` in it
// (a name already taken gets "-2", "-3", ... before its extension), whole or not at all.
// The path written in `path`; false, with the reason in `error`, when it could not be.
bool WriteReplayFile(const std::string& folder, const std::string& name, const std::string& text, std::string& path,
                     std::string& error);

} // namespace playground
