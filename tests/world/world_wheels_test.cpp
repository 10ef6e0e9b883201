// What the world tells a picture of a car: where its wheels stand (each hanging from its
// hard point along the car's down as far as the floor lets it, within the spring's
// travel), how far the front ones are turned, and whether the car is boosting. Figures
// worked by hand from kWheels: a hard point 20.755 above the origin, the front wheels
// 12.5 in radius with a rest length of 38.755, the back ones 15 and 37.055.
#include <gtest/gtest.h>

#include "tests/vector_matchers.h"
#include "tests/world/world_scene.h"
#include "world/controller.h"
#include "world/world.h"

namespace {

using namespace world;
using world_test::At;

constexpr std::int32_t kQuarterTurn = 16384;

TEST(WheelPoses, EachWheelWhereItsSuspensionReaches)
{
    const struct {
        const char* name;
        BodyState car;
        bool jumped;
        Vector frontRight, backLeft;  // kWheels[0] and [3]
    } cases[] = {
        // On the floor at rest: each wheel's bottom touches it, its centre its radius up.
        {"at rest on the floor", At({0, 0, kCarRestHeightUu}), false, {51.25f, 25.9f, 12.5f}, {-33.75f, -29.5f, 15.0f}},
        // Pressed low (origin 5 up, hard points 25.755): the springs are at their full
        // travel, 24 UU shorter than rest (14.755 front, 13.055 back).
        {"pressed to full travel", At({0, 0, 5.0f}), false, {51.25f, 25.9f, 11.0f}, {-33.75f, -29.5f, 12.7f}},
        // In the air: hanging at the rest length, or 12 shorter after a jump.
        {"in the air", At({0, 0, 500.0f}), false, {51.25f, 25.9f, 482.0f}, {-33.75f, -29.5f, 483.7f}},
        {"in the air after a jump", At({0, 0, 500.0f}), true, {51.25f, 25.9f, 494.0f}, {-33.75f, -29.5f, 495.7f}},
        // Facing +Y, its right is -X.
        {"turned a quarter", At({100, 200, kCarRestHeightUu}, {}, {0, kQuarterTurn, 0}), false,
         {100 - 25.9f, 200 + 51.25f, 12.5f}, {100 + 29.5f, 200 - 33.75f, 15.0f}},
    };
    for (const auto& c : cases) {
        WheelPose wheels[kWheelCount];
        WheelPosesOf(c.car, 0.0f, c.jumped, wheels);
        EXPECT_THAT(wheels[0].centerUu, VectorNear(c.frontRight, 1e-3f)) << c.name;
        EXPECT_THAT(wheels[3].centerUu, VectorNear(c.backLeft, 1e-3f)) << c.name;
        EXPECT_EQ(wheels[0].radiusUu, 12.5f) << c.name;
        EXPECT_EQ(wheels[3].radiusUu, 15.0f) << c.name;
    }
}

// The front wheels turn by the held steer times the game's steering angle at the car's
// forward speed (0.53356 rad standing, 0.18203 at 1000 UU/s, either way); the back ones
// never turn; a steer past full counts as full.
TEST(WheelPoses, FrontWheelsTurnWithTheSteer)
{
    const struct {
        float steer;
        float forwardSpeed;
        float angle;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},       {1.0f, 0.0f, 0.53356f},         {-1.0f, 0.0f, -0.53356f},
        {0.5f, 1000.0f, 0.091015f}, {-0.5f, -1000.0f, -0.091015f}, {2.0f, 0.0f, 0.53356f},
    };
    for (const auto& c : cases) {
        WheelPose wheels[kWheelCount];
        WheelPosesOf(At({0, 0, kCarRestHeightUu}, {c.forwardSpeed, 0, 0}), c.steer, false, wheels);
        for (int i = 0; i < kWheelCount; ++i) {
            EXPECT_NEAR(wheels[i].steerRadians, i < kSteeredWheels ? c.angle : 0.0f, 1e-5f)
                << "steer " << c.steer << " at " << c.forwardSpeed << ", wheel " << i;
        }
    }
}

// The world reads the same from its own car: its state, its held steer, its jump; and it
// tells the boost the coming step gives: held, or let go before its shortest time (0.1 s,
// 12 steps) is out.
TEST(WorldCarForPictures, WheelsAndBoostFromTheCarsState)
{
    World w;
    const CarId car = w.AddCar(At({0, 0, kCarRestHeightUu}));
    EXPECT_FALSE(w.CarBoosting(car));
    CarInput input;
    input.steer = 1.0f;
    input.boost = true;
    w.SetCarInput(car, input);
    EXPECT_TRUE(w.CarBoosting(car)) << "held, before any step";
    w.Step();
    EXPECT_TRUE(w.CarBoosting(car));

    WheelPose fromWorld[kWheelCount], worked[kWheelCount];
    ASSERT_TRUE(w.CarWheels(car, fromWorld));
    WheelPosesOf(w.Car(car), 1.0f, false, worked);
    for (int i = 0; i < kWheelCount; ++i) {
        EXPECT_THAT(fromWorld[i].centerUu, VectorNear(worked[i].centerUu, 1e-4f)) << i;
        EXPECT_EQ(fromWorld[i].steerRadians, worked[i].steerRadians) << i;
    }
    EXPECT_GT(fromWorld[0].steerRadians, 0.3f);

    input.boost = false;
    w.SetCarInput(car, input);
    for (int step = 1; step < 12; ++step) {
        EXPECT_TRUE(w.CarBoosting(car)) << "let go after " << step << " steps";
        w.Step();
    }
    EXPECT_FALSE(w.CarBoosting(car)) << "after 12 steps";

    WheelPose untouched[kWheelCount];
    EXPECT_FALSE(w.CarWheels(car + 1, untouched)) << "no such car";
    EXPECT_FALSE(w.CarBoosting(car + 1));
}

} // namespace
