#pragma once

#include <cstdint>

namespace slamforge {

// A reading of the monotonic clock in nanoseconds.
using ClockSource = std::int64_t (*)();

std::int64_t SteadyNowNs();

// Tests step through time with their own source; nullptr restores the monotonic clock.
void SetClockSource(ClockSource source);

// Seconds from `startNs` to `nowNs`, in the 32-bit arithmetic the banner uses.
inline float ElapsedSeconds(std::int64_t startNs, std::int64_t nowNs)
{
    constexpr float kNanosecondsPerSecond = 1e9f;
    return static_cast<float>(nowNs - startNs) / kNanosecondsPerSecond;
}

} // namespace slamforge
