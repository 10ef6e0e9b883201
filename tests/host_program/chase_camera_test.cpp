// The chase camera's one rule: poses worked by hand for a body and a line across the
// floor (a heading, or from the ball through the car), the lag its stiffness gives, and a
// line swung round carrying the camera round the car.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "script/chase_camera.h"
#include "world/arena.h"

namespace {

using hostscript::CameraPose;
using hostscript::CameraRig;
using hostscript::ChaseRule;

constexpr float kHalfPi = 1.5707964f;

// Each pose worked by hand: the place is the body less the line times the distance, the
// height added, held 60 UU inside the arena; the look from there to the aim, its pitch
// and yaw in rotation units (65536 a turn, to the nearest), the angle's units added.
TEST(ChaseRule, PosesWorkedByHand)
{
    const struct {
        const char* name;
        ChaseRule rule;
        Vector body, aim;
        float heading;  // radians
        Vector location;
        int pitch, yaw;
    } cases[] = {
        // 900 back and 320 up from (100, 200, 18) facing +Y, looking 500 ahead: the look
        // drops 320 over 1400, atan2(-320, 1400) = -12.876 degrees = -2343.8 units.
        {"the playground's follow camera", hostscript::kFollowPlayer, {100, 200, 18}, {100, 700, 18}, kHalfPi,
         {100, -700, 338}, -2344, 16384},
        // The ball at (300, 400, 93) from the car at (0, 0, 17): the line (0.6, 0.8), the
        // camera 270 back at (-162, -216) and 117 up; to the ball 770 across and 24 down,
        // -1.785 degrees = -325 units, and the angle's -4 degrees = -728 units.
        {"ball camera, the game's defaults", hostscript::kBallCameraDefaults, {0, 0, 17}, {300, 400, 93},
         0.9272952f, {-162, -216, 117}, -1053, 9672},
        // Against the side wall (x = 4096): the place, 4270, held at 4036; the ball 1036
        // away across and 24 down, -241.6 units, then -728; looking along -X.
        {"ball camera at the wall", hostscript::kBallCameraDefaults, {4000, 1000, 17}, {3000, 1000, 93},
         3.1415927f, {4036, 1000, 117}, -970, -32768},
        // Straight down already: the angle's tilt is held at straight down.
        {"a tilt past straight down", {90, 270, 100, -15, 0, 0}, {0, 0, 500}, {-270, 0, 0}, 0.0f, {-270, 0, 600},
         -16384, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CameraPose pose = hostscript::PoseOf(c.rule, hostscript::RigAt(c.rule, c.body, c.heading, c.aim));
        EXPECT_NEAR(pose.location.X, c.location.X, 1e-3f);
        EXPECT_NEAR(pose.location.Y, c.location.Y, 1e-3f);
        EXPECT_NEAR(pose.location.Z, c.location.Z, 1e-3f);
        EXPECT_EQ(pose.rotation.Pitch, c.pitch);
        EXPECT_EQ(pose.rotation.Yaw, c.yaw);
        EXPECT_EQ(pose.rotation.Roll, 0);
    }
}

// The ball camera's line runs from the ball through the car, whatever the car's heading;
// a ball over the car gives none, and the line is kept.
TEST(ChaseRule, TheBallCameraLineRunsFromTheBallThroughTheCar)
{
    const struct {
        Vector car, ball;
        bool line;
        float heading;
    } cases[] = {
        {{0, 0, 17}, {0, 1000, 93}, true, kHalfPi},
        {{500, 500, 17}, {0, 0, 93}, true, -3.0f * kHalfPi / 2.0f},
        {{0, 0, 17}, {0, 0, 600}, false, 0.0f},     // straight above
        {{0, 0, 17}, {0.5f, 0.5f, 300}, false, 0.0f},  // within 1 UU of it
    };
    for (const auto& c : cases) {
        float heading = 1234.0f;
        EXPECT_EQ(hostscript::BallCameraHeading(c.car, c.ball, heading), c.line);
        EXPECT_NEAR(heading, c.line ? c.heading : 1234.0f, 1e-5f);
    }
    // Over the car, the rig keeps the line it had (here along -X) and looks up at the ball.
    const ChaseRule rule = hostscript::kBallCameraDefaults;
    const CameraRig before = hostscript::RigAt(rule, {0, 0, 17}, 3.1415927f, {-500, 0, 93});
    const CameraRig after = hostscript::BallCameraRig(rule, before, {0, 0, 17}, {0, 0, 800}, 1.0f);
    EXPECT_FLOAT_EQ(after.headingRadians, before.headingRadians);
    EXPECT_GT(hostscript::PoseOf(rule, after).rotation.Pitch, 8000);  // well above the horizon
}

// Stiffness, as in the game: 1 is rigid; below it the camera keeps
// exp(-t / ((1 - stiffness) x 0.15 s)) of the way still to go after t.
TEST(ChaseRule, StiffnessIsALagOfItsShareOfTheLongestTimeConstant)
{
    const struct {
        float stiffness, seconds, kept;
    } cases[] = {
        {1.0f, 1.0f / 120.0f, 0.0f},  {1.0f, 0.0f, 0.0f},     {0.0f, 0.15f, 0.36787944f},
        {0.45f, 1.0f / 120.0f, 0.90392390f}, {0.45f, 0.0f, 1.0f}, {2.0f, 0.15f, 0.0f},  // held at 1
        {-1.0f, 0.5f, 0.03567399f},     {NAN, 0.5f, 0.0f},      {0.5f, -1.0f, 1.0f},  // held at 0; no time back
    };
    for (const auto& c : cases)
        EXPECT_NEAR(hostscript::LagKept(c.stiffness, c.seconds), c.kept, 1e-6f)
            << "stiffness " << c.stiffness << " after " << c.seconds << " s";

    // One step of the rig: place and aim each keep that share of their way to go.
    ChaseRule rule = hostscript::kBallCameraDefaults;
    const Vector car{0, 0, 17}, ball{0, 1000, 93};
    const CameraRig wanted = hostscript::RigAt(rule, car, kHalfPi, ball);
    CameraRig now = wanted;
    now.location.X += 100.0f;
    now.aim.Z += 50.0f;
    const CameraRig next = hostscript::BallCameraRig(rule, now, car, ball, 1.0f / 120.0f);
    EXPECT_NEAR(next.location.X, wanted.location.X + 100.0f * 0.90392390f, 1e-3f);
    EXPECT_NEAR(next.aim.Z, wanted.aim.Z + 50.0f * 0.90392390f, 1e-3f);
    // After a second it is there, to a hundredth of a UU.
    for (int step = 0; step < 120; ++step) now = hostscript::BallCameraRig(rule, now, car, ball, 1.0f / 120.0f);
    EXPECT_NEAR(now.location.X, wanted.location.X, 1e-2f);
    EXPECT_NEAR(now.aim.Z, wanted.aim.Z, 1e-2f);
    // Rigid, it is there at once.
    rule.stiffness = 1.0f;
    now.location.X += 100.0f;
    EXPECT_FLOAT_EQ(hostscript::BallCameraRig(rule, now, car, ball, 1.0f / 120.0f).location.X, wanted.location.X);
}

// The ball passing over to the car's other side swings the line half a turn: the camera
// goes round the car (the shorter way, through +-pi), never through it.
TEST(ChaseRule, ALineSwungRoundCarriesTheCameraRoundTheCar)
{
    const ChaseRule rule = hostscript::kBallCameraDefaults;
    const Vector car{0, 0, 17};
    const struct {
        float from;  // radians
        Vector ball;
    } cases[] = {
        {0.0f, {-1000, 1, 93}},                    // from +X to about pi
        {3.0f, {1000, -200, 93}},                  // from 3 to about -0.2: through 0
        {-3.0f, {-1000, 150, 93}},                 // from -3 to about 2.99: through -pi, the short way
    };
    for (const auto& c : cases) {
        const Vector aim{car.X + std::cos(c.from) * 1000, car.Y + std::sin(c.from) * 1000, 93};
        CameraRig rig = hostscript::RigAt(rule, car, c.from, aim);
        float nearest = 1e9f, farthestTurn = 0.0f;
        const float wanted = std::atan2(c.ball.Y - car.Y, c.ball.X - car.X);
        const float way = std::fabs(std::remainder(wanted - c.from, 6.2831853f));
        for (int step = 0; step < 240; ++step) {
            rig = hostscript::BallCameraRig(rule, rig, car, c.ball, 1.0f / 120.0f);
            nearest = std::min(nearest, std::hypot(rig.location.X - car.X, rig.location.Y - car.Y));
            farthestTurn = std::max(farthestTurn, std::fabs(std::remainder(rig.headingRadians - c.from, 6.2831853f)));
        }
        EXPECT_GT(nearest, 0.6f * rule.distanceUu) << "from " << c.from;
        EXPECT_LE(farthestTurn, way + 1e-3f) << "turned the long way from " << c.from;
        EXPECT_NEAR(std::remainder(rig.headingRadians - wanted, 6.2831853f), 0.0f, 1e-3f);
    }
}

// The script's chase cameras keep the field of view the camera has; the ball camera sets its own.
TEST(ChaseRule, TheScriptsCamerasKeepTheFieldOfView)
{
    EXPECT_EQ(hostscript::FovFor(hostscript::kChaseBall, 60.0f), 60.0f);
    EXPECT_EQ(hostscript::FovFor(hostscript::kChaseCar, 75.0f), 75.0f);
    EXPECT_EQ(hostscript::FovFor(hostscript::kBallCameraDefaults, 90.0f), 110.0f);
}

} // namespace
