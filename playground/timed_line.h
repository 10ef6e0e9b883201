#pragma once

#include <functional>

#include "script/run.h"

// A script's `simulate` or `wait` played in the window, one physics step at a time.
namespace playground {

// Plays the line the run started (ScriptRun::StartLine) to its end: `waitUntil` lets the
// time pass until the next step or the wait's end falls due (the window drawing its
// frames; false when the window is closing, which stops the line where it stands).
// False when stopped.
bool PlayTimedLine(hostscript::ScriptRun& run, const std::function<bool(hostscript::Clock::time_point)>& waitUntil);

} // namespace playground
