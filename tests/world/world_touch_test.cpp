// Touches: raised once when a car's contact with the ball begins, before the engine
// resolves it, in car order; a ball velocity set in the handler is kept; a touch the
// handler leaves alone is the engine's.
#include <cstdint>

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
    // The handler sees the ball before the hit: at rest, without even gravity.
    const Vector seen = log.touches[0].ballState.velocity;
    EXPECT_EQ(seen.X, 0.0f);
    EXPECT_EQ(seen.Y, 0.0f);
    EXPECT_EQ(seen.Z, 0.0f);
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
    EXPECT_EQ(Speed(touch.ballState.velocity), 0.0f) << "a ball at rest on the floor reads as still";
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
    // A car creeps into a ball resting on the floor; the handler holds the ball still,
    // so the engine leaves that contact out while it lasts and the car drives on through
    // the ball for about a second: one event.
    World w;
    w.PlaceBall(BallOnFloor(0.0f, 0.0f));
    const float front = kCarBoxOffsetUu.X + kCarHalfExtentsUu.X;
    const float back = kCarBoxOffsetUu.X - kCarHalfExtentsUu.X;
    const CarId car = w.AddCar(CarOnFloor(-front - kBallRadiusUu - 5.0f, 0.0f));
    CarInput input;
    input.throttle = 0.3f;
    w.SetCarInput(car, input);
    TouchLog log;
    log.onTouch = [](World& world, CarId) { world.SetBallVelocity({}); };
    int overlappingSteps = 0;
    for (int i = 0; i < 360; ++i) {
        w.StepWith(log);
        const float x = w.Car(car).location.X;
        if (x + front > -kBallRadiusUu + 5.0f && x + back < kBallRadiusUu - 5.0f) ++overlappingSteps;
    }
    EXPECT_GT(overlappingSteps, 90);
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

namespace {

using namespace world;
using world_test::At;
using world_test::BallOnFloor;
using world_test::TouchLog;

TEST(WorldTouchRule, TheExtraVelocityFollowsTheGamesRuleWorkedByHand)
{
    // r = ball - car with its height times 0.35, made unit; less 0.35 of its part along
    // the car's forward; made unit again: n. s = |ball velocity - car velocity| (at most
    // 4600); the extra is n * s * F(s), F 0.65 to 500, 0.55 at 2300, 0.30 at 4600.
    const struct {
        const char* what;
        Vector car, forward, carVelocity, ball, ballVelocity;
        Vector extra;
    } cases[] = {
        // r = (150, 50, 35) / 161.941 = (0.92626, 0.30875, 0.21613); less 0.32419 along
        // x: (0.60207, 0.30875, 0.21613) / 0.71030 = (0.84763, 0.43468, 0.30428);
        // s = 1000, F = 0.65 - 0.1 * 500 / 1800 = 0.62222.
        {"a corner of the front, at 1000", {0, 0, 17}, {1, 0, 0}, {1000, 0, 0}, {150, 50, 117}, {0, 0, 0},
         {527.41f, 270.47f, 189.33f}},
        // Straight below, forward across: n = (0, 0, -1); s = 300, F = 0.65.
        {"from straight above", {0, 0, 100}, {0, 1, 0}, {0, 0, -300}, {0, 0, 0}, {0, 0, 0}, {0, 0, -195}},
        // r = (100, 0, -70) / 122.066; less 0.28673 along x: (0.53251, 0, -0.57346) /
        // 0.78257 = (0.68045, 0, -0.73279); s = 2300, F = 0.55: forward and down.
        {"diving onto it at 2300", {0, 0, 300}, {1, 0, 0}, {0, 0, -2300}, {100, 0, 100}, {0, 0, 0},
         {860.77f, 0.0f, -926.98f}},
        // Head on at 5000 closing: s is held to 4600, F = 0.30.
        {"head on, closing at 5000", {0, 0, 0}, {1, 0, 0}, {3000, 0, 0}, {200, 0, 0}, {-2000, 0, 0}, {1380, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(TouchExtraVelocity(c.car, c.forward, c.carVelocity, c.ball, c.ballVelocity), VectorNear(c.extra, 0.02f))
            << c.what;
    EXPECT_FLOAT_EQ(TouchExtraFactor(0.0f), 0.65f);
    EXPECT_FLOAT_EQ(TouchExtraFactor(1400.0f), 0.60f);
    EXPECT_FLOAT_EQ(TouchExtraFactor(3450.0f), 0.425f);
}

// A car in the air flying into a ball in the air, the box's front face square on.
struct HeadOn {
    World w;
    CarId car;
    explicit HeadOn(float speed)
    {
        const float faceHeight = 600.0f + kCarBoxOffsetUu.Z;
        w.PlaceBall(At({300.0f, 0.0f, faceHeight}));
        car = w.AddCar(At({300.0f - kCarBoxOffsetUu.X - kCarHalfExtentsUu.X - kBallRadiusUu - 5.0f, 0.0f, 600.0f},
                          {speed, 0.0f, 0.0f}));
    }
};

TEST(WorldTouchRule, TheBallLeavesATouchWithTheContactsVelocityAndTheExtra)
{
    for (float speed : {400.0f, 1200.0f, 2200.0f}) {
        HeadOn scene(speed);
        TouchLog log;
        Vector extra, after;
        for (int i = 0; i < 20 && log.touches.empty(); ++i) {
            scene.w.StepWith(log);
            after = scene.w.Ball().velocity;
        }
        ASSERT_EQ(log.touches.size(), 1u) << speed;
        const auto& t = log.touches[0];
        extra = TouchExtraVelocity(t.carState.location, AxesOf(t.carState.rotation).forward, t.carState.velocity,
                                   t.ballState.location, t.ballState.velocity);
        ASSERT_GT(extra.X, 0.55f * speed) << "mostly forward, most of the closing speed";
        // What the contact gave, without restitution: at most the common velocity of the
        // car (180) and the ball (30) along the normal, and not nothing.
        const float closing = t.carState.velocity.X - t.ballState.velocity.X;
        const float contact = after.X - extra.X - t.ballState.velocity.X;
        EXPECT_GT(contact, 0.5f * closing) << speed;
        EXPECT_LE(contact, closing * 180.0f / 210.0f + 0.5f) << speed;
    }
}

TEST(WorldTouchRule, AHandlerThatSetsTheVelocityTakesThePlaceOfTheExtra)
{
    HeadOn scene(1500.0f);
    TouchLog log;
    const Vector shot{-100.0f, 2000.0f, 300.0f};
    log.onTouch = [&](World& w, CarId) { w.SetBallVelocity(shot); };
    for (int i = 0; i < 20 && log.touches.empty(); ++i) scene.w.StepWith(log);
    ASSERT_EQ(log.touches.size(), 1u);
    EXPECT_THAT(scene.w.Ball().velocity, VectorNear(shot, 1e-3f));
}

// A spread of cars coming down onto a ball resting or rolling on the floor, picked at
// random with a fixed seed: at every touch a rolling ball reads as falling by this
// step's gravity at most and a ball at rest as still, never as rising (the plugin tests
// "not rising" as a strict > 0).
TEST(WorldTouchRule, ABallOnTheFloorNeverReadsAsRisingAtATouch)
{
    std::uint32_t seed = 20261213u;
    auto random = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int touches = 0;
    for (int i = 0; i < 40; ++i) {
        World w;
        const bool rolling = i % 2 == 1;
        const float heading = random(-3.14f, 3.14f);
        const float speed = rolling ? random(100.0f, 1500.0f) : 0.0f;
        w.PlaceBall(At({0.0f, 0.0f, kBallRestHeightUu}, {speed * std::cos(heading), speed * std::sin(heading), 0.0f}));
        for (int k = 0; k < kStepsPerSecond; ++k) w.Step();  // settled: rolling, or at rest
        const BodyState ball = w.Ball();
        // A car over it, falling onto it, moving with it give or take.
        const Vector above{ball.location.X - kCarBoxOffsetUu.X + random(-40.0f, 40.0f),
                           ball.location.Y + random(-40.0f, 40.0f), ball.location.Z + random(80.0f, 160.0f)};
        const Vector velocity{ball.velocity.X + random(-300.0f, 300.0f), ball.velocity.Y + random(-300.0f, 300.0f),
                              random(-900.0f, -200.0f)};
        const Rotator facing{0, static_cast<std::int32_t>(random(-32000.0f, 32000.0f)), 0};
        const CarId car = w.AddCar(At(above, velocity, facing));
        ASSERT_NE(car, kNoCar) << i;
        TouchLog log;
        for (int k = 0; k < kStepsPerSecond && log.touches.empty(); ++k) w.StepWith(log);
        ASSERT_EQ(log.touches.size(), 1u) << "case " << i;
        const float vz = log.touches[0].ballState.velocity.Z;
        if (rolling) {
            EXPECT_LT(vz, 0.0f) << "case " << i << " rolling";
            EXPECT_GT(vz, -kGravityUps2 * kStepSeconds - 0.05f) << "case " << i;
        } else {
            EXPECT_EQ(Speed(log.touches[0].ballState.velocity), 0.0f) << "case " << i << " at rest";
        }
        ++touches;
    }
    EXPECT_EQ(touches, 40);
}

} // namespace

namespace {

using namespace world;
using world_test::At;
using world_test::Speed;
using world_test::TouchLog;

// The game's recording of a dodging car meeting a ball at rest (0, 0, 150): the car's
// state one step before the touch, a forward dodge one step old, throttle held.
constexpr Vector kRecordedCarAt{-164.13f, 0.0f, 88.79f};
constexpr Vector kRecordedCarVelocity{1835.871f, 0.0f, 372.271f};
constexpr Rotator kRecordedCarRotation{-608, 0, 0};
constexpr float kRecordedCarPitchRate = 3.7872f;

// A car placed with a state one step before its dodge, holding `dodge` for that step
// and `then` after, and a ball placed in the same step; it steps until the car's first
// touch and one step more.
struct DodgeHit {
    const char* what;
    BodyState car;
    CarInput dodge, then;
    BodyState ball;
};

struct DodgeHitResult {
    TouchLog::Touch touch;
    BodyState carAfterTouch, ballAfterTouch;  // at the end of the touch's step
    BodyState carThreeOn, ballThreeOn;        // three steps after the dodge's
};

DodgeHitResult PlayDodgeHit(const DodgeHit& hit)
{
    World w;
    EXPECT_EQ(w.PlaceBall(hit.ball), Placement::Ok) << hit.what;
    const CarId car = w.AddCar(hit.car);
    EXPECT_NE(car, kNoCar) << hit.what;
    TouchLog log;
    DodgeHitResult result{};
    w.SetCarInput(car, hit.dodge);
    for (int step = 0; step < 40; ++step) {
        const std::size_t touches = log.touches.size();
        w.StepWith(log);
        w.SetCarInput(car, hit.then);
        if (touches == 0 && log.touches.size() == 1) {
            result.touch = log.touches[0];
            result.carAfterTouch = w.Car(car);
            result.ballAfterTouch = w.Ball();
        }
        if (step == 3) {
            result.carThreeOn = w.Car(car);
            result.ballThreeOn = w.Ball();
        }
    }
    EXPECT_FALSE(log.touches.empty()) << hit.what;
    return result;
}

CarInput Dive(float throttle)
{
    CarInput input;
    input.dive = true;
    input.throttle = throttle;
    return input;
}

// The game's recording of a dodging car meeting a ball at rest at (0, 0, 150): the
// car's state one step before the touch is (-164.13, 0, 88.79), (1835.871, 0, 372.271)
// UU/s, nose down 608 units, 3.7872 rad/s about its right axis, a forward dodge one
// step old, throttle held. The state a step earlier is worked back by hand: the dodge's
// 500 along the level heading, the air throttle's 66.67 / 120 along forward, the flip's
// first 224 / 120 about right (after the air's damping, 2.876 a second), gravity's 650
// / 120, and the step's travel and turn taken out.
DodgeHit RecordedDodge()
{
    const double dt = 1.0 / 120.0, pitchRate = 3.7872;
    const Axes axes = AxesOf(Rotator{-608, 0, 0});
    BodyState car;
    car.velocity = {static_cast<float>(1835.871 - 500.0 - 66.67 * dt * axes.forward.X), 0.0f,
                    static_cast<float>(372.271 + 650.0 * dt - 66.67 * dt * axes.forward.Z)};
    car.location = {static_cast<float>(-164.13 - 1835.871 * dt), 0.0f, static_cast<float>(88.79 - 372.271 * dt)};
    car.rotation = {-608 + static_cast<int>(pitchRate * dt * 65536.0 / (2.0 * 3.14159265358979)), 0, 0};
    car.angularVelocity = {0.0f, static_cast<float>((pitchRate - 224.0 * dt) / (1.0 - 2.876 * dt)), 0.0f};
    CarInput throttle;
    throttle.throttle = 1.0f;
    return {"the game's recording", car, Dive(1.0f), throttle, At({0.0f, 0.0f, 150.0f})};
}

TEST(WorldTouchRule, ADodgeOntoABallAsTheGamesRecording)
{
    const DodgeHit hit = RecordedDodge();
    const DodgeHitResult r = PlayDodgeHit(hit);
    // The dodge one step old is the recorded state, to the rotation's whole units.
    EXPECT_EQ(r.touch.step, 1) << "touching in the step after the dodge's";
    // Three steps on from the recorded state.
    const Vector v = r.ballThreeOn.velocity;
    const float launch = std::atan2(v.Z, std::hypot(v.X, v.Y)) * 180.0f / 3.14159265f;
    EXPECT_NEAR(Speed(v), 2694.0f, 0.05f * 2694.0f);
    EXPECT_NEAR(launch, 13.64f, 3.0f);
    EXPECT_NEAR(r.ballThreeOn.angularVelocity.Y, -1.9f, 1.0f);
    // The car's speed along its level heading (here +X).
    EXPECT_NEAR(r.carThreeOn.velocity.X, 1575.5f, 0.03f * 1575.5f);
}

// A car and a ball placed in the same step, the car reaching the ball in that step: the
// placing is not a handler's set, so the car meets the ball rather than passing through.
TEST(WorldTouch, ACarMeetingAJustPlacedBallMovesIt)
{
    World w;
    ASSERT_EQ(w.PlaceBall(At({0.0f, 0.0f, 150.0f})), Placement::Ok);
    BodyState car = At({-164.13f, 0.0f, 88.79f}, {1835.871f, 0.0f, 372.271f}, Rotator{-608, 0, 0});
    car.angularVelocity = {0.0f, 3.7872f, 0.0f};
    const CarId id = w.AddCar(car);
    TouchLog log;
    w.StepWith(log);
    ASSERT_EQ(log.touches.size(), 1u) << "it reaches the ball in the first step";
    for (int i = 0; i < 2; ++i) w.StepWith(log);
    EXPECT_GT(Speed(w.Ball().velocity), 2000.0f) << "launched, not left to fall";
    EXPECT_LT(w.Car(id).velocity.X, 1700.0f) << "the car gave the ball of its speed";
}

// Dodges played in this world onto a ball, the recorded one among them: at the touch
// the contact trades momentum between car (180) and ball (30), and the ball gains the
// touch's extra velocity on top, by the rule worked by hand above.
TEST(WorldTouchRule, ADodgeHitTradesMomentumAndAddsTheExtra)
{
    CarInput jumpForward, jumpRight;
    jumpForward.jump = jumpRight.jump = true;
    jumpForward.pitch = -1.0f;
    jumpRight.yaw = 1.0f;
    const DodgeHit hits[] = {
        RecordedDodge(),
        {"a forward dodge into a ball in the air", At({-300.0f, 0.0f, 300.0f}, {1200.0f, 0.0f, 50.0f}), jumpForward,
         CarInput{}, At({0.0f, 30.0f, 330.0f})},
        {"a side dodge into a ball to its right", At({0.0f, -250.0f, 300.0f}, {200.0f, 0.0f, 0.0f}), jumpRight,
         CarInput{}, At({40.0f, 0.0f, 320.0f})},
        {"a dive from above onto a falling ball", At({-200.0f, 0.0f, 420.0f}, {600.0f, 0.0f, -300.0f}), Dive(0.0f),
         CarInput{}, At({0.0f, 0.0f, 250.0f}, {0.0f, 0.0f, -100.0f})},
    };
    for (const DodgeHit& hit : hits) {
        const DodgeHitResult r = PlayDodgeHit(hit);
        const TouchLog::Touch& t = r.touch;
        const Vector extra = TouchExtraVelocity(t.carState.location, AxesOf(t.carState.rotation).forward,
                                                t.carState.velocity, t.ballState.location, t.ballState.velocity);
        ASSERT_GT(Speed(extra), 100.0f) << hit.what;
        const Vector ballByContact = Sub(Sub(r.ballAfterTouch.velocity, t.ballState.velocity), extra);
        const Vector carByContact = Sub(r.carAfterTouch.velocity, t.carState.velocity);
        // 30 x the ball's change = -180 x the car's (drag and the car's cap aside).
        const Vector balance = Add(Scale(ballByContact, kBallMass), Scale(carByContact, kCarMass));
        EXPECT_LT(Speed(balance), 0.01f * kBallMass * Speed(ballByContact) + 1.0f) << hit.what;
        EXPECT_GT(Speed(ballByContact), 100.0f) << hit.what << ": the contact pushed the ball";
    }
}

} // namespace
