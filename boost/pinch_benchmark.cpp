// The cost of one ball touch through the pinch path, and how many heap allocations
// it makes, against the stand-in host with its call log off. Run from a Release build.

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "boost/pinch_math.h"
#include "plugin/SlamforgePlugin.h"
#include "standin/standin_host.h"

namespace {

std::atomic<long long> g_allocations{0};

} // namespace

// Every allocation in this program passes here, so a touch's share can be counted.
// The replacements pair malloc with free; GCC cannot see that once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

const Vector kBallLoc{0.0f, 0.0f, 93.0f};
const Vector kCarLoc{0.0f, -120.0f, 180.0f};
const Vector kCarVel{0.0f, 600.0f, -400.0f};
const Vector kAtRest{0.0f, 0.0f, 0.0f};

// A plugin attached to a stand-in game with one ball and one car.
struct Scene {
    standin::Host host;
    std::unique_ptr<standin::PluginSession> session = host.OpenSession();
    SlamforgePlugin plugin;
    standin::ObjectAddress ball = 0, car = 0;

    Scene(Vector ballLoc, Vector carVel)
    {
        plugin.consoleManager = std::make_shared<CVarManagerWrapper>(*session);
        plugin.gameHandle = std::make_shared<GameWrapper>(*session);
        ball = host.SetBall(ballLoc, kAtRest);
        car = host.AddCar(kCarLoc, carVel);
    }
};

// One touch as the host delivers it: a fresh car handle, then the hit callback.
void RunTouches(benchmark::State& state, Scene& scene, bool restoreBall)
{
    const long long before = g_allocations.load();
    for (auto _ : state) {
        scene.plugin.HandleBallHit(CarWrapper(scene.car, &scene.host));
        // A boosted ball rises and would fail the next touch; put it back at rest.
        if (restoreBall) scene.host.Place(scene.ball, kBallLoc, kAtRest);
    }
    state.counters["allocs/touch"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_TouchDisabled(benchmark::State& state)
{
    Scene scene(kBallLoc, kCarVel);
    scene.plugin.enabled = false;
    RunTouches(state, scene, false);
}
BENCHMARK(BM_TouchDisabled);

void BM_TouchBallTooHigh(benchmark::State& state)
{
    Scene scene({0.0f, 0.0f, 400.0f}, kCarVel);
    RunTouches(state, scene, false);
}
BENCHMARK(BM_TouchBallTooHigh);

void BM_TouchMisaligned(benchmark::State& state)
{
    Scene scene(kBallLoc, {0.0f, -600.0f, -400.0f});
    RunTouches(state, scene, false);
}
BENCHMARK(BM_TouchMisaligned);

void BM_TouchPinchBoosts(benchmark::State& state)
{
    Scene scene(kBallLoc, kCarVel);
    RunTouches(state, scene, true);
}
BENCHMARK(BM_TouchPinchBoosts);

void BM_PinchTestsOnly(benchmark::State& state)
{
    Vector carLoc = kCarLoc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(carLoc);
        benchmark::DoNotOptimize(slamforge::BallLowEnough(kBallLoc, 150.0f) &&
                                 slamforge::PinchContactPasses(carLoc, kCarVel, kBallLoc, kAtRest));
    }
}
BENCHMARK(BM_PinchTestsOnly);

void BM_ShotOnly(benchmark::State& state)
{
    Vector ballVel{1000.0f, 0.0f, -100.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ballVel);
        benchmark::DoNotOptimize(slamforge::ComputePinchShot(kCarLoc, kBallLoc, ballVel, 200.0f, 160.0f, 0.85f));
    }
}
BENCHMARK(BM_ShotOnly);

} // namespace

BENCHMARK_MAIN();
