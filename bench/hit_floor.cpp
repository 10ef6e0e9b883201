#include "bench/hit_floor.h"

#include <benchmark/benchmark.h>

#include "host/wrappers.h"
#include "plugin/steady_clock.h"

// Kept in a translation unit of its own so that, like the plugin's member
// functions, these are real calls rather than code folded into the benchmark loop.
namespace bench {
namespace {

void FloorBoost(BallWrapper ball, CarWrapper car)
{
    if (ball.IsNull() || car.IsNull()) return;
    Vector carLoc = car.GetLocation();
    Vector ballLoc = ball.GetLocation();
    Vector ballVel = ball.GetVelocity();
    benchmark::DoNotOptimize(carLoc);
    benchmark::DoNotOptimize(ballLoc);
    ball.SetVelocity(ballVel);
    // The one clock read that arms the banner: a fixed cost of a boost.
    benchmark::DoNotOptimize(slamforge::SteadyNowNs());
}

void FloorCheck(CarWrapper car, BallWrapper ball)
{
    if (car.IsNull()) return;
    if (ball.IsNull()) return;
    Vector ballLoc = ball.GetLocation();
    Vector carLoc = car.GetLocation();
    Vector carVel = car.GetVelocity();
    Vector ballVel = ball.GetVelocity();
    benchmark::DoNotOptimize(ballLoc);
    benchmark::DoNotOptimize(carLoc);
    benchmark::DoNotOptimize(carVel);
    benchmark::DoNotOptimize(ballVel);
    FloorBoost(ball, car);
}

void FloorHit(GameWrapper& game, CarWrapper car)
{
    ServerWrapper server = game.GetGameEventAsServer();
    if (server.IsNull()) return;
    BallWrapper ball = server.GetBall();
    if (ball.IsNull()) return;
    FloorCheck(car, ball);
}

} // namespace

void HookHitFloor(GameWrapper& game, const std::string& eventName)
{
    GameWrapper* g = &game;
    game.HookEventWithCaller<CarWrapper>(eventName,
                                         [g](CarWrapper car, void*, std::string) { FloorHit(*g, std::move(car)); });
}

} // namespace bench
