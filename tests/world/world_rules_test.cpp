// The pure rules: rotations and the game's convention, placement checks, and the
// controller's answers that a keyboard driver relies on.
#include <cstring>

#include <gtest/gtest.h>

#include "tests/vector_matchers.h"
#include "tests/world/world_scene.h"
#include "world/arena.h"
#include "world/rotation.h"
#include "world/vector_math.h"

namespace {

using namespace world;
using world_test::At;

constexpr float kAxisTolerance = 1e-4f;

TEST(WorldRotation, QuarterTurnsFollowTheGamesConvention)
{
    const struct {
        const char* what;
        Rotator rotation;
        Vector forward, right, up;
    } cases[] = {
        {"none", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"yaw: nose from +X to +Y", {0, 16384, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"pitch: nose up", {16384, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {"roll: right side down", {0, 0, 16384}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        const Axes axes = AxesOf(c.rotation);
        EXPECT_THAT(axes.forward, VectorNear(c.forward, kAxisTolerance)) << c.what;
        EXPECT_THAT(axes.right, VectorNear(c.right, kAxisTolerance)) << c.what;
        EXPECT_THAT(axes.up, VectorNear(c.up, kAxisTolerance)) << c.what;
    }
}

TEST(WorldRotation, RotatorsComeBackFromTheirAxes)
{
    for (std::int32_t pitch = -16000; pitch <= 16000; pitch += 1999)
        for (std::int32_t yaw = -32768; yaw < 32768; yaw += 2731)
            for (std::int32_t roll = -32768; roll < 32768; roll += 4099) {
                const Rotator back = RotatorOf(AxesOf(Rotator{pitch, yaw, roll}));
                EXPECT_NEAR(back.Pitch, pitch, 1);
                EXPECT_NEAR(back.Yaw, yaw, 1);
                EXPECT_NEAR(back.Roll, roll, 1);
            }
    EXPECT_EQ(RotationUnitsOf(RadiansOf(40000)), 40000 - 65536) << "wrapped into one turn";
}

TEST(WorldPlacement, RefusesNonFiniteNumbersAndBodiesInWalls)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        BodyState state;
        Placement ball, car;
    } cases[] = {
        {"resting on the floor", At({0, 0, kBallRadiusUu}), Placement::Ok, Placement::Ok},
        {"NaN location", At({nan, 0, 300}), Placement::NotFinite, Placement::NotFinite},
        {"infinite velocity", At({0, 0, 300}, {0, inf, 0}), Placement::NotFinite, Placement::NotFinite},
        {"below the floor", At({0, 0, -50}), Placement::OutsideArena, Placement::OutsideArena},
        {"sunk into the floor", At({0, 0, 10}), Placement::InsideWall, Placement::InsideWall},
        {"into a side wall", At({kArenaHalfWidthUu - 30, 0, 500}), Placement::InsideWall, Placement::InsideWall},
        {"in a goal", At({0, kArenaHalfLengthUu + 400, 200}), Placement::Ok, Placement::Ok},
        {"into a goal post", At({kGoalHalfWidthUu, kArenaHalfLengthUu + 20, 200}), Placement::InsideWall, Placement::InsideWall},
        {"past the walls", At({9000, 0, 500}), Placement::OutsideArena, Placement::OutsideArena},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckBallPlacement(c.state), c.ball) << c.what;
        EXPECT_EQ(CheckCarPlacement(c.state), c.car) << c.what;
    }
    BodyState tilted = At({0, 0, 40}, {}, Rotator{0, 0, 16384});  // on its side: 42 UU half width
    EXPECT_EQ(CheckCarPlacement(tilted), Placement::InsideWall);
    tilted.location.Z = 43;
    EXPECT_EQ(CheckCarPlacement(tilted), Placement::Ok);

    World w;
    EXPECT_EQ(w.PlaceBall(At({nan, 0, 300})), Placement::NotFinite);
    EXPECT_FALSE(w.HasBall());
    EXPECT_EQ(w.AddCar(At({0, 0, 5})), kNoCar);
    EXPECT_TRUE(w.Cars().empty());
}

TEST(WorldController, DrivesToTopSpeedBrakesAndCoasts)
{
    float speed = 0.0f;
    int steps = 0;
    while (speed < kMaxDriveSpeedUps && steps < 1000) {
        speed = DriveSpeedAfter(speed, 1.0f, kStepSeconds);
        ++steps;
    }
    EXPECT_EQ(speed, kMaxDriveSpeedUps);
    EXPECT_NEAR(steps * kStepSeconds, kMaxDriveSpeedUps / kThrottleAccelerationUps2, 0.02f);
    EXPECT_EQ(DriveSpeedAfter(kMaxDriveSpeedUps, 1.0f, kStepSeconds), kMaxDriveSpeedUps) << "no faster";
    EXPECT_LT(DriveSpeedAfter(1000.0f, -1.0f, kStepSeconds), 1000.0f - 25.0f) << "braking";
    EXPECT_EQ(DriveSpeedAfter(10.0f, -1.0f, kStepSeconds), 0.0f) << "braking stops at rest...";
    EXPECT_LT(DriveSpeedAfter(0.0f, -1.0f, kStepSeconds), 0.0f) << "...then reverses";
    EXPECT_GT(DriveSpeedAfter(-4e-7f, 1.0f, kStepSeconds), 10.0f) << "a standing car's creep is no rolling back";
    EXPECT_LT(DriveSpeedAfter(4e-7f, -1.0f, kStepSeconds), -10.0f) << "...either way";
    EXPECT_NEAR(DriveSpeedAfter(1000.0f, 0.0f, 1.0f), 1000.0f - kCoastDecelerationUps2, 1e-3f);
    EXPECT_GT(SteerYawRate(1000.0f, 1.0f), 0.0f) << "right turns towards +yaw";
    EXPECT_LT(SteerYawRate(-1000.0f, 1.0f), 0.0f) << "reversing turns the other way";
    EXPECT_EQ(SteerYawRate(0.0f, 1.0f), 0.0f) << "no turning on the spot";
}

TEST(WorldController, JumpDiveAndRightingPresses)
{
    CarInput jump;
    jump.jump = true;
    CarInput dive;
    dive.dive = true;
    CarControl fresh;
    CarControl afterJump = ControlAfter(fresh, jump, Press::Jump, true, kStepSeconds);
    CarControl inAir = ControlAfter(afterJump, CarInput{}, Press::None, false, 0.5f);
    const struct {
        const char* what;
        CarInput input;
        CarControl control;
        bool onWheels, onRoof;
        Press press;
    } cases[] = {
        {"jump from the wheels", jump, fresh, true, false, Press::Jump},
        {"held jump does not repeat", jump, afterJump, true, false, Press::None},
        {"no jump in the air", jump, fresh, false, false, Press::None},
        {"righting jump from the roof", jump, fresh, false, true, Press::RightingJump},
        {"dive after a jump", dive, inAir, false, false, Press::Dive},
        {"no dive without a jump", dive, fresh, false, false, Press::None},
        {"no dive on the wheels", dive, inAir, true, false, Press::None},
        {"one dive only", dive, ControlAfter(inAir, dive, Press::Dive, false, kStepSeconds), false, false, Press::None},
        {"no dive late", dive, ControlAfter(inAir, CarInput{}, Press::None, false, kDiveWindowSeconds), false, false, Press::None},
    };
    for (const auto& c : cases) {
        CarInput input = c.input;
        CarControl control = c.control;
        if (std::strcmp(c.what, "one dive only") == 0) control.diveHeld = false;
        EXPECT_EQ(PressNow(input, control, c.onWheels, c.onRoof), c.press) << c.what;
    }
}

TEST(WorldController, ACarSteersJumpsAndRightsItself)
{
    World w;
    const CarId driver = w.AddCar(world_test::CarOnFloor(0.0f, 0.0f));
    const CarId upsideDown = w.AddCar(At({0.0f, 1500.0f, 18.5f}, {}, Rotator{0, 0, 32767}));
    CarInput input;
    input.throttle = 1.0f;
    input.steer = 1.0f;
    w.SetCarInput(driver, input);
    for (int i = 0; i < 60; ++i) w.Step();
    EXPECT_TRUE(w.CarOnWheels(driver));
    EXPECT_GT(w.Car(driver).rotation.Yaw, 2000) << "turned towards +yaw";
    EXPECT_GT(w.Car(driver).location.Y, 20.0f);

    input = CarInput{};
    input.jump = true;
    w.SetCarInput(driver, input);
    w.SetCarInput(upsideDown, input);
    w.Step();
    EXPECT_GT(w.Car(driver).velocity.Z, kJumpUps - 20.0f);
    for (int i = 0; i < 240; ++i) w.Step();
    EXPECT_TRUE(w.CarOnWheels(upsideDown)) << "roll " << w.Car(upsideDown).rotation.Roll;
    EXPECT_NEAR(w.Car(upsideDown).location.Z, kCarHalfExtentsUu.Z, 2.0f);
}

// A car that has stood on the floor a while drives off when the throttle comes (the
// floor's contacts leave it creeping backwards by millionths of a UU/s, which once read
// as rolling back and braked it for ever).
TEST(WorldController, ACarStandingAWhileDrivesOff)
{
    World w;
    const CarId car = w.AddCar(world_test::CarOnFloor(0.0f, 0.0f, 16384));
    for (int i = 0; i < kStepsPerSecond; ++i) w.Step();
    CarInput input;
    input.throttle = 1.0f;
    w.SetCarInput(car, input);
    for (int i = 0; i < kStepsPerSecond / 2; ++i) w.Step();
    EXPECT_GT(w.Car(car).velocity.Y, 600.0f);
    input.throttle = -1.0f;
    w.SetCarInput(car, input);
    for (int i = 0; i < kStepsPerSecond; ++i) w.Step();
    EXPECT_LT(w.Car(car).velocity.Y, -300.0f) << "braked, then reversing";
}

} // namespace
