#include "playground/situations.h"

#include <cctype>

namespace playground {

const std::vector<Situation>& Situations()
{
    static const std::vector<Situation> registry = {
        {"Reset",
         {"ball 0 0 92.75 0 0 0", "car 0 -1500 18 0 0 0 rotation 0 16384 0", "camera 0 -2700 420 -1400 16384 0"}},
        // Just behind the ball, jumping as it rolls forward: dive (Shift) onto it within
        // 0.3 to 0.8 s.
        {"Pinch from above", {"ball 0 0 92.75 0 0 0", "car 0 -300 18 0 300 0 hold jump"}},
        // Driving past beside the ball: a touch that is no pinch.
        {"Graze", {"ball 0 0 92.75 0 250 0", "car -100 900 18 0 -1200 0"}},
        {"Rolling ball", {"ball 0 0 92.75 0 -900 0", "car 0 -1500 18 0 0 0 rotation 0 16384 0"}},
        // The pinch from above turned towards the side wall (X = 4096), the ball resting
        // against it: dive (Shift) onto it within 0.3 to 0.8 s.
        {"Wall pinch", {"ball 4000 0 92.75 0 0 0", "car 3700 0 18 300 0 0 hold jump"}},
        // Dropping from high up: too high to pinch until it comes down.
        {"High ball", {"ball 0 0 1100 0 0 0", "car 0 -900 18 0 0 0 rotation 0 16384 0"}},
    };
    return registry;
}

const Situation& ResetSituation() { return Situations().front(); }

void PlaceSituation(hostscript::ScriptRun& run, const Situation& situation)
{
    std::string error;
    for (const char* line : situation.lines) run.RunLine(line, 1, error);  // the registry's lines are all good
    run.RenewWorld();
}

std::string ButtonName(const Situation& situation)
{
    std::string name = "situation-";
    for (const char* c = situation.name; *c != '\0'; ++c)
        name += *c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return name;
}

} // namespace playground
