// Touches: raised once when a car's contact with the ball begins, before the engine
// resolves it, in car order; a ball velocity set in the handler is kept; a touch the
// handler leaves alone is the engine's.
#include <gtest/gtest.h>

#include "tests/vector_matchers.h"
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
    // The handler sees the ball before the hit: at rest but for this step's gravity.
    const Vector seen = log.touches[0].ballState.velocity;
    EXPECT_EQ(seen.X, 0.0f);
    EXPECT_EQ(seen.Y, 0.0f);
    EXPECT_NEAR(seen.Z, -kGravityUps2 * kStepSeconds, 0.01f);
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
    w.PlaceBall(BallOnFloor(0.0f, 0.0f));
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

// A car in the air behind and above a ball resting on the floor, falling, dives (a
// forward dodge) and comes down onto it.
struct DiveScene {
    World w;
    CarId car = kNoCar;
    DiveScene()
    {
        w.PlaceBall(BallOnFloor(0.0f, 0.0f));
        car = w.AddCar(At({-200.0f, 0.0f, 240.0f}, {800.0f, 0.0f, -500.0f}));
    }
    void Step(TouchLog& log, int step)
    {
        CarInput input;
        input.dive = step < 3;
        w.SetCarInput(car, input);
        w.StepWith(log);
    }
};

TEST(WorldTouch, ADiveOntoALowBallIsSeenComingDownAndTheSetVelocityIsKept)
{
    DiveScene scene;
    const Vector shot{3500.0f, 1200.0f, 900.0f};
    Vector afterStep;
    TouchLog log;
    log.onTouch = [&](World& w, CarId) { EXPECT_TRUE(w.SetBallVelocity(shot)); };
    for (int i = 0; i < 240; ++i) {
        const std::size_t before = log.touches.size();
        scene.Step(log, i);
        if (log.touches.size() == 1 && before == 0) afterStep = scene.w.Ball().velocity;
    }
    ASSERT_EQ(log.touches.size(), 1u) << "one touch for one contact, the car pressing on or not";
    const auto& touch = log.touches[0];
    EXPECT_LT(touch.carState.velocity.Z, -500.0f) << "read before the engine resolved the contact";
    EXPECT_GT(touch.carState.location.Z, touch.ballState.location.Z) << "coming down onto the ball";
    EXPECT_LT(touch.ballState.velocity.Z, 0.0f) << "a ball resting on the floor is not rising";
    // Kept as set: the step's gravity and drag came before the touch.
    EXPECT_THAT(afterStep, VectorNear(shot, 1e-3f));
}

TEST(WorldTouch, WithoutAHandlerTheDivingCarBouncesTheBall)
{
    DiveScene scene;
    TouchLog log;
    for (int i = 0; i < 120; ++i) scene.Step(log, i);
    ASSERT_GE(log.touches.size(), 1u);
    EXPECT_GT(Speed(scene.w.Ball().velocity), 300.0f);
}

TEST(WorldTouch, ALongContactRaisesOneEvent)
{
    // The ball resting on a standing car's roof for two seconds.
    World w;
    const CarId car = w.AddCar(CarOnFloor(0.0f, 0.0f));
    const float roof = kCarRestHeightUu + kCarBoxOffsetUu.Z + kCarHalfExtentsUu.Z;
    w.PlaceBall(At({kCarBoxOffsetUu.X, 0.0f, roof + kBallRadiusUu}));
    TouchLog log;
    int touchingSteps = 0;
    for (int i = 0; i < 240; ++i) {
        w.StepWith(log);
        const float boxTop = w.Car(car).location.Z + kCarBoxOffsetUu.Z + kCarHalfExtentsUu.Z;
        if (w.Ball().location.Z - boxTop - kBallRadiusUu < 1.0f) ++touchingSteps;
    }
    EXPECT_GT(touchingSteps, 200);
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
        w.PlaceBall(BallOnFloor(wallX - kBallRestHeightUu - 0.5f, 0.0f));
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
            farthest = std::fmax(farthest, w.Ball().location.X + kBallRestHeightUu);
            if (handler && log.touches.size() == 1 && log.touches[0].step == i) {
                EXPECT_NEAR(Speed(w.Ball().velocity), Speed(shot), kGravityUps2 * kStepSeconds + 1.0f);
            }
        }
        ASSERT_GE(log.touches.size(), 1u) << "handler " << handler;
        // Squeezed, the ball may end a step inside the wall by up to the car's travel.
        EXPECT_LE(farthest, wallX + kMaxCarSpeedUps * kStepSeconds) << "handler " << handler;
        EXPECT_LT(w.Ball().location.X, wallX) << "handler " << handler;
        if (handler) {
            EXPECT_LT(w.Ball().location.X, wallX - 1000.0f) << "sent back across the field";
        }
    }
}

} // namespace
