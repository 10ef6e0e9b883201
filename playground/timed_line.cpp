/*
 * Plays a timed line by waiting for each due time in turn and advancing the run to it, stopping
 * the run when the wait fails.
 */
#include "playground/timed_line.h"

namespace playground {

bool PlayTimedLine(hostscript::ScriptRun& run, const std::function<bool(hostscript::Clock::time_point)>& waitUntil)
{
    while (run.Busy()) {
        const hostscript::Clock::time_point due = run.NextDue();
        if (!waitUntil(due)) {
            run.Stop();
            return false;
        }
        run.Advance(due);
    }
    return true;
}

} // namespace playground
