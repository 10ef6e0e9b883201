#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "standin/standin_host.h"

namespace bench {

// The callback the host keeps for `eventName`: the very object it would call.
inline const host::EventCallback* FindHook(const standin::Host& host, const char* eventName)
{
    for (const standin::Hook& hook : host.Hooks()) {
        if (hook.eventName == eventName) return &hook.callback;
    }
    return nullptr;
}

inline const host::NotifierCallback* FindNotifier(const standin::Host& host, const char* name)
{
    for (const standin::Notifier& notifier : host.Notifiers()) {
        if (notifier.name == name) return &notifier.callback;
    }
    return nullptr;
}

// The same operations on the same objects, in the same order.
inline bool SameCalls(const std::vector<standin::HostCall>& a, const std::vector<standin::HostCall>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::strcmp(a[i].operation, b[i].operation) != 0 || a[i].object != b[i].object) return false;
    }
    return true;
}

// Routes the plugin's steady clock through `host`, which logs each read; the monotonic
// clock still gives the time. nullptr restores the plain monotonic clock.
void LogClockReadsIn(standin::Host* host);

inline bool Called(const std::vector<standin::HostCall>& calls, const char* operation)
{
    for (const standin::HostCall& call : calls) {
        if (std::strcmp(call.operation, operation) == 0) return true;
    }
    return false;
}

// Heap allocations per iteration, as the counter every benchmark here reports.
inline void ReportAllocations(benchmark::State& state, std::uint64_t allocations)
{
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

} // namespace bench
