/*
 * Serves nanosecond readings from a swappable clock function: the monotonic steady clock by
 * default, or a test's own source set through SetClockSource.
 */
#include "plugin/steady_clock.h"

#include <chrono>

namespace slamforge {
namespace {

std::int64_t MonotonicNowNs()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

ClockSource g_clock = MonotonicNowNs;

} // namespace

std::int64_t SteadyNowNs() { return g_clock(); }

void SetClockSource(ClockSource source) { g_clock = source != nullptr ? source : MonotonicNowNs; }

} // namespace slamforge
