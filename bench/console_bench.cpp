// One console setter, `sf_setspeed 150`, through the notifier the host keeps for it.
// The host hands the typed words over as a list of strings by value; building that
// list is the host's work, so it is made before the counted call and moved in. The
// time includes it; BM_ConsoleWordsOnly shows what it costs alone.

#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/bench_support.h"
#include "fuzz/attached_plugin.h"

namespace {

const std::vector<std::string> kWords = {"sf_setspeed", "150"};

void BM_ConsoleSetSpeed(benchmark::State& state)
{
    AttachedPlugin attached;
    const host::NotifierCallback* setSpeed = bench::FindNotifier(attached.host, "sf_setspeed");
    if (setSpeed == nullptr) return state.SkipWithError("sf_setspeed is not registered");

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::vector<std::string> words = kWords;
        const std::uint64_t before = bench::AllocationCount();
        (*setSpeed)(std::move(words));
        allocations += bench::AllocationCount() - before;
    }
    if (attached.plugin->targetSpeedKph != 150.0f || !attached.host.ConsoleLines().empty()) {
        return state.SkipWithError("the setter did not store 150 silently");
    }
    bench::ReportAllocations(state, allocations);
}
BENCHMARK(BM_ConsoleSetSpeed);

void BM_ConsoleWordsOnly(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::string> words = kWords;
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(BM_ConsoleWordsOnly);

} // namespace
