// The ball's rules, each on its own, against figures worked out here by hand: its drag
// in flight, its resting height, its bounce off the arena whatever the arena's own
// restitution, its caps, and its coming to rest.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/vector_matchers.h"
#include "tests/world/world_scene.h"
#include "world/arena.h"

namespace {

using namespace world;
using world_test::At;
using world_test::kDt;
using world_test::Speed;


TEST(WorldBall, DragTakesThreePercentOfItsVelocityEachSecondInFlight)
{
    const Vector start{1200.0f, -900.0f, 600.0f};
    World w;
    w.PlaceBall(At({0.0f, 0.0f, 600.0f}, start));
    // By hand: each step gravity's share, then the velocity times 0.97^(1/120).
    const double keep = std::pow(0.97, kDt);
    double vz = start.Z, z = 600.0;
    int step = 0;
    for (int until : {1, 60, 120, 240}) {
        for (; step < until; ++step) {
            w.Step();
            vz = (vz - 650.0 * kDt) * keep;
            z += vz * kDt;
        }
        const double kept = std::pow(0.97, step * kDt);
        const BodyState b = w.Ball();
        EXPECT_NEAR(b.velocity.X, start.X * kept, 1e-4 * start.X) << "step " << step;
        EXPECT_NEAR(b.velocity.Y, start.Y * kept, 1e-4 * -start.Y) << "step " << step;
        EXPECT_NEAR(b.velocity.Z, vz, 1e-3) << "step " << step;
        EXPECT_NEAR(b.location.Z, z, 1e-2) << "step " << step;
    }
    EXPECT_NEAR(w.Ball().velocity.X, 1200.0f * 0.97f * 0.97f, 0.1f) << "two seconds: 0.97 squared";
}

TEST(WorldBall, RestsAtTheGamesHeightOnTheFloor)
{
    World w;
    w.PlaceBall(At({500.0f, -300.0f, 400.0f}));
    for (int i = 0; i < 6 * kStepsPerSecond; ++i) w.Step();
    EXPECT_NEAR(w.Ball().location.Z, kBallRestHeightUu, 0.02f);
    EXPECT_NEAR(w.Ball().velocity.Z, 0.0f, 0.01f);
}

// The ball thrown at a surface along its normal: the speed it meets it with and the
// speed it leaves with, both along the normal.
struct Bounce {
    float in, out;
};
Bounce BounceOff(Vector start, Vector velocity, Vector normal)
{
    World w;
    w.PlaceBall(At(start, velocity));
    float before = Dot(velocity, normal);
    for (int i = 0; i < 600; ++i) {
        const float approaching = Dot(w.Ball().velocity, normal);
        w.Step();
        const float leaving = Dot(w.Ball().velocity, normal);
        if (approaching < 0.0f && leaving > 0.0f) return {-approaching, leaving};
        before = approaching;
    }
    return {before, 0.0f};
}

TEST(WorldBall, BouncesWithItsOwnRestitutionOffFloorWallsAndCorners)
{
    const struct {
        const char* what;
        Vector start, velocity, normal;
    } cases[] = {
        {"dropped from 400", {0.0f, 0.0f, 400.0f}, {}, {0.0f, 0.0f, 1.0f}},
        {"dropped from 1900", {0.0f, 0.0f, 1900.0f}, {}, {0.0f, 0.0f, 1.0f}},
        {"into the side wall", {3000.0f, 0.0f, 1000.0f}, {1500.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {"into the ceiling", {0.0f, 0.0f, 1500.0f}, {0.0f, 0.0f, 2500.0f}, {0.0f, 0.0f, -1.0f}},
        {"into a corner wall", {3000.0f, 4000.0f, 1000.0f}, {800.0f, 800.0f, 0.0f}, {-0.70710678f, -0.70710678f, 0.0f}},
    };
    for (const auto& c : cases) {
        const Bounce b = BounceOff(c.start, c.velocity, c.normal);
        ASSERT_GT(b.in, 300.0f) << c.what;
        // 0.6, not the 0.18 of the ball's 0.6 times the arena's 0.3.
        EXPECT_NEAR(b.out / b.in, kBallRestitution, 0.01f) << c.what;
    }
}

TEST(WorldBall, SpeedAndSpinAreCapped)
{
    World w;
    BodyState state = At({0.0f, 0.0f, 1000.0f}, {0.0f, 9000.0f, 0.0f});
    state.angularVelocity = {0.0f, 10.0f, 0.0f};
    ASSERT_EQ(w.PlaceBall(state), Placement::Ok);
    EXPECT_NEAR(Speed(w.Ball().velocity), kMaxBallSpeedUps, 0.01f);
    EXPECT_NEAR(Speed(w.Ball().angularVelocity), kMaxBallSpinRadps, 1e-5f);
    w.SetBallVelocity({7000.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Speed(w.Ball().velocity), kMaxBallSpeedUps, 0.01f);
    // A fast ball skidding on the floor takes spin from it, up to the cap.
    World skid;
    skid.PlaceBall(At({0.0f, -4800.0f, kBallRestHeightUu}, {0.0f, 5000.0f, 0.0f}));
    float fastest = 0.0f;
    // Friction spins it up at 2.5 * 0.35 * 650 / 93.15 = 6.1 rad/s² (a solid sphere).
    for (int i = 0; i < 150; ++i) {
        skid.Step();
        fastest = std::fmax(fastest, Speed(skid.Ball().angularVelocity));
    }
    EXPECT_NEAR(fastest, kMaxBallSpinRadps, 1e-5f);
    // No angular drag: a spinning ball in flight keeps its spin.
    World spin;
    BodyState spinning = At({0.0f, 0.0f, 1000.0f});
    spinning.angularVelocity = {1.0f, -2.0f, 3.0f};
    spin.PlaceBall(spinning);
    for (int i = 0; i < kStepsPerSecond; ++i) spin.Step();
    EXPECT_THAT(spin.Ball().angularVelocity, VectorNear(spinning.angularVelocity, 1e-5f));
}

// A ball on the floor rolling at `speed` along X (its spin the rolling one, so that the
// floor's friction leaves it alone), or spinning in place about Z at `spinZ`.
BodyState Rolling(float speed, float spinZ = 0.0f)
{
    BodyState b = At({0.0f, -3000.0f, kBallRestHeightUu}, {speed, 0.0f, 0.0f});
    b.angularVelocity = {0.0f, speed / kBallRestHeightUu, spinZ};
    return b;
}

struct Rest {
    int slowFrom = 0;  // the first step of the last run of steps that left it slow (40 UU/s, 10 RPM)
    int at = 0;        // the step it came to rest at; 0: not within the steps
};
Rest PlayUntilRest(World& w, int steps)
{
    Rest rest;
    for (int step = 1; step <= steps; ++step) {
        w.Step();
        if (w.BallAtRest()) {
            rest.at = step;
            return rest;
        }
        const BodyState b = w.Ball();
        const bool slow = Speed(b.velocity) < 40.0f && Speed(b.angularVelocity) < 1.0471976f;
        if (!slow) rest.slowFrom = 0;
        else if (rest.slowFrom == 0) rest.slowFrom = step;
    }
    return rest;
}

TEST(WorldBall, ComesToRestAfterTwoAndAHalfSecondsSlowAndNotBefore)
{
    // Slower than 40 UU/s and 10 RPM (1.047 rad/s) for 2.5 s, 300 steps: a ball slow
    // from its placing rests at the step 300, a faster one 300 steps after it last
    // became slow, one spinning at 10 RPM or more never.
    const struct {
        const char* what;
        BodyState ball;
        int restStep;  // -1: 299 steps after it became slow; 0: never within 12 s
    } cases[] = {
        {"rolling at 30", Rolling(30.0f), 300},
        {"rolling at 39.9", Rolling(39.9f), 300},
        {"spinning in place at 0.9 rad/s", Rolling(0.0f, 0.9f), 300},
        {"rolling at 45, slowed by drag", Rolling(45.0f), -1},
        {"spinning in place at 1.2 rad/s", Rolling(0.0f, 1.2f), 0},
    };
    for (const auto& c : cases) {
        World w;
        ASSERT_EQ(w.PlaceBall(c.ball), Placement::Ok) << c.what;
        ASSERT_FALSE(w.BallAtRest()) << c.what << ": moving when placed";
        const Rest rest = PlayUntilRest(w, 12 * kStepsPerSecond);
        if (c.restStep == 0) {
            EXPECT_EQ(rest.at, 0) << c.what;
            continue;
        }
        EXPECT_EQ(rest.at, c.restStep > 0 ? c.restStep : rest.slowFrom + 299) << c.what;
        if (c.restStep < 0) EXPECT_GT(rest.slowFrom, kStepsPerSecond) << c.what << ": slowed by drag first";
        const BodyState b = w.Ball();
        EXPECT_EQ(Speed(b.velocity), 0.0f) << c.what << ": exactly still";
        EXPECT_EQ(Speed(b.angularVelocity), 0.0f) << c.what;
    }
    // Dropped, it bounces, rolls out and rests on the floor.
    World dropped;
    dropped.PlaceBall(At({0.0f, 0.0f, 600.0f}));
    EXPECT_GT(PlayUntilRest(dropped, 10 * kStepsPerSecond).at, 300);
    EXPECT_NEAR(dropped.Ball().location.Z, kBallRestHeightUu, 0.02f);
}

TEST(WorldBall, AtRestItStaysExactlyStillWithoutGravityUntilMoved)
{
    World w;
    ASSERT_EQ(w.PlaceBall(world_test::BallOnFloor(1200.0f, -800.0f)), Placement::Ok);
    EXPECT_TRUE(w.BallAtRest()) << "laid down still on the floor: at rest at once";
    const BodyState placed = w.Ball();
    for (int i = 0; i < 5 * kStepsPerSecond; ++i) w.Step();
    const BodyState later = w.Ball();
    EXPECT_TRUE(w.BallAtRest());
    EXPECT_EQ(later.location.X, placed.location.X);
    EXPECT_EQ(later.location.Y, placed.location.Y);
    EXPECT_EQ(later.location.Z, placed.location.Z);
    EXPECT_EQ(Speed(later.velocity), 0.0f);
    // Its velocity set, it wakes and falls under gravity again.
    ASSERT_TRUE(w.SetBallVelocity({300.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(w.BallAtRest());
    w.Step();
    EXPECT_GT(w.Ball().location.X, placed.location.X);

    // Laid down still but in the air, or moving, or spinning, a ball is not at rest.
    const struct {
        const char* what;
        BodyState ball;
    } awake[] = {
        {"in the air", At({0.0f, 0.0f, 150.0f})},
        {"a hair above the floor", At({0.0f, 0.0f, kBallRestHeightUu + 0.1f})},
        {"rolling", Rolling(10.0f)},
        {"spinning", Rolling(0.0f, 0.1f)},
    };
    for (const auto& c : awake) {
        World a;
        a.PlaceBall(c.ball);
        EXPECT_FALSE(a.BallAtRest()) << c.what;
    }
    World air;
    air.PlaceBall(At({0.0f, 0.0f, 150.0f}));
    air.Step();
    EXPECT_NEAR(air.Ball().velocity.Z, -kGravityUps2 * kStepSeconds, 0.01f) << "in the air it falls";
}

} // namespace
