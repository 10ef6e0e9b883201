/*
 * Turns each attempt into one comma-separated row and appends it to the history file, then reads
 * the file's text back into rates for each session. AppendHistoryRow writes the header only while
 * the file is still empty, so a file that gets rows always starts with it. When a write fails
 * part-way, it shrinks the file back to its size before the append. ReadSessionRates keeps only
 * lines with exactly ten fields and a 0 or 1 in both flag columns.
 */
#include "playground/history.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "standin/file_names.h"

namespace playground {

std::string HistoryRow(const std::string& session, const AttemptResult& r)
{
    // A row longer than the buffer is cut short by snprintf rather than overflowing it.
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, ",%u,%d,%d,%.1f,%.1f,%d,%.2f", r.seed, r.touched, r.pinched, r.shotKph,
                  r.offDegrees, r.goal, r.goalSeconds);
    return session + ',' + std::to_string(r.number) + ',' + r.drill + numbers;
}

namespace {

// Closes the file; false, with the reason, when what it held could not all be written.
bool Close(std::FILE* file, std::string& error)
{
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    // errno is taken before fclose, which may change it, so a failed flush reports its own reason.
    const int reason = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    error = std::strerror(written ? errno : reason);
    return false;
}

} // namespace

bool AppendHistoryRow(const std::string& path, const std::string& row, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path file(standin::PathOf(path));
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), failed);
    if (failed) {
        error = "cannot make the folder " + file.parent_path().string() + ": " + failed.message();
        return false;
    }
    // A missing file counts as size 0, so the header goes in front of its first row.
    const std::uintmax_t before = fs::is_regular_file(file, failed) ? fs::file_size(file, failed) : 0;
    std::FILE* out = standin::OpenFile(path, "ab");
    if (out == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const std::string text = (before == 0 ? std::string(kHistoryHeader) + '\n' : std::string()) + row + '\n';
    std::fwrite(text.data(), 1, text.size(), out);
    if (Close(out, error)) return true;
    // Cut off whatever part of the row reached the file: the rows before stay whole.
    std::error_code ignored;
    // Shrinking back to `before` removes the header too when this was the file's first append.
    fs::resize_file(file, before, ignored);
    return false;
}

std::vector<SessionRates> ReadSessionRates(const std::string& text)
{
    std::vector<SessionRates> sessions;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        // session, attempt, drill, seed, touched, pinched, kph, off, goal, seconds
        if (fields.size() != 10 || line == kHistoryHeader) continue;
        // The pinched and goal columns must be exactly "0" or "1", or the line is not counted.
        if ((fields[5] != "0" && fields[5] != "1") || (fields[8] != "0" && fields[8] != "1")) continue;
        SessionRates* found = nullptr;
        for (SessionRates& s : sessions)
            if (s.session == fields[0]) found = &s;
        if (found == nullptr) {
            sessions.push_back(SessionRates{});
            // The pointer is only used before the next push_back, so a reallocation cannot
            // invalidate it.
            found = &sessions.back();
            found->session = fields[0];
        }
        SessionRates& s = *found;
        // Rates kept as counts until the end.
        s.pinchRate += fields[5] == "1";
        s.goalRate += fields[8] == "1";
        ++s.attempts;
    }
    for (SessionRates& s : sessions) {
        // Each session has at least one attempt, so this never divides by zero; for example, 1
        // pinch in 4 attempts gives 0.25.
        s.pinchRate /= s.attempts;
        s.goalRate /= s.attempts;
    }
    return sessions;
}

} // namespace playground
