#include "boost/pinch_math.h"
#include "plugin/SlamforgePlugin.h"
#include "plugin/steady_clock.h"

// Runs on every ball touch by every car: it reads only what the next test needs,
// stops at the first failing test, allocates nothing and writes no log line.

void SlamforgePlugin::HandleBallHit(CarWrapper car)
{
    if (!enabled) return;
    ServerWrapper server = gameHandle->GetGameEventAsServer();
    if (server.IsNull()) return;
    // Always the server's own ball, whatever the event carried.
    BallWrapper ball = server.GetBall();
    if (ball.IsNull()) return;
    CheckPinchHit(car, ball);
}

void SlamforgePlugin::CheckPinchHit(CarWrapper car, BallWrapper ball)
{
    if (car.IsNull()) return;
    if (ball.IsNull()) return;
    const Vector ballLoc = ball.GetLocation();
    if (!slamforge::BallLowEnough(ballLoc, maxBallHeight)) return;
    const Vector carLoc = car.GetLocation();
    const Vector carVel = car.GetVelocity();
    const Vector ballVel = ball.GetVelocity();
    if (!slamforge::PinchContactPasses(carLoc, carVel, ballLoc, ballVel)) return;
    ApplyPinchBoost(ball, car);
}

void SlamforgePlugin::ApplyPinchBoost(BallWrapper ball, CarWrapper car)
{
    if (ball.IsNull() || car.IsNull()) return;
    const Vector carLoc = car.GetLocation();
    const Vector ballLoc = ball.GetLocation();
    const Vector ballVel = ball.GetVelocity();
    ball.SetVelocity(
        slamforge::ComputePinchShot(carLoc, ballLoc, ballVel, targetSpeedKph, liftUps, directionBlend));
    bannerActive = true;
    bannerStart = slamforge::SteadyNowNs();
}
