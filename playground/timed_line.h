#pragma once

#include <functional>

#include "script/run.h"

// A script's `simulate` or `wait` played in the window, one physics step at a time.
namespace playground {

// Plays the line the run started (ScriptRun::StartLine) to its end: `waitUntil` lets the
// time pass until the next step or the wait's end falls due (the window drawing its
// frames; false when the window is closing, which stops the line where it stands), and
// `afterStep` looks at the world after each step, the line's last one included, so that
// no step's touches are left for the next line or for free play to find. False when
// stopped.
bool PlayTimedLine(hostscript::ScriptRun& run, const std::function<bool(hostscript::Clock::time_point)>& waitUntil,
                   const std::function<void()>& afterStep);

} // namespace playground
