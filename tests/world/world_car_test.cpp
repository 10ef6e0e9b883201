// The car's rules, each on its own, against figures worked out here by hand from the
// game's measured constants: standing on the wheels, the throttle's curve to 1410,
// coasting and braking to a stop, boost to 2300, steering and sideways grip, the jump's
// apex with its sticky steps, the second jump's window, each dodge's velocity change,
// the flip's onset, its vertical damping and its turn past the spin cap, air control at
// full stick, wheels that reach the floor while the springs settle, turns that cost speed.
// The hand figures step the same semi-implicit integration the engine does (velocity
// first, then position), in double.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/world/world_scene.h"
#include "world/controller.h"
#include "world/rotation.h"

namespace {

using namespace world;
using world_test::At;
using world_test::kDt;
using world_test::CarOnFloor;

constexpr double kG = 650.0;

// One car in the world, holding an input for a number of steps.
struct OneCar {
    World w;
    CarId car;
    explicit OneCar(const BodyState& state) : car(w.AddCar(state)) {}
    void Hold(const CarInput& input, int steps)
    {
        w.SetCarInput(car, input);
        for (int i = 0; i < steps; ++i) w.Step();
    }
    BodyState State() const { return w.Car(car); }
};

CarInput Throttle(float throttle, bool boost = false)
{
    CarInput input;
    input.throttle = throttle;
    input.boost = boost;
    return input;
}

// The throttle's share by hand: 1 at rest, 0.1 at 1400 UU/s, 0 from 1410, linear between.
double ThrottleShare(double speed)
{
    speed = std::fabs(speed);
    if (speed < 1400.0) return 1.0 - 0.9 * speed / 1400.0;
    if (speed < 1410.0) return 0.1 * (1410.0 - speed) / 10.0;
    return 0.0;
}

// Forward speed after `steps` of full throttle (and boost) from rest, by hand.
double DrivenSpeed(int steps, bool boost, double direction = 1.0)
{
    double v = 0.0;
    for (int i = 0; i < steps; ++i) {
        v += direction * (1600.0 * ThrottleShare(v) + (boost ? 991.67 : 0.0)) * kDt;
        if (std::fabs(v) > 2300.0) v = direction * 2300.0;
    }
    return v;
}

TEST(WorldCar, StandsOnItsWheelsAtTheGamesHeightAHairNoseDown)
{
    OneCar c(At({0.0f, 0.0f, 40.0f}));
    c.Hold(CarInput{}, 3 * kStepsPerSecond);
    const BodyState s = c.State();
    EXPECT_TRUE(c.w.CarOnWheels(c.car));
    // Springs holding gravity and the sticky force: 1.5 g over 500 * (2 * 35.75 + 2 *
    // 54.265) per UU compressed, 1.95 UU; the front pair and the back pair balance about
    // the origin, so the front sits 0.8 UU lower: 17.03 (the game: 17.01).
    EXPECT_NEAR(s.location.Z, kCarRestHeightUu, 0.05f);
    EXPECT_LT(s.rotation.Pitch, 0) << "nose down";
    EXPECT_GT(s.rotation.Pitch, -200) << "by a hair (about half a degree)";
    EXPECT_EQ(s.rotation.Roll, 0);
    EXPECT_NEAR(s.velocity.Z, 0.0f, 1e-3f);
}

TEST(WorldCar, ThrottleFollowsTheGamesCurveAndNeverPasses1410)
{
    for (float direction : {1.0f, -1.0f}) {
        // Facing +Y, from near one back wall towards the other (or backing away from it).
        OneCar c(CarOnFloor(0.0f, -direction * 4700.0f, 16384));
        float fastest = 0.0f;
        int step = 0;
        for (int until : {60, 120, 240, 360, 600}) {
            c.w.SetCarInput(c.car, Throttle(direction));
            for (; step < until; ++step) {
                c.w.Step();
                fastest = std::fmax(fastest, std::fabs(c.State().velocity.Y));
            }
            EXPECT_NEAR(c.State().velocity.Y, DrivenSpeed(step, false, direction), 0.05) << direction << " at step " << step;
        }
        EXPECT_LE(fastest, kMaxThrottleSpeedUps);
        EXPECT_NEAR(std::fabs(c.State().velocity.Y), 1410.0f, 0.01f);
    }
    // The game's own recording: 1001.6 UU/s one second after the throttle.
    EXPECT_NEAR(DrivenSpeed(120, false), 1001.6, 1.0);
}

TEST(WorldCar, CoastsAndBrakesToAStop)
{
    const struct {
        const char* what;
        float speed, throttle, deceleration;
    } cases[] = {
        {"coasting forwards", 1410.0f, 0.0f, 525.0f},
        {"coasting backwards", -900.0f, 0.0f, 525.0f},
        {"braking forwards", 1200.0f, -1.0f, 3500.0f},
        {"braking backwards", -1000.0f, 0.5f, 3500.0f},
    };
    for (const auto& c : cases) {
        OneCar car(CarOnFloor(0.0f, 0.0f, 0, c.speed));
        car.w.SetCarInput(car.car, Throttle(c.throttle));
        const double sign = c.speed > 0.0f ? 1.0 : -1.0;
        // Straight down at the deceleration; coasting, the last 25 UU/s go at 3500.
        const double toSlow = (std::fabs(c.speed) - (c.throttle == 0.0f ? 25.0 : 0.0)) / c.deceleration;
        const int slowSteps = static_cast<int>(toSlow * 120.0);
        for (int i = 1; i <= slowSteps; ++i) {
            car.w.Step();
            ASSERT_NEAR(car.State().velocity.X, sign * (std::fabs(c.speed) - c.deceleration * i * kDt), 0.05) << c.what << " step " << i;
        }
        for (int i = 0; i < 2; ++i) car.w.Step();
        if (c.throttle == 0.0f) {
            EXPECT_EQ(car.State().velocity.X, 0.0f) << c.what << ": stopped";
            car.w.Step();
            EXPECT_EQ(car.State().velocity.X, 0.0f) << c.what << ": and stays";
        } else {
            EXPECT_LT(car.State().velocity.X * sign, 0.0f) << c.what << ": braked to a stop, then the other way";
        }
    }
}

TEST(WorldCar, BoostTakesItTo2300AndLastsATenthOfASecondAtLeast)
{
    OneCar c(CarOnFloor(-4000.0f, 0.0f, 0));
    // The recurrence reaches 2300 at this step.
    int reach = 0;
    while (DrivenSpeed(reach, true) < 2300.0) ++reach;
    int step = 0;
    c.w.SetCarInput(c.car, Throttle(0.0f, true));  // throttle counts as full while boosting
    for (int until : {60, 120, 180, reach - 1, reach, reach + 60}) {
        for (; step < until; ++step) c.w.Step();
        EXPECT_NEAR(c.State().velocity.X, DrivenSpeed(step, true), 0.05) << "step " << step;
    }
    EXPECT_EQ(c.State().velocity.X, kMaxCarSpeedUps);

    // A tap: one step held, twelve boosted.
    OneCar tap(CarOnFloor(0.0f, 0.0f, 0));
    tap.Hold(Throttle(0.0f, true), 1);
    tap.Hold(CarInput{}, 11);
    EXPECT_NEAR(tap.State().velocity.X, DrivenSpeed(12, true), 0.05);
    tap.Hold(CarInput{}, 1);
    EXPECT_NEAR(tap.State().velocity.X, DrivenSpeed(12, true) - 525.0 * kDt, 0.05) << "then coasting";

    // In the air: the boost's 991.67 and the air throttle's 66.67 along forward, nothing
    // else: 1057.8 UU/s² in the game's recording.
    for (float throttle : {1.0f, 0.0f}) {
        OneCar air(At({0.0f, 0.0f, 1000.0f}));
        air.Hold(Throttle(throttle, true), 60);
        EXPECT_NEAR(air.State().velocity.X, (991.67 + 66.67) * 0.5, 0.05) << "the boost holds the throttle down";
        EXPECT_NEAR(air.State().velocity.Z, -kG * 0.5, 0.05);
        EXPECT_NEAR(air.State().velocity.X / 0.5, 1057.8, 6.0);
    }
}

// The front wheels' largest angle by speed, the game's figures, linear between.
double SteerAngle(double speed)
{
    const double speeds[] = {0, 500, 1000, 1500, 1750, 3000};
    const double angles[] = {0.53356, 0.31930, 0.18203, 0.10570, 0.08507, 0.03454};
    speed = std::fabs(speed);
    for (int i = 1; i < 6; ++i)
        if (speed <= speeds[i])
            return angles[i - 1] + (angles[i] - angles[i - 1]) * (speed - speeds[i - 1]) / (speeds[i] - speeds[i - 1]);
    return angles[5];
}

TEST(WorldCar, SteersByTheFrontWheelsAngle)
{
    for (float speed : {100.0f, 250.0f, 500.0f, 1000.0f, 1600.0f, 2000.0f, -500.0f})
        for (float steer : {1.0f, -0.5f}) {
            OneCar c(CarOnFloor(0.0f, 0.0f, 0, speed));
            CarInput input;
            input.steer = steer;
            c.Hold(input, 1);
            // Both axles rolling: the turn's radius is the wheel base (85) over the
            // tangent of the wheels' angle.
            const double expected = speed * std::tan(steer * SteerAngle(speed)) / 85.0;
            EXPECT_NEAR(c.State().angularVelocity.Z, expected, 1e-4 + 1e-4 * std::fabs(expected))
                << speed << " " << steer;
        }
}

TEST(WorldCar, SidewaysGripFallsAsItSlidesAndTheHandbrakeCutsIt)
{
    const struct {
        float forward, side;
        bool handbrake;
    } cases[] = {{700.0f, 700.0f, false}, {700.0f, 700.0f, true}, {0.0f, 900.0f, false},
                 {0.0f, 900.0f, true}, {1200.0f, 100.0f, false}};
    for (const auto& c : cases) {
        OneCar car(At({0.0f, 0.0f, kCarRestHeightUu}, {c.forward, c.side, 0.0f}));
        CarInput input;
        input.throttle = 1.0f;
        input.handbrake = c.handbrake;
        car.Hold(input, 1);
        // The grip by hand: 1 rolling straight, 0.2 sliding sideways, a tenth with the handbrake.
        const double slide = c.side / std::sqrt(c.forward * c.forward + c.side * c.side);
        const double grip = (1.0 - 0.8 * slide) * (c.handbrake ? 0.1 : 1.0);
        EXPECT_NEAR(car.State().velocity.Y, c.side * (1.0 - grip), 0.01) << c.forward << " " << c.side << " " << c.handbrake;
    }
}

// A jump's apex by hand: the kick, the hold's push for `holdSteps`, gravity, and the
// sticky force (half gravity) in the first three steps; the springs let go at the press.
struct Apex {
    double height;
    int step;
};
Apex JumpApex(int holdSteps)
{
    double v = 291.67, z = 0.0;
    Apex apex{0.0, 0};
    for (int k = 0; k < 400; ++k) {
        double a = -kG;
        if (k < holdSteps) a += 1458.33;
        if (k < 3) a -= 0.5 * kG;
        v += a * kDt;
        z += v * kDt;
        if (z > apex.height) apex = {z, k + 1};
    }
    return apex;
}

TEST(WorldCar, JumpsAsHighAsTheGamesJumpWithItsStickySteps)
{
    const struct {
        const char* what;
        int heldSteps, pushSteps;
    } cases[] = {
        {"full jump", 60, 24},   // pushed for 0.2 s
        {"a tap", 1, 3},         // pushed for 0.025 s all the same
        {"held 0.1 s", 12, 12},
    };
    for (const auto& c : cases) {
        OneCar car(CarOnFloor(0.0f, 0.0f));
        car.Hold(CarInput{}, 2 * kStepsPerSecond);
        const float start = car.State().location.Z;
        CarInput jump;
        jump.jump = true;
        car.w.SetCarInput(car.car, jump);
        float top = start;
        int topStep = 0;
        for (int i = 1; i <= 200; ++i) {
            if (i > c.heldSteps) car.w.SetCarInput(car.car, CarInput{});
            car.w.Step();
            if (car.State().location.Z > top) {
                top = car.State().location.Z;
                topStep = i;
            }
        }
        const Apex expected = JumpApex(c.pushSteps);
        EXPECT_NEAR(top - start, expected.height, 0.1) << c.what;
        EXPECT_EQ(topStep, expected.step) << c.what;
    }
    // The game's recording of a full jump: 224.2 UU above its start, 0.88 s after the press.
    EXPECT_NEAR(JumpApex(24).height, 224.2, 0.1);
    EXPECT_NEAR(JumpApex(24).step * kDt, 0.88, kDt);
}

// A car that jumped (a tap) and is in the air, `afterHoldEnd` steps after the jump's
// hold ended, about to press the jump again.
struct SecondJump {
    OneCar car{CarOnFloor(0.0f, 0.0f)};
    explicit SecondJump(int afterHoldEnd)
    {
        car.Hold(CarInput{}, kStepsPerSecond);
        CarInput jump;
        jump.jump = true;
        car.Hold(jump, 24);  // held to the end of the push: the hold ends at step 24
        car.Hold(CarInput{}, afterHoldEnd);
    }
};

TEST(WorldCar, ASecondJumpWithTheStickCentredIsADoubleJumpWithinItsWindow)
{
    const struct {
        int afterHoldEnd;
        bool doubles;
    } cases[] = {{1, true}, {60, true}, {149, true}, {152, false}};
    for (const auto& c : cases) {
        SecondJump s(c.afterHoldEnd);
        ASSERT_FALSE(s.car.w.CarOnWheels(s.car.car)) << c.afterHoldEnd;
        const BodyState before = s.car.State();
        CarInput jump;
        jump.jump = true;
        jump.pitch = 0.2f;  // within the dead zone: |pitch| + |yaw| + |roll| < 0.5
        jump.roll = 0.2f;
        s.car.w.SetCarInput(s.car.car, jump);
        s.car.w.Step();
        const BodyState after = s.car.State();
        const Vector up = AxesOf(before.rotation).up;
        const double kick = c.doubles ? 291.67 : 0.0;
        EXPECT_NEAR(after.velocity.Z - before.velocity.Z, kick * up.Z - kG * kDt, 0.05) << c.afterHoldEnd;
        EXPECT_NEAR(after.velocity.X - before.velocity.X, kick * up.X, 0.05) << c.afterHoldEnd;
    }
    // Once only.
    SecondJump s(30);
    CarInput jump;
    jump.jump = true;
    s.car.Hold(jump, 1);
    s.car.Hold(CarInput{}, 1);
    const float vz = s.car.State().velocity.Z;
    s.car.Hold(jump, 1);
    EXPECT_NEAR(s.car.State().velocity.Z - vz, -kG * kDt, 0.05);
}

TEST(WorldCar, EachDodgeChangesTheVelocityByTheGamesFigures)
{
    const struct {
        const char* what;
        float pitch, yaw;
        bool dive;
        double forward, right;  // the change for a car at rest, by hand
        double forwardGain, rightGain;  // what |forward speed| / 2300 adds, times the change at rest
    } cases[] = {
        {"forward", -1.0f, 0.0f, false, 500.0, 0.0, 0.0, 0.0},
        {"dive", 0.0f, 0.0f, true, 500.0, 0.0, 0.0, 0.0},
        {"backward", 1.0f, 0.0f, false, -500.0 * 16.0 / 15.0, 0.0, 1.5, 0.0},
        {"right", 0.0f, 1.0f, false, 0.0, 500.0, 0.0, 0.9},
        {"left", 0.0f, -1.0f, false, 0.0, -500.0, 0.0, 0.9},
        {"forward right", -1.0f, 1.0f, false, 500.0 / std::sqrt(2.0), 500.0 / std::sqrt(2.0), 0.0, 0.9},
    };
    for (const auto& c : cases)
        for (float speed : {0.0f, 1150.0f, 1700.0f}) {
            // Level in the air, moving forward and rising; it has not jumped, so its
            // second jump is there.
            OneCar car(At({0.0f, 0.0f, 800.0f}, {speed, 0.0f, 100.0f}));
            CarInput input;
            input.jump = !c.dive;
            input.dive = c.dive;
            input.pitch = c.pitch;
            input.yaw = c.yaw;
            car.Hold(input, 1);
            const BodyState s = car.State();
            const double share = speed / 2300.0;
            const double forward = c.forward * (1.0 + c.forwardGain * share);
            const double right = c.right * (1.0 + c.rightGain * share);
            EXPECT_NEAR(s.velocity.X, speed + forward, 0.05) << c.what << " at " << speed;
            EXPECT_NEAR(s.velocity.Y, right, 0.05) << c.what << " at " << speed;
            EXPECT_NEAR(s.velocity.Z, 100.0 - kG * kDt, 0.01) << c.what << ": the vertical is left as it was";
        }
    // No dodge takes a car past its top speed.
    OneCar fast(At({0.0f, 0.0f, 800.0f}, {2000.0f, 0.0f, 0.0f}));
    CarInput dive;
    dive.dive = true;
    fast.Hold(dive, 1);
    EXPECT_NEAR(world_test::Speed(fast.State().velocity), kMaxCarSpeedUps, 0.01f);
}

// The vertical velocity through a flip, by hand: from 0.15 s (step 18) times 0.65 each
// step while rising until 0.21 s, while falling until 0.65 s, then gravity each step.
double FlipVerticalAfter(double vz, int steps)
{
    for (int k = 0; k < steps; ++k) {
        if (k >= 18 && ((vz > 0.0 && k < 26) || (vz < 0.0 && k < 78))) vz *= 0.65;
        vz -= kG * kDt;
    }
    return vz;
}

TEST(WorldCar, AFlipDampsTheVerticalVelocity)
{
    for (float rising : {400.0f, 50.0f, -300.0f}) {
        OneCar car(At({0.0f, 0.0f, 1200.0f}, {0.0f, 0.0f, rising}));
        CarInput dive;
        dive.dive = true;
        car.Hold(dive, 1);
        for (int k = 1; k <= 100; ++k) {
            ASSERT_NEAR(car.State().velocity.Z, FlipVerticalAfter(rising, k), 1e-3) << rising << " step " << k;
            car.Hold(CarInput{}, 1);
        }
    }
    // Falling, it settles where the damping takes what gravity adds: v = 0.65 v - 650 /
    // 120, so v = -15.48 (the game's recording: -16.8).
    EXPECT_NEAR(FlipVerticalAfter(-300.0, 70), -kG * kDt / 0.35, 1e-3);
    EXPECT_NEAR(FlipVerticalAfter(-300.0, 70), -16.8, 2.5);
}

// The spin about the car's right axis (positive: the nose goes down).
float PitchRate(const BodyState& s) { return Dot(s.angularVelocity, AxesOf(s.rotation).right); }

TEST(WorldCar, AFlipTurnsFromTheDodgesOwnStep)
{
    // A forward dodge (a dive) from a short jump, as in the game's recording.
    OneCar car(CarOnFloor(0.0f, 0.0f));
    car.Hold(CarInput{}, kStepsPerSecond);
    CarInput jump;
    jump.jump = true;
    car.Hold(jump, 3);
    car.Hold(CarInput{}, 10);
    ASSERT_FALSE(car.w.CarOnWheels(car.car));
    const double before = PitchRate(car.State());
    CarInput dive;
    dive.dive = true;
    car.Hold(dive, 1);
    // By hand: the dodge's step damps the spin it had (no stick: -2.876 a second) and
    // adds the flip's 224 / 120; the next step adds as much again.
    const double dodgeStep = before * (1.0 - 2.876 * kDt) + 224.0 * kDt;
    EXPECT_NEAR(PitchRate(car.State()), dodgeStep, 2e-3);
    car.Hold(CarInput{}, 1);
    EXPECT_NEAR(PitchRate(car.State()), dodgeStep + 224.0 * kDt, 2e-3);
    EXPECT_NEAR(PitchRate(car.State()), 3.985, 0.4) << "the game's rate one step after the dodge's";
    car.Hold(CarInput{}, 1);
    EXPECT_NEAR(PitchRate(car.State()), kMaxCarSpinRadps, 1e-4) << "at the cap the step after";
}

TEST(WorldCar, SetDownALittleHighItDrivesFromItsFirstStep)
{
    for (float above : {8.0f, 12.0f}) {
        OneCar c(At({-4000.0f, 0.0f, kCarRestHeightUu + above}));
        c.w.SetCarInput(c.car, Throttle(1.0f));
        double driven = 0.0;
        for (int step = 1; step <= kStepsPerSecond; ++step) {
            c.w.Step();
            driven += c.State().velocity.X * kDt;
            if (step == 12) {
                // The throttle's curve from the first step (by hand), and the game's 152.6.
                EXPECT_NEAR(c.State().velocity.X, DrivenSpeed(12, false), 0.5) << above;
                EXPECT_NEAR(c.State().velocity.X, 152.6, 5.0) << above;
            }
            if (step == 60) EXPECT_NEAR(c.State().location.Z, kCarRestHeightUu, 1.5) << above << ": settled";
        }
        EXPECT_NEAR(c.State().velocity.X, 1001.6, 10.0) << above;
        EXPECT_NEAR(driven, 581.4, 12.0) << above;
    }
}

// Full throttle at full lock from rest, by hand: the throttle's curve less the turn's
// cost, 0.115 x speed x yaw rate, the yaw rate speed x tan(angle) / 85.
double TurningSpeed(int steps, double v = 0.0)
{
    for (int i = 0; i < steps; ++i) {
        const double yawRate = v * std::tan(SteerAngle(v)) / 85.0;
        v += (1600.0 * ThrottleShare(v) - 0.115 * v * yawRate) * kDt;
    }
    return v;
}

TEST(WorldCar, TurningAtFullLockCostsSpeedAsTheGamesCurve)
{
    OneCar c(CarOnFloor(0.0f, 0.0f));
    CarInput input;
    input.throttle = 1.0f;
    input.steer = 1.0f;
    c.w.SetCarInput(c.car, input);
    // The game's published curve, 1234 x (1 - e^(-t / 0.747)): 910, 1149, 1232.
    const struct {
        int step;
        double game;
    } points[] = {{120, 910.0}, {240, 1149.0}, {600, 1232.0}};
    int step = 0;
    for (const auto& p : points) {
        for (; step < p.step; ++step) c.w.Step();
        const float speed = std::hypot(c.State().velocity.X, c.State().velocity.Y);
        // The wheels' sideways slip on the curve costs a little more than the hand figure.
        EXPECT_NEAR(speed, TurningSpeed(p.step), 0.02 * p.game) << "step " << p.step;
        EXPECT_LT(speed, TurningSpeed(p.step)) << "step " << p.step;
        EXPECT_NEAR(speed, p.game, 0.05 * p.game) << "step " << p.step;
    }
    // A quarter turn from 1400 UU/s at full lock: 0.775 s in the game.
    OneCar quarter(CarOnFloor(0.0f, -3000.0f, 0, 1400.0f));
    quarter.w.SetCarInput(quarter.car, input);
    int steps = 0;
    while (quarter.State().rotation.Yaw < 16384 && steps < 240) {
        quarter.w.Step();
        ++steps;
    }
    EXPECT_NEAR(steps * kDt, 0.775, 0.03);
}

float AngleBetween(Vector a, Vector b) { return std::acos(std::fmin(1.0f, Dot(a, b))); }

TEST(WorldCar, AFlipTurnsFasterThanTheSpinCapWithinEachStep)
{
    for (bool side : {false, true}) {
        OneCar car(At({0.0f, 0.0f, 1500.0f}));
        CarInput input;
        input.jump = true;
        input.pitch = side ? 0.0f : -1.0f;
        input.yaw = side ? 1.0f : 0.0f;
        car.Hold(input, 1);
        car.Hold(CarInput{}, 10);
        // By now the spin has reached the cap; each step adds the flip's 224 (or 260)
        // rad/s² for 1/120 s before turning, and the cap holds what is left after.
        for (int i = 0; i < 5; ++i) {
            const Axes before = AxesOf(car.State().rotation);
            EXPECT_NEAR(Length(car.State().angularVelocity), kMaxCarSpinRadps, 1e-4f);
            car.Hold(CarInput{}, 1);
            const Axes after = AxesOf(car.State().rotation);
            const double rate = kMaxCarSpinRadps + (side ? 260.0 : 224.0) * kDt;
            // Rotations are whole units (2^16 a turn): within two of them.
            const float turned = side ? AngleBetween(before.right, after.right) : AngleBetween(before.forward, after.forward);
            EXPECT_NEAR(turned, rate * kDt, 2e-4) << (side ? "side" : "front");
        }
    }
}

TEST(WorldCar, AirControlTurnsAtTheGamesRatesAtFullStick)
{
    // About the car's own axes: x forward, y right, z up. Pitch +1 raises the nose (a
    // negative turn about right), roll +1 lowers the right side (negative about forward).
    const struct {
        const char* what;
        float pitch, yaw, roll;
        int axis;
        double torque, damping;  // along that axis; the damping as it acts at that stick
    } cases[] = {
        {"pitch up", 1.0f, 0.0f, 0.0f, 1, -12.46, 0.0},
        {"pitch down", -1.0f, 0.0f, 0.0f, 1, 12.46, 0.0},
        {"yaw right", 0.0f, 1.0f, 0.0f, 2, 9.11, 0.0},
        {"yaw left half", 0.0f, -0.5f, 0.0f, 2, -9.11 * 0.5, -1.917 * 0.5},
        {"pitch half", 0.5f, 0.0f, 0.0f, 1, -12.46 * 0.5, -2.876 * 0.5},
        {"roll right", 0.0f, 0.0f, 1.0f, 0, -38.34, -4.794},  // roll is always damped
        {"roll left", 0.0f, 0.0f, -1.0f, 0, 38.34, -4.794},
    };
    for (const auto& c : cases) {
        OneCar car(At({0.0f, 0.0f, 1500.0f}));
        CarInput input;
        input.pitch = c.pitch;
        input.yaw = c.yaw;
        input.roll = c.roll;
        double spin = 0.0;
        for (int k = 1; k <= 12; ++k) {
            car.Hold(input, 1);
            spin += (c.torque + c.damping * spin) * kDt;
            const Axes axes = AxesOf(car.State().rotation);
            const Vector along = c.axis == 0 ? axes.forward : c.axis == 1 ? axes.right : axes.up;
            // Rotations are whole units, so the axes are a little off: 1e-3 of the spin.
            ASSERT_NEAR(Dot(car.State().angularVelocity, along), spin, 1e-3 * std::fabs(spin) + 1e-5) << c.what << " step " << k;
        }
    }
    // Held long, the spin stops at the cap.
    OneCar car(At({0.0f, 0.0f, 1500.0f}));
    CarInput all;
    all.pitch = all.yaw = all.roll = 1.0f;
    car.Hold(all, kStepsPerSecond);
    EXPECT_NEAR(Length(car.State().angularVelocity), kMaxCarSpinRadps, 1e-4f);
}

TEST(WorldCar, OnItsRoofAJumpPutsItBackOnItsWheels)
{
    OneCar car(At({0.0f, 0.0f, 42.0f}, {}, Rotator{0, 0, -32768}));
    car.Hold(CarInput{}, kStepsPerSecond);
    ASSERT_FALSE(car.w.CarOnWheels(car.car));
    CarInput jump;
    jump.jump = true;
    car.Hold(jump, 1);
    car.Hold(CarInput{}, 2 * kStepsPerSecond);
    EXPECT_TRUE(car.w.CarOnWheels(car.car));
    EXPECT_NEAR(car.State().location.Z, kCarRestHeightUu, 0.1f);
}

} // namespace
