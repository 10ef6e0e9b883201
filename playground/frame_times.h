#pragma once

#include <vector>

// The benchmark's summary of frame times.
namespace playground {

// The 50th and 99th percentile (nearest rank); 0 for none.
struct FrameTimes {
    double medianMs = 0.0, p99Ms = 0.0;
};
FrameTimes Percentiles(std::vector<double> milliseconds);

// The display's refresh when it does not tell one (as under Xvfb).
constexpr double kFallbackRefreshSeconds = 1.0 / 60.0;

// How long to wait after a frame that took `frameSeconds` to make and show, on a
// display refreshing every `refreshSeconds`. A display that waits for its refresh
// makes the swap last until then, and the frame is never much shorter: no wait, so a
// 144 Hz display shows 144 frames a second. A frame done in under half a refresh was
// not waited for: the rest of the refresh is waited here instead.
double WaitAfterFrame(double frameSeconds, double refreshSeconds);

} // namespace playground
