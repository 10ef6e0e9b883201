#include "playground/situations.h"

#include <cctype>

namespace playground {

const std::vector<Situation>& Situations()
{
    // The ball rests with its centre 93.15 above the floor, a car on its wheels with its
    // origin 17.01 above it.
    static const std::vector<Situation> registry = {
        {"Reset",
         {"ball 0 0 93.15 0 0 0", "car 0 -1500 17.01 0 0 0 rotation 0 16384 0", "camera 0 -2700 420 -1400 16384 0"}},
        // Behind the ball, rolling at it and jumping: the full jump carries the car over
        // the ball and brings it down onto its top (about 1.3 s on) faster than the
        // plugin's least descent. A dodge on the way flattens the fall and spoils it.
        {"Pinch from above", {"ball 0 0 93.15 0 0 0", "car 0 -450 17.01 0 300 0 hold jump"}},
        // Driving past beside the ball: a touch that is no pinch.
        {"Graze", {"ball 0 0 93.15 0 250 0", "car -100 900 17.01 0 -1200 0 rotation 0 -16384 0"}},
        {"Rolling ball", {"ball 0 0 93.15 0 -900 0", "car 0 -1500 17.01 0 0 0 rotation 0 16384 0"}},
        // The pinch from above turned towards the side wall (X = 4096), the ball resting
        // against it: the jump comes down onto it.
        {"Wall pinch", {"ball 4000 0 93.15 0 0 0", "car 3550 0 17.01 300 0 0 hold jump"}},
        // Dropping from high up: too high to pinch until it comes down.
        {"High ball", {"ball 0 0 1100 0 0 0", "car 0 -900 17.01 0 0 0 rotation 0 16384 0"}},
        // The game's diagonal kickoff: the ball at rest on the centre spot, the car on its
        // wheels at (-2048, -2560) facing it (yaw atan2(2560, 2048), 51.34 degrees).
        {"Kickoff",
         {"ball 0 0 93.15 0 0 0", "car -2048 -2560 17.01 0 0 0 rotation 0 9346 0",
          "camera -2610 -3263 420 -1400 9346 0"}},
    };
    return registry;
}

const Situation& ResetSituation() { return Situations().front(); }

void PlaceSituation(hostscript::ScriptRun& run, const Situation& situation)
{
    std::string error;
    for (const std::string& line : situation.lines) run.RunLine(line, 1, error);  // the registry's lines are all good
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
