/*
 * Builds replay file names and header times from one local time, picks the default folder from
 * environment values, and writes a replay without overwriting an existing file. LocalNow's result
 * feeds both ReplayFileName and ReplayDateTime, so the two agree. WriteReplayFile makes the
 * folder, then tries the name and numbered variants of it until one is free.
 */
#include "playground/replay_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "pictures/output_file.h"
#include "standin/file_names.h"

namespace playground {

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Each system's thread-safe form: the same fields, the arguments the other way round.
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

std::string ReplayFileName(const std::tm& local)
{
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets: tm_year 126 and tm_mon 11
    // give "2026-12".
    std::snprintf(name, sizeof name, "slamforge-%04d-%02d-%02d-%02d%02d%02d.sfs", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

std::string ReplayDateTime(const std::tm& local)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string DefaultDataFolder(const char* xdgDataHome, const char* home)
{
    // A relative XDG_DATA_HOME is to be ignored, as if it were unset.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/slamforge";
    // An empty HOME counts as unset, so an empty result means that no folder is known.
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/slamforge";
    return std::string();
}

std::string DefaultReplayFolder(const char* xdgDataHome, const char* home)
{
    const std::string data = DefaultDataFolder(xdgDataHome, home);
    // An empty data folder stays empty rather than becoming "/replays", so WriteReplayFile refuses
    // it.
    return data.empty() ? data : data + "/replays";
}

bool WriteReplayFile(const std::string& folder, const std::string& name, const std::string& text, std::string& path,
                     std::string& error)
{
    namespace fs = std::filesystem;
    // An empty folder is refused rather than writing relative to the working directory.
    if (folder.empty()) {
        error = "no folder for replays is set";
        return false;
    }
    std::error_code made;
    fs::create_directories(standin::PathOf(folder), made);
    if (made) {
        error = "cannot make the folder " + folder + ": " + made.message();
        return false;
    }
    const fs::path base(name);
    path = standin::Utf8Of(standin::PathOf(folder) / base);
    // When exists fails it reports false, so the name being tried is taken as free.
    std::error_code ignored;
    // Numbering starts at 2 and keeps the bare name's stem and extension: a taken "x.sfs" gives
    // "x-2.sfs", then "x-3.sfs".
    for (int n = 2; fs::exists(standin::PathOf(path), ignored); ++n)
        path = standin::Utf8Of(standin::PathOf(folder) / (base.stem().string() + "-" + std::to_string(n) + base.extension().string()));
    return pictures::WriteWholeFile(path, text.data(), text.size(), error);
}

} // namespace playground
