// The arena holds: a ball at top speed into any wall comes back, a ball into a goal
// stays within the goal box, a ball placed on the floor with speed rolls.
#include <gtest/gtest.h>

#include "tests/vector_matchers.h"
#include "tests/world/world_scene.h"
#include "world/arena.h"
#include "world/vector_math.h"

namespace {

using namespace world;
using world_test::At;
using world_test::Speed;

struct Wall {
    const char* name;
    Vector aim;     // a point on the wall
    Vector normal;  // into the room
};

const Wall kWalls[] = {
    {"floor", {300.0f, -400.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {"ceiling", {-300.0f, 400.0f, kArenaHeightUu}, {0.0f, 0.0f, -1.0f}},
    {"side +X", {kArenaHalfWidthUu, 500.0f, 900.0f}, {-1.0f, 0.0f, 0.0f}},
    {"side -X", {-kArenaHalfWidthUu, -500.0f, 900.0f}, {1.0f, 0.0f, 0.0f}},
    {"back +Y beside the goal", {2500.0f, kArenaHalfLengthUu, 900.0f}, {0.0f, -1.0f, 0.0f}},
    {"back -Y beside the goal", {-2500.0f, -kArenaHalfLengthUu, 900.0f}, {0.0f, 1.0f, 0.0f}},
    {"back +Y above the goal", {0.0f, kArenaHalfLengthUu, 1250.0f}, {0.0f, -1.0f, 0.0f}},
    {"corner +X +Y", {3500.0f, kCornerReachUu - 3500.0f, 700.0f}, {-0.70710678f, -0.70710678f, 0.0f}},
    {"corner -X -Y", {-3300.0f, -(kCornerReachUu - 3300.0f), 800.0f}, {0.70710678f, 0.70710678f, 0.0f}},
    {"corner -X +Y", {-3600.0f, kCornerReachUu - 3600.0f, 1200.0f}, {0.70710678f, -0.70710678f, 0.0f}},
};

// Two unit vectors across the normal.
void Across(Vector n, Vector* a, Vector* b)
{
    *a = std::fabs(n.Z) > 0.5f ? Vector{1.0f, 0.0f, 0.0f} : Vector{0.0f, 0.0f, 1.0f};
    *b = Cross(n, *a);
}

TEST(WorldArena, ABallAtTopSpeedIntoAnyWallComesBackAtManyAngles)
{
    for (const Wall& wall : kWalls) {
        Vector a, b;
        Across(wall.normal, &a, &b);
        for (float incidence : {0.0f, 0.3f, 0.6f, 0.9f, 1.2f}) {
            for (float heading : {0.0f, 1.6f, 3.1f, 4.7f}) {
                // Travelling into the wall at `incidence` from its normal.
                const Vector along = Add(Scale(a, std::cos(heading)), Scale(b, std::sin(heading)));
                const Vector direction = Add(Scale(wall.normal, -std::cos(incidence)), Scale(along, std::sin(incidence)));
                const Vector start = Sub(Add(wall.aim, Scale(wall.normal, kBallRestHeightUu)), Scale(direction, 600.0f));
                World w;
                ASSERT_EQ(w.PlaceBall(At(start, Scale(direction, kMaxBallSpeedUps))), Placement::Ok)
                    << wall.name << " " << incidence << " " << heading;
                float deepest = 1e9f;  // the centre's least distance from the wall plane
                for (int i = 0; i < 30; ++i) {
                    w.Step();
                    deepest = std::fmin(deepest, Dot(Sub(w.Ball().location, wall.aim), wall.normal));
                }
                const std::string what = std::string(wall.name) + " incidence " + std::to_string(incidence) +
                                         " heading " + std::to_string(heading);
                // Without continuous collision a ball may end one step inside the wall by
                // up to that step's travel, never more: the contact then pushes it back.
                EXPECT_GT(deepest, kBallRestHeightUu - kMaxBallSpeedUps * kStepSeconds) << what;
                EXPECT_GT(Dot(w.Ball().velocity, wall.normal), 1000.0f) << what << ": coming back";
                EXPECT_TRUE(InsideArena(w.Ball().location)) << what;
            }
        }
    }
}

TEST(WorldArena, ABallIntoTheGoalGoesInAndStaysWithinTheGoalBox)
{
    for (float side : {1.0f, -1.0f}) {
        for (Vector velocity : {Vector{0.0f, 4000.0f, 0.0f}, Vector{1500.0f, 3000.0f, 300.0f}, Vector{-1200.0f, 5000.0f, -200.0f}}) {
            World w;
            velocity.Y *= side;
            w.PlaceBall(At({0.0f, side * 4300.0f, 250.0f}, velocity));
            bool wentIn = false;
            // As at any wall, a ball may end a step inside by up to that step's travel.
            const float stepTravel = Speed(velocity) * kStepSeconds;
            for (int i = 0; i < 360; ++i) {
                w.Step();
                const Vector p = w.Ball().location;
                if (std::fabs(p.Y) <= kArenaHalfLengthUu + kBallRadiusUu) continue;
                wentIn = true;
                EXPECT_LE(std::fabs(p.X), kGoalHalfWidthUu - kBallRadiusUu + stepTravel);
                EXPECT_LE(p.Z, kGoalHeightUu - kBallRadiusUu + stepTravel);
                EXPECT_LE(std::fabs(p.Y), kArenaHalfLengthUu + kGoalDepthUu - kBallRadiusUu + stepTravel);
            }
            EXPECT_TRUE(wentIn) << velocity.X << " " << velocity.Y;
        }
    }
}

TEST(WorldArena, ABallOnTheFloorRollsAndSlows)
{
    World w;
    w.PlaceBall(At({0.0f, 0.0f, kBallRestHeightUu}, {500.0f, 0.0f, 0.0f}));
    // Sliding at first: friction brings the spin up to rolling within about
    // 2v / (7 * friction * gravity) = 1.3 s.
    for (int i = 0; i < 2 * kStepsPerSecond; ++i) w.Step();
    const BodyState rolling = w.Ball();
    // Rolling on the arena, which it meets kBallRestHeightUu below its centre: the surface
    // speed of its spin matches its speed (spin about +Y carries a ball rolling towards +X).
    // (Within a few percent: the drag slows the ball, not its spin.)
    EXPECT_NEAR(rolling.angularVelocity.Y * kBallRestHeightUu, rolling.velocity.X, 0.03f * rolling.velocity.X);
    EXPECT_NEAR(rolling.location.Z, kBallRestHeightUu, 0.05f);
    EXPECT_LT(rolling.velocity.X, 500.0f * 5.0f / 7.0f) << "a sliding ball's speed goes into its spin";
    for (int i = 0; i < kStepsPerSecond; ++i) w.Step();
    // Then only the drag slows it, a few percent a second.
    EXPECT_LT(w.Ball().velocity.X, rolling.velocity.X);
    EXPECT_GT(w.Ball().velocity.X, 0.95f * rolling.velocity.X);
}

TEST(WorldArena, ABallDroppedOnTheFloorBouncesWithItsRestitution)
{
    World w;
    w.PlaceBall(At({0.0f, 0.0f, 1000.0f}));
    float before = 0.0f;
    for (int i = 0; i < 300; ++i) {
        const float vz = w.Ball().velocity.Z;
        w.Step();
        if (vz < 0.0f && w.Ball().velocity.Z > 0.0f) {
            before = vz;
            break;
        }
    }
    ASSERT_LT(before, -900.0f);
    EXPECT_NEAR(w.Ball().velocity.Z / -before, kBallRestitution, 0.01f);
}

} // namespace

namespace {

using namespace world;

TEST(WorldArena, RaysMeetTheArenasFacesAndCornerWalls)
{
    const float r = 0.70710678f;
    const struct {
        const char* what;
        Vector from, direction;
        float reach;
        bool hits;
        float distance;
        Vector normal;
    } cases[] = {
        {"down to the floor", {100, 200, 37.5f}, {0, 0, -1}, 100, true, 37.5f, {0, 0, 1}},
        {"the floor out of reach", {100, 200, 37.5f}, {0, 0, -1}, 30, false, 0, {}},
        {"up to the ceiling", {0, 0, 1000}, {0, 0, 1}, 2000, true, kArenaHeightUu - 1000, {0, 0, -1}},
        {"to a side wall", {4000, 0, 500}, {1, 0, 0}, 200, true, 96, {-1, 0, 0}},
        {"to a back wall beside the goal", {2000, -5000, 300}, {0, -1, 0}, 200, true, 120, {0, 1, 0}},
        {"through the goal's mouth to its back", {0, 5000, 300}, {0, 1, 0}, 2000, true, 120 + kGoalDepthUu, {0, -1, 0}},
        {"to the goal's roof", {0, 5500, 300}, {0, 0, 1}, 1000, true, kGoalHeightUu - 300, {0, 0, -1}},
        {"to a corner wall, square on", {3950, 4050, 500}, {r, r, 0}, 500, true, 64 * r, {-r, -r, 0}},
        {"along the floor, meeting nothing near", {0, 0, 50}, {1, 0, 0}, 1000, false, 0, {}},
    };
    for (const auto& c : cases) {
        float distance = -1.0f;
        Vector normal{};
        EXPECT_EQ(RayHitsArena(c.from, c.direction, c.reach, &distance, &normal), c.hits) << c.what;
        if (!c.hits) continue;
        EXPECT_NEAR(distance, c.distance, 1e-2f) << c.what;
        EXPECT_THAT(normal, VectorNear(c.normal, 1e-5f)) << c.what;
    }
}

TEST(WorldArena, ACarDrivenIntoACornerWallStaysInTheArena)
{
    World w;
    // Boosting square into the +X +Y corner wall.
    const CarId car = w.AddCar(world_test::CarOnFloor(2000.0f, 3000.0f, 8192));
    CarInput input;
    input.throttle = 1.0f;
    input.boost = true;
    w.SetCarInput(car, input);
    for (int i = 0; i < 3 * kStepsPerSecond; ++i) {
        w.Step();
        const Vector p = w.Car(car).location;
        ASSERT_LE(p.X + p.Y, kCornerReachUu) << "step " << i;
        ASSERT_TRUE(InsideArena(p)) << "step " << i;
    }
    EXPECT_GT(w.Car(car).location.X + w.Car(car).location.Y, kCornerReachUu - 200.0f) << "it got there";
}

} // namespace
