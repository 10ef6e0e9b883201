#include "playground/timed_line.h"

namespace playground {

bool PlayTimedLine(hostscript::ScriptRun& run, const std::function<bool(hostscript::Clock::time_point)>& waitUntil,
                   const std::function<void()>& afterStep)
{
    while (run.Busy()) {
        const hostscript::Clock::time_point due = run.NextDue();
        if (!waitUntil(due)) {
            run.Stop();
            return false;
        }
        run.Advance(due);
        afterStep();
    }
    return true;
}

} // namespace playground
