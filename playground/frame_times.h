#pragma once

#include <vector>

// The benchmark's summary of frame times.
namespace playground {

// The 50th and 99th percentile (nearest rank); 0 for none.
struct FrameTimes {
    double medianMs = 0.0, p99Ms = 0.0;
};
FrameTimes Percentiles(std::vector<double> milliseconds);

} // namespace playground
