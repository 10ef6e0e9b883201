// The plugin judged in the stand-in's world: the built module loaded into a stand-in
// host, cars driven by the game's rules (dodges, dives, driving, jumping) onto the ball,
// and the touches the world raises judged by the module's own hook. The cases are
// picked at random from a fixed seed; the numbers come from std::mt19937's raw output,
// mapped to ranges here, so that every standard library picks the same cases.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boost/pinch_math.h"
#include "standin/plugin_loader.h"
#include "standin/standin_host.h"
#include "tests/world/world_scene.h"
#include "world/controller.h"
#include "world/rotation.h"
#include "world/vector_math.h"
#include "world/world.h"

namespace pinch_in_world {
namespace {

using world_test::Speed;

// The plugin's settings as it starts: the highest ball it pinches and the shot's speed.
constexpr float kHeightLimitUu = 150.0f;
constexpr float kShotKph = 200.0f;
// The car's origin over the ball's centre when its box's bottom rests on the ball's top.
constexpr float kOverBallUu = world::kBallRadiusUu + world::kCarHalfExtentsUu.Z - world::kCarBoxOffsetUu.Z;
// The front of the car's box ahead of its origin.
constexpr float kBoxFrontUu = world::kCarBoxOffsetUu.X + world::kCarHalfExtentsUu.X;
constexpr float kDt = world::kStepSeconds;
constexpr float kGravity = world::kGravityUps2;
constexpr float kPi = 3.14159265f;

// Numbers from a fixed seed: the engine's raw 32-bit output, its top 24 bits scaled.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    float Between(float low, float high)
    {
        const float unit = static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
        return low + (high - low) * unit;
    }
    int Below(int count) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(count)); }
    bool Coin() { return (engine_() >> 31) != 0; }

private:
    std::mt19937 engine_;
};

Vector Flat(float heading, float length) { return {length * std::cos(heading), length * std::sin(heading), 0.0f}; }

// What the module's hook read at a touch (read here in a hook of our own, after the
// module's: the car's numbers and the ball's place are the same whatever it set), and
// the touch as the host tells it.
struct Touch {
    standin::BallTouch touch;
    Vector carLoc, carVel, ballLoc;
    // The bodies as they stood one step before the touch (before the step it came in).
    Vector carLocBefore, carVelBefore, ballLocBefore, ballVelBefore;
};

// A stand-in host with the built module loaded, settings typed on its console, and a
// ball and a car; it steps until the car first touches the ball.
class Pitch {
public:
    explicit Pitch(const std::vector<std::string>& commands)
    {
        std::string error;
        loaded_ = standin::LoadedPlugin::Load(host_, SLAMFORGE_MODULE_PATH, error);
        EXPECT_NE(loaded_, nullptr) << error;
        for (const std::string& command : commands) host_.Execute(command);
        host_.AddHook(standin::Hook{standin::Host::kBallHitEvent,
                                    [this](standin::ObjectAddress car, void*, std::string) {
                                        seen_.carLoc = host_.Location(car);
                                        seen_.carVel = host_.Velocity(car);
                                        seen_.ballLoc = host_.Location(host_.Ball());
                                    },
                                    0});
    }
    bool Loaded() const { return loaded_ != nullptr; }
    standin::Host& Host() { return host_; }

    // Steps with the car holding what `input` gives for each step (from 0), until its
    // first touch of the ball or `maxSteps`; false without a touch.
    template <class Input>
    bool PlayToTouch(standin::ObjectAddress car, int maxSteps, Input input, Touch& out)
    {
        for (int step = 0; step < maxSteps; ++step) {
            host_.SetCarInput(car, input(step));
            const Vector carLoc = host_.Location(car), carVel = host_.Velocity(car);
            const Vector ballLoc = host_.Location(host_.Ball()), ballVel = host_.Velocity(host_.Ball());
            for (const standin::BallTouch& touch : host_.Step().touches) {
                if (touch.car != car) continue;
                out = seen_;
                out.touch = touch;
                out.carLocBefore = carLoc;
                out.carVelBefore = carVel;
                out.ballLocBefore = ballLoc;
                out.ballVelBefore = ballVel;
                return true;
            }
        }
        return false;
    }

private:
    standin::Host host_;
    std::unique_ptr<standin::LoadedPlugin> loaded_;
    Touch seen_;
};

// The ball as a car's dodge is aimed at it: resting or rolling on the floor (settled
// there for a second first), or in flight.
struct BallCase {
    bool inFlight = false;
    Vector location;  // on the floor: where it is placed to settle; in flight: where it is placed
    Vector velocity;
};

// A car in the air over the ball, coming down, that dodges (or dives) in its first
// step and meets the ball some steps later. Aimed with the dodge's velocity change and
// gravity; the car's tilting in the flip and the ball's drag are left to the world.
enum class Move { Dive, ForwardDodge, LeftDodge, RightDodge };
const char* MoveName(Move move)
{
    switch (move) {
    case Move::Dive: return "dive";
    case Move::ForwardDodge: return "forward dodge";
    case Move::LeftDodge: return "left dodge";
    case Move::RightDodge: return "right dodge";
    }
    return "?";
}

struct DodgeCase {
    BallCase ball;
    Move move = Move::Dive;
    std::int32_t yaw = 0;   // the car's heading
    float along = 0.0f;     // UU/s: the car's speed the way it dodges, over the ball's, before the dodge
    float descent = 0.0f;   // UU/s: its fall, over the ball's, as it meets it
    float ahead = 0.0f;     // UU: the ball's centre ahead of the car's box centre the way it dodges, at the meeting
    float across = 0.0f;    // UU: and to the side of that
    float clearance = 0.0f; // UU: the box's bottom over the ball's top at the meeting
    int steps = 0;          // from the dodge to the meeting

    std::string Describe() const
    {
        std::ostringstream out;
        out << MoveName(move) << " onto a ball " << (ball.inFlight ? "in flight" : "on the floor") << " at ("
            << ball.location.X << ", " << ball.location.Y << ", " << ball.location.Z << ") moving ("
            << ball.velocity.X << ", " << ball.velocity.Y << ", " << ball.velocity.Z << "); yaw " << yaw << ", along "
            << along << ", descent " << descent << ", ahead " << ahead << ", across " << across << ", clearance "
            << clearance << ", " << steps << " steps";
        return out.str();
    }
};

world::CarInput DodgeInput(Move move)
{
    world::CarInput input;
    switch (move) {
    case Move::Dive: input.dive = true; break;
    case Move::ForwardDodge:
        input.jump = true;
        input.pitch = -1.0f;
        break;
    case Move::LeftDodge:
        input.jump = true;
        input.yaw = -1.0f;
        break;
    case Move::RightDodge:
        input.jump = true;
        input.yaw = 1.0f;
        break;
    }
    return input;
}

// Places the ball and the car of a case in `pitch`; the car, or 0 when either could not
// be placed in the world.
standin::ObjectAddress PlaceDodge(Pitch& pitch, const DodgeCase& c)
{
    standin::Host& host = pitch.Host();
    const standin::ObjectAddress ball = host.SetBall(c.ball.location, c.ball.velocity);
    if (!host.InWorld(ball)) return 0;
    if (!c.ball.inFlight)
        for (int i = 0; i < world::kStepsPerSecond; ++i) host.Step();
    const Vector ballAt = host.Location(ball);
    const Vector ballVel = host.Velocity(ball);
    const float t = static_cast<float>(c.steps) * kDt;

    // The ball where the car meets it: on the floor it rolls on; in flight it falls.
    Vector meet = world::Add(ballAt, world::Scale(ballVel, t));
    float ballFallAtMeet = 0.0f;
    if (c.ball.inFlight) {
        meet.Z -= 0.5f * kGravity * t * t;
        ballFallAtMeet = ballVel.Z - kGravity * t;
    }

    const float heading = world::RadiansOf(c.yaw);
    const Vector forward = Flat(heading, 1.0f);
    const Vector right = Flat(heading + 0.5f * kPi, 1.0f);
    world::Flat direction{1.0f, 0.0f};
    if (c.move == Move::LeftDodge) direction = {0.0f, -1.0f};
    if (c.move == Move::RightDodge) direction = {0.0f, 1.0f};
    const Vector way = world::Add(world::Scale(forward, direction.forward), world::Scale(right, direction.right));
    const Vector side{-way.Y, way.X, 0.0f};

    // The car's velocity before the dodge: the ball's, `along` the way it dodges, and
    // falling so that it falls at `descent` over the ball's fall at the meeting.
    Vector carVel = world::Add(Vector{ballVel.X, ballVel.Y, 0.0f}, world::Scale(way, c.along));
    carVel.Z = ballFallAtMeet - c.descent + kGravity * t;
    const float forwardSpeed = world::Dot(carVel, forward);
    const world::Flat change = world::DodgeVelocityChange(direction, forwardSpeed);
    const Vector kick = world::Add(world::Scale(forward, change.forward), world::Scale(right, change.right));

    // Where the car's origin is at the meeting, and where it starts.
    const Vector boxAtMeet = world::Sub(meet, world::Add(world::Scale(way, c.ahead), world::Scale(side, c.across)));
    Vector carAtMeet = world::Sub(boxAtMeet, world::Scale(forward, world::kCarBoxOffsetUu.X));
    carAtMeet.Z = meet.Z + kOverBallUu + c.clearance;
    const Vector travelled{(carVel.X + kick.X) * t, (carVel.Y + kick.Y) * t, carVel.Z * t - 0.5f * kGravity * t * t};
    const Vector carAt = world::Sub(carAtMeet, travelled);
    const standin::ObjectAddress car = host.AddCar(carAt, carVel, Rotator{0, c.yaw, 0});
    return host.InWorld(car) ? car : 0;
}

// Plays a case in a host of its own, with the module loaded and `commands` typed on its
// console: the dodge held for its first three steps, then nothing held; false without
// a touch. With `ballLater`, it plays on `stepsLater` steps after the touch and gives
// the ball's velocity then. (A module holds one plugin: one host with it loaded at a time.)
bool PlayDodge(const std::vector<std::string>& commands, const DodgeCase& c, Touch& touch, int stepsLater = 0,
               Vector* ballLater = nullptr)
{
    Pitch pitch(commands);
    if (!pitch.Loaded()) return false;
    const standin::ObjectAddress car = PlaceDodge(pitch, c);
    if (car == 0) return false;
    const world::CarInput dodge = DodgeInput(c.move);
    if (!pitch.PlayToTouch(car, c.steps + 30, [&](int step) { return step < 3 ? dodge : world::CarInput{}; }, touch))
        return false;
    if (ballLater == nullptr) return true;
    for (int i = 0; i < stepsLater; ++i) pitch.Host().Step();
    *ballLater = pitch.Host().Velocity(pitch.Host().Ball());
    return true;
}

// The plugin's tests on what it read at a touch, for a failure's message.
std::string Judged(Vector carLoc, Vector carVel, Vector ballLoc, Vector ballVel)
{
    std::ostringstream out;
    out << "car at (" << carLoc.X << ", " << carLoc.Y << ", " << carLoc.Z << ") moving (" << carVel.X << ", "
        << carVel.Y << ", " << carVel.Z << "), ball at (" << ballLoc.X << ", " << ballLoc.Y << ", " << ballLoc.Z
        << ") moving (" << ballVel.X << ", " << ballVel.Y << ", " << ballVel.Z << "): distance "
        << Speed(world::Sub(ballLoc, carLoc)) << ", alignment " << slamforge::PinchAlignment(carLoc, carVel, ballLoc)
        << ", the tests " << (slamforge::PinchContactPasses(carLoc, carVel, ballLoc, ballVel) ? "pass" : "fail");
    return out.str();
}
std::string AtTheTouch(const Touch& t)
{
    return "\n  at the touch: " + Judged(t.carLoc, t.carVel, t.ballLoc, t.touch.ballBefore) +
           "\n  a step before: " + Judged(t.carLocBefore, t.carVelBefore, t.ballLocBefore, t.ballVelBefore);
}
// The same bits: the ball left with the velocity it came with.
bool SameVelocity(Vector a, Vector b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A ball resting on the floor, or rolling on it within 45 degrees of `heading`.
BallCase FloorBall(Dice& dice, bool rolling, float heading, float fastest)
{
    BallCase ball;
    ball.location = {dice.Between(-2500.0f, 2500.0f), dice.Between(-3500.0f, 3500.0f), world::kBallRestHeightUu};
    if (rolling) ball.velocity = Flat(heading + dice.Between(-0.25f * kPi, 0.25f * kPi), dice.Between(200.0f, fastest));
    return ball;
}

// A dodge or a dive from above onto the ball, its numbers picked from the ranges of a
// clear pinch: coming down fast, the ball under the car's box and ahead of its centre
// the way it travels, the dodge at most 0.1 s before the meeting. (With the ball
// straight under the box, the dodge's sideways kick of 500 UU/s and more can outweigh
// the fall: the car's travel then points past the ball, and the plugin's alignment
// test turns the touch away.)
DodgeCase ClearPinch(Dice& dice, BallCase ball, float heading)
{
    DodgeCase c;
    c.ball = ball;
    c.move = static_cast<Move>(dice.Below(4));
    c.yaw = world::RotationUnitsOf(heading);
    c.along = dice.Between(-200.0f, 200.0f);
    c.descent = dice.Between(500.0f, 900.0f);
    c.ahead = dice.Between(25.0f, 50.0f);
    c.across = dice.Between(-20.0f, 20.0f);
    c.clearance = dice.Between(0.0f, 15.0f);
    c.steps = 4 + dice.Below(9);
    return c;
}

// A dodge or a dive onto a low ball, resting or rolling, is boosted: the ball leaves
// the touch at the shot's speed. With the plugin switched off the same touch is left
// as the world makes it.
TEST(PinchInWorld, ADodgeOrDiveOntoALowBallIsBoostedAndLeftAloneWithThePluginOff)
{
    Dice dice(20261213u);
    const float shot = slamforge::ShotSpeedUps(kShotKph);
    int kinds[4] = {}, atRest = 0;
    for (int i = 0; i < 48; ++i) {
        const bool rolling = i % 2 == 1;
        const float heading = dice.Between(-kPi, kPi);
        const DodgeCase c = ClearPinch(dice, FloorBall(dice, rolling, heading, 800.0f), heading);
        ++kinds[static_cast<int>(c.move)];
        const std::string what = std::to_string(i) + ": " + c.Describe();

        Touch boosted;
        ASSERT_TRUE(PlayDodge({}, c, boosted)) << what;
        EXPECT_LE(boosted.ballLoc.Z, kHeightLimitUu) << what;
        EXPECT_LT(boosted.carVel.Z, -slamforge::kMinCarDescentUps) << what;
        EXPECT_GT(boosted.carLoc.Z, boosted.ballLoc.Z) << what;
        EXPECT_TRUE(boosted.touch.changed) << what << AtTheTouch(boosted);
        EXPECT_NEAR(Speed(boosted.touch.ballAfter), shot, 0.01f) << what;
        // Laid on the floor still, the ball is at rest and reads as still at the touch.
        if (!rolling) atRest += Speed(boosted.touch.ballBefore) == 0.0f;

        Touch alone;
        ASSERT_TRUE(PlayDodge({"sf_toggle"}, c, alone)) << what;
        EXPECT_EQ(alone.touch.step, boosted.touch.step) << what;
        EXPECT_FALSE(alone.touch.changed) << what;
        EXPECT_TRUE(SameVelocity(alone.touch.ballAfter, alone.touch.ballBefore)) << what;
    }
    for (int kind : kinds) EXPECT_GT(kind, 4) << "every move among the cases";
    EXPECT_EQ(atRest, 24) << "every resting ball's touch a touch on a ball at rest";
}

// A dive or dodge onto a ball at rest: the ball reads as still, so the shot leaves along
// the plugin's shot direction, rising by the lift and never into the floor, and keeps
// its speed: 0.4 s on it is still faster than 5,000 UU/s. (The ball lies near the
// centre, so that the shot's 2,200 UU in that time meet no wall.)
TEST(PinchInWorld, ADiveOntoABallAtRestLeavesRisingAndKeepsTheShot)
{
    Dice dice(31u);
    for (int i = 0; i < 24; ++i) {
        const float heading = dice.Between(-kPi, kPi);
        DodgeCase c = ClearPinch(dice, FloorBall(dice, false, heading, 0.0f), heading);
        c.ball.location.X = dice.Between(-800.0f, 800.0f);
        c.ball.location.Y = dice.Between(-800.0f, 800.0f);
        const std::string what = std::to_string(i) + ": " + c.Describe();
        Touch touch;
        Vector later;
        ASSERT_TRUE(PlayDodge({}, c, touch, 48, &later)) << what;
        EXPECT_EQ(Speed(touch.touch.ballBefore), 0.0f) << what;
        EXPECT_TRUE(touch.touch.changed) << what << AtTheTouch(touch);
        EXPECT_GE(touch.touch.ballAfter.Z, 0.0f) << what;
        EXPECT_GT(Speed(later), 5000.0f) << what;
    }
}

// A car driving along the floor into the ball, resting or rolling, and a car jumping up
// into it as it comes: the ball is low, but the car is not coming down onto it.
TEST(PinchInWorld, ACarDrivingOrJumpingIntoTheBallIsNeverBoosted)
{
    Dice dice(7031u);
    int rising = 0;
    for (int i = 0; i < 48; ++i) {
        const bool rolling = i % 2 == 1;
        const bool jumps = i % 4 >= 2;
        const float heading = dice.Between(-kPi, kPi);
        BallCase ball = FloorBall(dice, rolling, heading + kPi, 800.0f);  // rolling towards the car, give or take
        const float gap = dice.Between(200.0f, 900.0f);
        const float speed = dice.Between(0.0f, 1400.0f);
        const float offset = dice.Between(-60.0f, 60.0f);
        const bool boost = dice.Coin();
        const int jumpAhead = 2 + dice.Below(14);  // steps before it would reach the ball
        std::ostringstream what;
        what << i << ": a car " << (jumps ? "jumping" : "driving") << " into a ball " << (rolling ? "rolling" : "resting")
             << "; heading " << heading << ", gap " << gap << ", speed " << speed << ", offset " << offset
             << (boost ? ", boosting" : "") << ", jump " << jumpAhead << " steps ahead";

        Pitch pitch({});
        ASSERT_TRUE(pitch.Loaded());
        standin::Host& host = pitch.Host();
        const standin::ObjectAddress b = host.SetBall(ball.location, ball.velocity);
        ASSERT_TRUE(host.InWorld(b)) << what.str();
        for (int k = 0; k < world::kStepsPerSecond; ++k) host.Step();
        const Vector ballAt = host.Location(b);
        const Vector forward = Flat(heading, 1.0f);
        const Vector side = Flat(heading + 0.5f * kPi, 1.0f);
        Vector carAt = world::Add(ballAt, world::Add(world::Scale(forward, -(gap + kBoxFrontUu + world::kBallRadiusUu)),
                                                     world::Scale(side, offset)));
        carAt.Z = world::kCarRestHeightUu;
        const standin::ObjectAddress car =
            host.AddCar(carAt, world::Scale(forward, speed), Rotator{0, world::RotationUnitsOf(heading), 0});
        ASSERT_TRUE(host.InWorld(car)) << what.str();

        bool jumped = false;
        Touch touch;
        const bool met = pitch.PlayToTouch(car, 3 * world::kStepsPerSecond, [&](int) {
            world::CarInput input;
            input.throttle = 1.0f;
            input.boost = boost;
            // Steering towards the ball: a rolling one may roll off the car's line.
            const Vector to = world::Sub(host.Location(host.Ball()), host.Location(car));
            const world::Axes axes = world::AxesOf(host.Rotation(car));
            const float toward = axes.forward.X * to.Y - axes.forward.Y * to.X;
            input.steer = toward / (0.3f * Speed(to));
            if (jumps) {
                const float ahead = world::Dot(to, forward) - kBoxFrontUu - world::kBallRadiusUu;
                const float closing = world::Dot(world::Sub(host.Velocity(car), host.Velocity(host.Ball())), forward);
                jumped = jumped || ahead < closing * kDt * static_cast<float>(jumpAhead);
                input.jump = jumped;
            }
            return input;
        }, touch);
        ASSERT_TRUE(met) << what.str();
        EXPECT_LE(touch.ballLoc.Z, kHeightLimitUu) << what.str();
        if (jumps) {
            EXPECT_GT(touch.carVel.Z, 0.0f) << "rising: " << what.str();
            rising += touch.carVel.Z > 0.0f;
        } else {
            EXPECT_LT(std::fabs(touch.carVel.Z), 30.0f) << "on the floor: " << what.str();
        }
        EXPECT_FALSE(touch.touch.changed) << what.str();
        EXPECT_TRUE(SameVelocity(touch.touch.ballAfter, touch.touch.ballBefore)) << what.str();
    }
    EXPECT_EQ(rising, 24);
}

// A dodge or a dive from above onto a ball in flight above the plugin's height limit:
// never boosted. The same touch is boosted once the limit is raised over the ball, so
// the height is what turned it away.
TEST(PinchInWorld, ADiveOntoABallAboveTheHeightLimitIsNeverBoosted)
{
    Dice dice(150150u);
    for (int i = 0; i < 40; ++i) {
        const float heading = dice.Between(-kPi, kPi);
        BallCase ball;
        ball.inFlight = true;
        ball.location = {dice.Between(-2500.0f, 2500.0f), dice.Between(-3500.0f, 3500.0f),
                         dice.Between(kHeightLimitUu + 30.0f, 800.0f)};
        ball.velocity = world::Add(Flat(heading, dice.Between(0.0f, 600.0f)), Vector{0.0f, 0.0f, dice.Between(-300.0f, 0.0f)});
        const DodgeCase c = ClearPinch(dice, ball, heading);
        const std::string what = std::to_string(i) + ": " + c.Describe();

        Touch high;
        ASSERT_TRUE(PlayDodge({}, c, high)) << what;
        EXPECT_GT(high.ballLoc.Z, kHeightLimitUu) << what;
        EXPECT_FALSE(high.touch.changed) << what;

        Touch boosted;
        ASSERT_TRUE(PlayDodge({"sf_setheight 2000"}, c, boosted)) << what;
        EXPECT_TRUE(boosted.touch.changed) << "with the limit raised: " << what;
    }
}

// The flip's vertical damping (x 0.65 a step, from 0.15 s after the dodge while the car
// falls) acted in the step of the touch: the car met the ball falling a third slower
// than it was a step before, so the bodies a step before overstate the descent the
// plugin reads. Such a dive can pass the plugin's tests a step before and fail them at
// the touch, in the stand-in as in the game.
bool FlipDampedTheFallInTheTouchStep(const Touch& t)
{
    const float damped = world::kFlipDamping * t.carVelBefore.Z - kGravity * kDt;  // the damping before gravity
    return t.carVelBefore.Z < 0.0f && std::fabs(t.carVel.Z - damped) < 0.01f * std::fabs(damped);
}

// Every dive that passes the plugin's own tests on the bodies as they stood one step
// before its touch is boosted at the touch: onto a resting and onto a rolling ball,
// forty of each. The dives are picked from wider ranges than a clear pinch's (some
// miss the tests, and do not count); the ball rolls any way. Dives whose touch came in a
// step the flip's damping acted in are left out (above).
TEST(PinchInWorld, EveryDivePassingThePluginsTestsAStepBeforeItsTouchIsBoosted)
{
    Dice dice(47u);
    for (const bool rolling : {false, true}) {
        int passing = 0, tried = 0, damped = 0;
        while (passing < 40 && tried < 400) {
            ++tried;
            const float heading = dice.Between(-kPi, kPi);
            BallCase ball = FloorBall(dice, false, heading, 0.0f);
            if (rolling) ball.velocity = Flat(dice.Between(-kPi, kPi), dice.Between(100.0f, 1500.0f));
            DodgeCase c;
            c.ball = ball;
            c.move = Move::Dive;
            c.yaw = world::RotationUnitsOf(heading);
            c.along = dice.Between(-400.0f, 600.0f);
            c.descent = dice.Between(150.0f, 1000.0f);
            c.ahead = dice.Between(-60.0f, 60.0f);
            c.across = dice.Between(-40.0f, 40.0f);
            c.clearance = dice.Between(0.0f, 40.0f);
            c.steps = 2 + dice.Below(16);
            const std::string what = c.Describe();

            Touch touch;
            if (!PlayDodge({}, c, touch)) continue;
            if (!slamforge::BallLowEnough(touch.ballLocBefore, kHeightLimitUu)) continue;
            if (!slamforge::PinchContactPasses(touch.carLocBefore, touch.carVelBefore, touch.ballLocBefore,
                                               touch.ballVelBefore))
                continue;
            if (FlipDampedTheFallInTheTouchStep(touch)) {
                ++damped;
                continue;
            }
            ++passing;
            EXPECT_TRUE(touch.touch.changed) << what << AtTheTouch(touch);
        }
        EXPECT_EQ(passing, 40) << (rolling ? "rolling" : "resting") << ": " << tried << " dives tried, " << damped
                               << " left out for the flip's damping";
    }
}

} // namespace
} // namespace pinch_in_world
