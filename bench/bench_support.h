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
