#pragma once

#include <string>
#include <vector>

#include "playground/attempts.h"

// The attempts' history: every attempt one row of `attempts.csv` in the user's data
// folder, appended whole or not at all, read back for the rates of each session.
namespace playground {

constexpr const char* kHistoryFileName = "attempts.csv";
constexpr const char* kHistoryHeader = "session,attempt,drill,seed,touched,pinched,kph,off_degrees,goal,goal_seconds";

// The attempt's row (no line end); `session` names the session it belongs to (its start).
std::string HistoryRow(const std::string& session, const AttemptResult& result);

// Appends the row to the file at `path`, the header first when the file is new or
// empty, making its folder when missing. The row is written whole or not at all: a
// write that fails part-way is cut off again. False, with the reason, when it could not.
bool AppendHistoryRow(const std::string& path, const std::string& row, std::string& error);

// One session's rates, read back from the history.
struct SessionRates {
    std::string session;
    int attempts = 0;
    double pinchRate = 0.0, goalRate = 0.0;
};
// The sessions in the order they first appear; lines that are not rows are skipped.
std::vector<SessionRates> ReadSessionRates(const std::string& text);

} // namespace playground
