// Touches: raised once when a car's contact with the ball begins, before the engine
// resolves it, in car order; a ball velocity set in the handler is kept; a touch the
// handler leaves alone is the engine's.
#include <gtest/gtest.h>

#include "tests/world/world_scene.h"
#include "world/arena.h"

namespace {

using namespace world;
using world_test::At;
using world_test::BallOnFloor;
using world_test::CarOnFloor;
using world_test::Speed;
using world_test::TouchLog;

void Play(World& w, TouchLog& log, int steps)
{
    for (int i = 0; i < steps; ++i) w.StepWith(log);
}

TEST(WorldTouch, CarDrivenIntoARestingBallMovesIt)
{
    World w;
    w.PlaceBall(BallOnFloor(0.0f, 0.0f));
    const CarId car = w.AddCar(CarOnFloor(-600.0f, 0.0f));
    CarInput input;
    input.throttle = 1.0f;
    w.SetCarInput(car, input);
    TouchLog log;
    BodyState ballAfterTouch;
    for (int i = 0; i < 150; ++i) {
        w.StepWith(log);
        if (log.touches.size() == 1 && log.touches[0].step == i) ballAfterTouch = w.Ball();
    }
    ASSERT_EQ(log.touches.size(), 1u);
    EXPECT_EQ(log.touches[0].car, car);
    EXPECT_EQ(Speed(log.touches[0].ballState.velocity), 0.0f) << "the handler sees the ball before the hit";
    const float carSpeed = log.touches[0].carState.velocity.X;
    EXPECT_GT(carSpeed, 900.0f);
    // Knocked forward and up by the car's front edge (the ball's centre is above the
    // car's roof), straight on.
    EXPECT_GT(ballAfterTouch.velocity.X, 0.6f * carSpeed);
    EXPECT_GT(ballAfterTouch.velocity.Z, 0.0f);
    EXPECT_LT(std::fabs(ballAfterTouch.velocity.Y), 0.01f * ballAfterTouch.velocity.X);
    EXPECT_GT(w.Ball().location.X, 300.0f);
}

TEST(WorldTouch, AGrazeDeflectsTheBall)
{
    World w;
    w.PlaceBall(At({0.0f, 0.0f, kBallRadiusUu}, {0.0f, 0.0f, 0.0f}));
    // The car's right side passes the ball's left: the ball is pushed towards +Y.
    const CarId car = w.AddCar(CarOnFloor(-800.0f, -100.0f, 0, 1500.0f));
    CarInput input;
    input.throttle = 1.0f;
    w.SetCarInput(car, input);
    TouchLog log;
    Play(w, log, 120);
    ASSERT_EQ(log.touches.size(), 1u);
    EXPECT_GT(w.Ball().velocity.Y, 100.0f);
    EXPECT_GT(w.Ball().velocity.X, 100.0f);
}

// A car that jumps, then dives down onto a ball resting on the floor.
struct DiveScene {
    World w;
    CarId car = kNoCar;
    DiveScene()
    {
        w.PlaceBall(BallOnFloor(0.0f, 0.0f));
        car = w.AddCar(CarOnFloor(-1000.0f, 0.0f, 0, 1000.0f));
    }
    void Play(TouchLog& log, int steps)
    {
        CarInput input;
        input.throttle = 1.0f;
        for (int i = 0; i < steps; ++i) {
            input.jump = i < 5;
            input.dive = i >= 75 && i < 80;
            w.SetCarInput(car, input);
            w.StepWith(log);
        }
    }
};

TEST(WorldTouch, ADiveOntoALowBallIsSeenComingDownAndTheSetVelocityIsKept)
{
    DiveScene scene;
    const Vector shot{3500.0f, 1200.0f, 900.0f};
    float speedAfterStep = -1.0f;
    TouchLog log;
    log.onTouch = [&](World& w, CarId) { EXPECT_TRUE(w.SetBallVelocity(shot)); };
    CarInput input;
    input.throttle = 1.0f;
    for (int i = 0; i < 240; ++i) {
        input.jump = i < 5;
        input.dive = i >= 75 && i < 80;
        scene.w.SetCarInput(scene.car, input);
        const std::size_t before = log.touches.size();
        scene.w.StepWith(log);
        if (log.touches.size() == 1 && before == 0) speedAfterStep = Speed(scene.w.Ball().velocity);
    }
    ASSERT_EQ(log.touches.size(), 1u) << "one touch for one contact, the car pressing on or not";
    const auto& touch = log.touches[0];
    EXPECT_LT(touch.carState.velocity.Z, -400.0f) << "read before the engine resolved the contact";
    EXPECT_GT(touch.carState.location.Z, touch.ballState.location.Z) << "coming down onto the ball";
    EXPECT_LT(touch.ballState.location.Z, 2.0f * kBallRadiusUu);
    // Within one step's gravity (and the ball's slight damping) of what was set.
    const float oneStepOfGravity = kGravityUps2 * kStepSeconds;
    EXPECT_NEAR(speedAfterStep, Speed(shot), oneStepOfGravity + 0.01f * Speed(shot) * kStepSeconds);
}

TEST(WorldTouch, WithoutAHandlerTheDivingCarBouncesTheBall)
{
    DiveScene scene;
    TouchLog log;
    scene.Play(log, 120);
    ASSERT_GE(log.touches.size(), 1u);
    EXPECT_GT(Speed(scene.w.Ball().velocity), 300.0f);
}

TEST(WorldTouch, ALongContactRaisesOneEvent)
{
    // A car pushes the ball along the floor for two seconds.
    World w;
    w.PlaceBall(BallOnFloor(0.0f, 0.0f));
    const CarId car = w.AddCar(CarOnFloor(-152.0f, 0.0f, 0, 0.0f));
    CarInput input;
    input.throttle = 0.3f;
    w.SetCarInput(car, input);
    TouchLog log;
    int touchingSteps = 0;
    for (int i = 0; i < 240; ++i) {
        w.StepWith(log);
        const float gap = w.Ball().location.X - w.Car(car).location.X - kCarHalfExtentsUu.X - kBallRadiusUu;
        if (gap < 1.0f) ++touchingSteps;
    }
    EXPECT_GT(touchingSteps, 30);
    EXPECT_EQ(log.touches.size(), 1u);
}

TEST(WorldTouch, SeveralCarsInOneStepComeInTheOrderTheyWereAdded)
{
    World w;
    w.PlaceBall(At({0.0f, 0.0f, 300.0f}));
    // Four cars around the ball, each a hair from it, added in a scrambled order of sides.
    const Vector places[4] = {{0.0f, 152.0f, 300.0f}, {-152.0f, 0.0f, 300.0f}, {152.0f, 0.0f, 300.0f}, {0.0f, -152.0f, 300.0f}};
    const std::int32_t yaws[4] = {-16384, 0, -32768, 16384};
    std::vector<CarId> cars;
    for (int i = 0; i < 4; ++i) {
        cars.push_back(w.AddCar(At(places[i], {}, Rotator{0, yaws[i], 0})));
        const Vector towards{-places[i].X * 2.0f, -places[i].Y * 2.0f, 0.0f};
        w.SetCarVelocity(cars.back(), towards);
    }
    TouchLog log;
    w.StepWith(log);
    w.StepWith(log);
    ASSERT_EQ(log.touches.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.touches[i].car, cars[i]);
        EXPECT_EQ(log.touches[i].step, log.touches[0].step) << "all in one step";
    }
}

TEST(WorldTouch, ABallPinchedAgainstASideWallStaysInAndLeavesWithTheSetVelocity)
{
    for (bool handler : {false, true}) {
        World w;
        const float wallX = kArenaHalfWidthUu;
        w.PlaceBall(BallOnFloor(wallX - kBallRadiusUu - 0.5f, 0.0f));
        const CarId car = w.AddCar(CarOnFloor(wallX - 900.0f, 0.0f, 0, 1800.0f));
        CarInput input;
        input.throttle = 1.0f;
        w.SetCarInput(car, input);
        const Vector shot{-2500.0f, 0.0f, 2000.0f};
        TouchLog log;
        if (handler) log.onTouch = [&](World& world, CarId) { world.SetBallVelocity(shot); };
        float farthest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            w.StepWith(log);
            farthest = std::fmax(farthest, w.Ball().location.X + kBallRadiusUu);
            if (handler && log.touches.size() == 1 && log.touches[0].step == i) {
                EXPECT_NEAR(Speed(w.Ball().velocity), Speed(shot), kGravityUps2 * kStepSeconds + 1.0f);
            }
        }
        ASSERT_GE(log.touches.size(), 1u) << "handler " << handler;
        // Squeezed, the ball may end a step inside the wall by up to the car's travel.
        EXPECT_LE(farthest, wallX + kMaxDriveSpeedUps * kStepSeconds) << "handler " << handler;
        EXPECT_LT(w.Ball().location.X, wallX) << "handler " << handler;
        if (handler) {
            EXPECT_LT(w.Ball().location.X, wallX - 1000.0f) << "sent back across the field";
        }
    }
}

} // namespace
