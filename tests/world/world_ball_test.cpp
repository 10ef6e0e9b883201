// The ball's rules, each on its own, against figures worked out here by hand: its drag
// in flight, its resting height, its bounce off the arena whatever the arena's own
// restitution, and its caps.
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

} // namespace
