#pragma once

#include <string>
#include <string_view>

// Running the lines a script may hold: each kind of line the grammar (script/grammar.h)
// knows has a small function that reads the rest of its line and, only when all of it is
// good, applies it.
namespace hostscript {

struct Session;

// Starts one script line, `number` counting from 1: a `simulate` or `wait` is then
// under way (Busy) when the run takes real time. kExitOk, or the run's exit status
// with the message to print after "error: " in `error`.
int StartOneLine(Session& session, std::string_view line, long long number, std::string& error);

} // namespace hostscript
