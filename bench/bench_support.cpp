/*
 * Keeps the host in a file-wide pointer that the installed clock function logs each read to,
 * before returning monotonic nanoseconds.
 */
#include "bench/bench_support.h"

#include <chrono>

#include "plugin/steady_clock.h"

namespace bench {
namespace {

standin::Host* g_clockLog = nullptr;

std::int64_t LoggedMonotonicClock()
{
    g_clockLog->ReadClock();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

} // namespace

void LogClockReadsIn(standin::Host* host)
{
    // Stored before the source is installed, since the source reads it on every call.
    g_clockLog = host;
    slamforge::SetClockSource(host != nullptr ? LoggedMonotonicClock : nullptr);
}

} // namespace bench
