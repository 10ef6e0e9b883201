// The world's costs: one step of the ball and eight cars driving, boosting, jumping and
// dodging (the trace scene, tests/world/trace_scene.h, played on from three seconds
// in), making a world (empty, and with its bodies, as a load or reset does), and
// copying one (the playground's preview of a coming flight). bench_main.cpp sets them
// against their targets: a step's median at most 40 us, making a world at most 1 ms.
#include <benchmark/benchmark.h>

#include "tests/world/trace_scene.h"

namespace {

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

} // namespace
