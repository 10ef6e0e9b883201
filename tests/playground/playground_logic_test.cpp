#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playground/cameras.h"
#include "playground/completion.h"
#include "playground/drive.h"
#include "playground/flight.h"
#include "playground/frame_times.h"
#include "playground/options.h"
#include "playground/step_clock.h"
#include "standin/physics.h"
#include "standin/standin_host.h"

namespace {

using playground::DriveInput;
using playground::Driver;
using standin::Body;

constexpr float kDt = standin::kPhysicsStepSeconds;
const Body kOnGround{{0.0f, 0.0f, standin::kCarHalfExtentsUu.Z}, {0.0f, 500.0f, 0.0f}};
const Body kInAir{{0.0f, 0.0f, 400.0f}, {0.0f, 500.0f, 200.0f}};

TEST(Drive, HandsOffLeavesTheCarToThePhysics)
{
    for (const Body& car : {kOnGround, kInAir}) {
        Driver driver;
        const Vector v = playground::Drive(car, DriveInput{}, kDt, driver);
        EXPECT_EQ(v.X, car.velocity.X);
        EXPECT_EQ(v.Y, car.velocity.Y);
        EXPECT_EQ(v.Z, car.velocity.Z);
    }
}

TEST(Drive, ThrottleAndBrakeWorkOnTheGroundOnly)
{
    DriveInput throttle;
    throttle.throttle = 1.0f;
    Driver driver;
    Vector v = playground::Drive(kOnGround, throttle, kDt, driver);
    EXPECT_NEAR(v.Y, 500.0f + playground::kDriveAccelerationUps2 * kDt, 1e-3f);
    EXPECT_NEAR(v.X, 0.0f, 1e-3f);

    DriveInput brake;
    brake.brake = 1.0f;
    v = playground::Drive(Body{kOnGround.location, {0.0f, 10.0f, 0.0f}}, brake, kDt, driver);
    EXPECT_EQ(v.Y, 0.0f);  // stops, does not reverse

    v = playground::Drive(kInAir, throttle, kDt, driver);
    EXPECT_EQ(v.Y, kInAir.velocity.Y);
}

TEST(Drive, SteeringTurnsTheHeadingLeftForPositiveSteer)
{
    DriveInput left;
    left.steer = 1.0f;
    Driver driver;
    const Vector v = playground::Drive(kOnGround, left, 0.25f, driver);
    // Heading +Y turned toward -X (left, seen from above with Z up).
    EXPECT_LT(v.X, 0.0f);
    EXPECT_NEAR(std::hypot(v.X, v.Y), 500.0f, 1e-2f);
}

TEST(Drive, JumpOncePerPressDiveOnlyInTheAir)
{
    DriveInput jump;
    jump.jump = true;
    Driver driver;
    EXPECT_EQ(playground::Drive(kOnGround, jump, kDt, driver).Z, playground::kJumpSpeedUps);
    // Still held when the car is back on the ground: no second jump.
    EXPECT_EQ(playground::Drive(kOnGround, jump, kDt, driver).Z, 0.0f);

    DriveInput dive;
    dive.dive = true;
    EXPECT_EQ(playground::Drive(kInAir, dive, kDt, driver).Z, -playground::kDiveSpeedUps);
    EXPECT_EQ(playground::Drive(kOnGround, dive, kDt, driver).Z, 0.0f);
    // Already falling faster than a dive: kept.
    EXPECT_EQ(playground::Drive(Body{kInAir.location, {0.0f, 0.0f, -3000.0f}}, dive, kDt, driver).Z, -3000.0f);
}

TEST(StepClock, FixedStepsUnderPauseSingleStepAndSlowMotion)
{
    const struct {
        bool paused, stepOnce;
        float timeScale;
        double seconds;
        int steps;
    } cases[] = {
        {false, false, 1.0f, 0.051, 6},  {false, false, 0.5f, 0.101, 6}, {false, false, 0.25f, 0.101, 3},
        {true, false, 1.0f, 0.1, 0},     {true, true, 1.0f, 0.1, 1},    {false, true, 1.0f, 0.0, 0},
        {false, false, 1.0f, 5.0, playground::kMaxStepsPerFrame},  // a stalled frame: the rest is dropped
    };
    for (const auto& c : cases) {
        playground::StepClock clock;
        clock.paused = c.paused;
        clock.stepOnce = c.stepOnce;
        clock.timeScale = c.timeScale;
        EXPECT_EQ(playground::StepsDue(clock, c.seconds), c.steps) << c.seconds << " s at " << c.timeScale;
        EXPECT_FALSE(clock.stepOnce);
    }
    // One simulated second at half speed takes two real seconds of 60 frames each.
    playground::StepClock half;
    half.timeScale = 0.5f;
    int steps = 0;
    for (int frame = 0; frame < 120; ++frame) steps += playground::StepsDue(half, 1.0 / 60.0);
    EXPECT_NEAR(steps, standin::kPhysicsStepsPerSecond, 1);
}

// The rotation LookAt gives must make the stand-in camera look along the line asked for.
TEST(Camera, LookAtAgreesWithTheStandInCameraAxes)
{
    const struct {
        Vector from, to;
    } cases[] = {
        {{0, 0, 0}, {0, 100, 0}},       {{0, 0, 0}, {100, 0, 0}},     {{0, 0, 500}, {0, 500, 0}},
        {{-900, -900, 400}, {0, 0, 93}}, {{10, 20, 30}, {-40, -50, 60}},
    };
    for (const auto& c : cases) {
        const Rotator rotation = playground::LookAt(c.from, c.to);
        const standin::CameraAxes axes = standin::AxesOf(rotation);
        const double d[3] = {c.to.X - c.from.X, c.to.Y - c.from.Y, c.to.Z - c.from.Z};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(axes.forward[i], d[i] / length, 2e-4) << "axis " << i;
        EXPECT_EQ(rotation.Roll, 0);
    }
}

TEST(Camera, FollowSitsBehindTheCarAndOrbitKeepsItsDistance)
{
    const Vector car{100.0f, 200.0f, 18.0f};
    const playground::CameraPose follow = playground::FollowCamera(car, 1.5707964f);  // heading +Y
    EXPECT_NEAR(follow.location.Y, car.Y - playground::kFollowDistanceUu, 1e-2f);
    EXPECT_GT(standin::AxesOf(follow.rotation).forward[1], 0.9);

    playground::Orbit orbit;
    playground::TurnOrbit(orbit, 50.0f, 1e6f);  // far past the top: held at the bound
    EXPECT_EQ(orbit.pitchRadians, playground::kOrbitMaxPitchRadians);
    const playground::CameraPose pose = playground::OrbitCamera(orbit, car);
    const float distance = std::sqrt((pose.location.X - car.X) * (pose.location.X - car.X) +
                                     (pose.location.Y - car.Y) * (pose.location.Y - car.Y) +
                                     (pose.location.Z - car.Z) * (pose.location.Z - car.Z));
    EXPECT_NEAR(distance, orbit.distanceUu, 0.5f);
}

TEST(Preview, FlightEndsWhereTheBallComesBackToTheGround)
{
    const Body shot{{0.0f, 0.0f, standin::kBallRadiusUu}, {0.0f, 3000.0f, 650.0f}};
    const std::vector<Vector> flight = playground::PreviewFlight(shot);
    ASSERT_GT(flight.size(), 2u);
    EXPECT_EQ(flight.front().Y, shot.location.Y);
    EXPECT_NEAR(flight.back().Z, standin::kBallRadiusUu, 1e-3f);
    // 650 UU/s up under 650 UU/s² comes back down after about 2 s: 6000 UU on.
    EXPECT_NEAR(flight.back().Y, 6000.0f, 3000.0f / standin::kPhysicsStepsPerSecond * 2.0f);
    float top = 0.0f;
    for (const Vector& p : flight) top = std::max(top, p.Z);
    EXPECT_NEAR(top - standin::kBallRadiusUu, 650.0f * 650.0f / (2.0f * standin::kGravityUps2), 5.0f);
}

TEST(Console, CompletesTheRegisteredNames)
{
    const std::vector<std::string> names = {"sf_toggle", "sf_setspeed", "sf_setlift", "sf_setheight",
                                            "sf_setblend", "sf_help"};
    const struct {
        const char* typed;
        std::size_t found;
        const char* completed;
    } cases[] = {
        {"sf_t", 1, "sf_toggle"}, {"sf_set", 4, "sf_set"}, {"sf_seth", 1, "sf_setheight"},
        {"s", 6, "sf_"},          {"x", 0, "x"},           {"", 6, "sf_"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = playground::CompletionsOf(c.typed, names);
        EXPECT_EQ(found.size(), c.found) << c.typed;
        EXPECT_EQ(playground::SharedStart(found, c.typed), c.completed) << c.typed;
    }
}

TEST(Options, WindowSizes)
{
    const struct {
        const char* text;
        bool good;
        int width, height;
    } cases[] = {
        {"1280x720", true, 1280, 720}, {"64x64", true, 64, 64},  {"63x720", false, 0, 0},
        {"1280x", false, 0, 0},        {"1280x720x", false, 0, 0}, {"abc", false, 0, 0},
        {"99999x720", false, 0, 0},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        EXPECT_EQ(playground::ParseSize(c.text, width, height), c.good) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST(Benchmark, PercentilesByNearestRank)
{
    std::vector<double> times;
    for (int i = 100; i >= 1; --i) times.push_back(i);
    const playground::FrameTimes t = playground::Percentiles(times);
    EXPECT_EQ(t.medianMs, 50.0);
    EXPECT_EQ(t.p99Ms, 99.0);
    EXPECT_EQ(playground::Percentiles({7.0}).p99Ms, 7.0);
    EXPECT_EQ(playground::Percentiles({}).medianMs, 0.0);
}

} // namespace
