// The world's costs: one step of the ball and eight driven cars (the trace scene,
// tests/world/trace_scene.h, played on from three seconds in), making a world (empty,
// and with its bodies, as a load or reset does), and copying one (the playground's
// preview of a coming flight). Then the figures against their targets: a step's median
// at most 40 us, making a world at most 1 ms.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/world/trace_scene.h"

namespace {

constexpr double kStepTargetSeconds = 40e-6;
constexpr double kMakeTargetSeconds = 1e-3;

void BM_WorldStep(benchmark::State& state)
{
    world::World w;
    const auto cars = world_test::SetUpTraceScene(w);
    for (int i = 0; i < 3 * world::kStepsPerSecond; ++i) world_test::StepTraceScene(w, cars);
    for (auto _ : state) world_test::StepTraceScene(w, cars);
}
BENCHMARK(BM_WorldStep)->Name("BM_WorldStep/ball_and_8_driven_cars")->Unit(benchmark::kMicrosecond);

void BM_WorldMake(benchmark::State& state)
{
    for (auto _ : state) {
        world::World w;
        benchmark::DoNotOptimize(&w);
    }
}
BENCHMARK(BM_WorldMake)->Name("BM_WorldMake/empty")->Unit(benchmark::kMicrosecond);

void BM_WorldMakeWithBodies(benchmark::State& state)
{
    for (auto _ : state) {
        world::World w;
        benchmark::DoNotOptimize(world_test::SetUpTraceScene(w));
    }
}
BENCHMARK(BM_WorldMakeWithBodies)->Name("BM_WorldMake/ball_and_8_cars")->Unit(benchmark::kMicrosecond);

void BM_WorldCopy(benchmark::State& state)
{
    world::World w;
    const auto cars = world_test::SetUpTraceScene(w);
    for (int i = 0; i < 3 * world::kStepsPerSecond; ++i) world_test::StepTraceScene(w, cars);
    for (auto _ : state) benchmark::DoNotOptimize(w.Copy());
}
BENCHMARK(BM_WorldCopy)->Name("BM_WorldCopy/ball_and_8_cars")->Unit(benchmark::kMicrosecond);

// The console table, keeping each benchmark's real time: the median when repeated.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
            const std::string name = run.run_name.str();
            if (!median && medians_.count(name) != 0) continue;
            if (median) medians_[name] = true;
            seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    void PrintTargets() const
    {
        std::printf("\nTargets\n");
        Line("a step, ball and 8 driven cars", "BM_WorldStep/ball_and_8_driven_cars", kStepTargetSeconds);
        Line("making a world", "BM_WorldMake/empty", kMakeTargetSeconds);
        Line("making a world with ball and 8 cars", "BM_WorldMake/ball_and_8_cars", kMakeTargetSeconds);
    }

private:
    void Line(const char* what, const char* name, double target) const
    {
        auto it = seconds_.find(name);
        if (it == seconds_.end()) {
            std::printf("  %-40s not measured\n", what);
            return;
        }
        std::printf("  %-40s %8.1f us   target at most %.0f us   %s\n", what, it->second * 1e6, target * 1e6,
                    it->second <= target ? "met" : "MISSED");
    }

    std::map<std::string, double> seconds_;
    std::map<std::string, bool> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTargets();
    benchmark::Shutdown();
    return 0;
}
