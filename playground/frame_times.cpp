/*
 * Sorts a copy of the frame times to read nearest-rank percentiles, and works out the wait that
 * keeps a frame's pace.
 */
#include "playground/frame_times.h"

#include <algorithm>
#include <cmath>

namespace playground {

FrameTimes Percentiles(std::vector<double> milliseconds)
{
    if (milliseconds.empty()) return FrameTimes{};
    std::sort(milliseconds.begin(), milliseconds.end());
    auto rank = [&](double share) {
        const std::size_t index = static_cast<std::size_t>(std::ceil(share * milliseconds.size()));
        // With ten times, 0.99 gives rank ceil(9.9) = 10, the largest, and 0.50 gives rank 5.
        return milliseconds[std::max<std::size_t>(index, 1) - 1];
    };
    return FrameTimes{rank(0.50), rank(0.99)};
}

double WaitAfterFrame(double frameSeconds, double refreshSeconds)
{
    return frameSeconds < 0.5 * refreshSeconds ? refreshSeconds - frameSeconds : 0.0;
}

} // namespace playground
