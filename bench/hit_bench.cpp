// The hit callback, called the way the host calls it (the callback object the host
// keeps for "Function TAGame.Car_TA.OnHitBall", with the car, no parameters and the
// event name), on each of its paths, and the boosted path's floor.
//
// Only the callback is counted: the event name goes in as an empty string, which
// the plugin never reads and which costs no allocation, so that a host's own string
// for the name is not charged to the plugin.
//
// Only the callback is timed: nothing is put back between two hits. The paths that turn
// the ball away leave it as it was. The boosted hit plays with a lift of 0 on a ball
// already flying along the shot, level: each hit passes the tests again (the ball is not
// rising) and sets the same velocity, so the ball's state is a fixed point of the hit
// (checked before timing) and no re-placing of the ball in the physical world, which
// costs some 300 ns, is charged to the hit. The floor sets the velocity it read, so it
// too leaves the ball as it found it.

#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/bench_support.h"
#include "bench/hit_floor.h"
#include "fuzz/attached_plugin.h"
#include "plugin/steady_clock.h"

namespace {

const char kBallHitEvent[] = "Function TAGame.Car_TA.OnHitBall";
const char kFloorEvent[] = "Floor of a boosted hit";

const Vector kAtRest{0.0f, 0.0f, 0.0f};
const Vector kLowBall{0.0f, 0.0f, 93.0f};
const Vector kHighBall{0.0f, 0.0f, 400.0f};  // above the default 150 UU limit
const Vector kCarLoc{0.0f, -120.0f, 180.0f};
const Vector kCarComingDown{0.0f, 600.0f, -400.0f};
const Vector kCarMovingAway{0.0f, -600.0f, -400.0f};

enum class HitPath { Disabled, RejectedOnHeight, RejectedOnAlignment, Boosted };

// A plugin attached to a stand-in game with the server's ball and one car.
struct HitScene {
    AttachedPlugin attached;
    standin::ObjectAddress ball;
    standin::ObjectAddress car;

    HitScene(HitPath path)
        : ball(attached.host.SetBall(path == HitPath::RejectedOnHeight ? kHighBall : kLowBall, kAtRest)),
          car(attached.host.AddCar(kCarLoc, path == HitPath::RejectedOnAlignment ? kCarMovingAway : kCarComingDown))
    {
        attached.plugin->enabled = path != HitPath::Disabled;
        // No lift: the shot is level, so a ball flying along it is not rising and the
        // next hit boosts it again, to the same velocity.
        attached.plugin->liftUps = 0.0f;
        bench::HookHitFloor(*attached.plugin->gameHandle, kFloorEvent);
    }

    Vector BallVelocity() { return attached.host.Velocity(ball); }

    // The host calls one hit through `callback` makes, with its handle traffic.
    std::vector<standin::HostCall> CallsOfOneHit(const host::EventCallback& callback)
    {
        attached.host.SetCallLogging(true);
        attached.host.ClearCalls();
        callback(car, nullptr, std::string());
        std::vector<standin::HostCall> calls = attached.host.Calls();
        attached.host.SetCallLogging(false);
        attached.host.ClearCalls();
        return calls;
    }

    // The same, with each read of the steady clock logged among them.
    std::vector<standin::HostCall> CallsAndClockReadsOfOneHit(const host::EventCallback& callback)
    {
        bench::LogClockReadsIn(&attached.host);
        std::vector<standin::HostCall> calls = CallsOfOneHit(callback);
        bench::LogClockReadsIn(nullptr);
        return calls;
    }
};

// Whether one hit went down `path`, judged by the host calls it made.
bool TookPath(HitPath path, const std::vector<standin::HostCall>& calls)
{
    switch (path) {
    case HitPath::Disabled: return standin::HostOperations(calls).empty();
    case HitPath::RejectedOnHeight: return !calls.empty() && !bench::Called(calls, "GetVelocity");
    case HitPath::RejectedOnAlignment:
        return bench::Called(calls, "GetVelocity") && !bench::Called(calls, "SetVelocity");
    case HitPath::Boosted: return bench::Called(calls, "SetVelocity");
    }
    return false;
}

bool SameBits(Vector a, Vector b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Hits until the ball's velocity no longer changes (a boost turns a ball at rest onto the
// shot, and the next one or two settle the last bits of the blend), then true when one
// more hit leaves it exactly as it was: the timed hits then all see the same ball.
bool SettlesToAFixedPoint(HitScene& scene, const host::EventCallback& callback)
{
    for (int i = 0; i < 8; ++i) callback(scene.car, nullptr, std::string());
    const Vector before = scene.BallVelocity();
    callback(scene.car, nullptr, std::string());
    return SameBits(before, scene.BallVelocity());
}

void RunHits(benchmark::State& state, HitScene& scene, const host::EventCallback& callback)
{
    if (!SettlesToAFixedPoint(scene, callback)) return state.SkipWithError("a hit changes the ball for the next one");
    state.SetLabel("the callback alone, nothing re-placed");
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        callback(scene.car, nullptr, std::string());
        allocations += bench::AllocationCount() - before;
    }
    bench::ReportAllocations(state, allocations);
}

void BM_Hit(benchmark::State& state, HitPath path)
{
    HitScene scene(path);
    const host::EventCallback* hit = bench::FindHook(scene.attached.host, kBallHitEvent);
    if (hit == nullptr) return state.SkipWithError("the plugin hooked no ball-hit event");
    if (!TookPath(path, scene.CallsOfOneHit(*hit))) return state.SkipWithError("the scene takes another path");
    if (!SettlesToAFixedPoint(scene, *hit) || !TookPath(path, scene.CallsOfOneHit(*hit)))
        return state.SkipWithError("repeated hits take another path");
    RunHits(state, scene, *hit);
}

void BM_HitFloor(benchmark::State& state)
{
    HitScene scene(HitPath::Boosted);
    const host::EventCallback* hit = bench::FindHook(scene.attached.host, kBallHitEvent);
    const host::EventCallback* floor = bench::FindHook(scene.attached.host, kFloorEvent);
    if (hit == nullptr || floor == nullptr) return state.SkipWithError("a hook is missing");
    // The floor must make exactly the host calls, handle traffic and clock reads of the
    // plugin's boosted hit.
    const auto plugin = scene.CallsAndClockReadsOfOneHit(*hit);
    const auto bare = scene.CallsAndClockReadsOfOneHit(*floor);
    if (!bench::SameCalls(plugin, bare)) return state.SkipWithError("the floor's host calls differ from the boosted hit's");
    RunHits(state, scene, *floor);
}

// For reading the figures: the one clock read with which a boost arms the banner.
void BM_SteadyClockRead(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(slamforge::SteadyNowNs());
}

BENCHMARK_CAPTURE(BM_Hit, disabled, HitPath::Disabled);
BENCHMARK_CAPTURE(BM_Hit, rejected_on_height, HitPath::RejectedOnHeight);
BENCHMARK_CAPTURE(BM_Hit, rejected_on_alignment, HitPath::RejectedOnAlignment);
BENCHMARK_CAPTURE(BM_Hit, boosted, HitPath::Boosted);
BENCHMARK(BM_HitFloor)->Name("BM_HitFloor/boosted_host_calls_only");
BENCHMARK(BM_SteadyClockRead);

} // namespace
