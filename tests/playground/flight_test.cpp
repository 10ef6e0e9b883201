// The trail: the ball's coming flight, played forward in a copy of the world.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "playground/flight.h"
#include "world/arena.h"
#include "world/world.h"

namespace {

// The trail is the ball's flight in a copy of the world: a shot at the side wall comes
// back off it and ends where it first lands; the world itself is left as it was.
TEST(Preview, FlightBouncesOffTheWallAndEndsWhereTheBallLands)
{
    world::World w;
    world::BodyState shot;
    shot.location = Vector{3000.0f, 0.0f, world::kBallRestHeightUu};
    shot.velocity = Vector{3000.0f, 0.0f, 650.0f};
    ASSERT_EQ(w.PlaceBall(shot), world::Placement::Ok);
    const std::vector<Vector> flight = playground::PreviewFlight(w);
    ASSERT_GT(flight.size(), 2u);
    EXPECT_EQ(flight.front().X, shot.location.X);
    float farthest = 0.0f, top = 0.0f;
    for (const Vector& p : flight) {
        farthest = std::max(farthest, p.X);
        top = std::max(top, p.Z);
    }
    EXPECT_LE(farthest, world::kArenaHalfWidthUu - world::kBallRestHeightUu + 30.0f);  // sunk in for a step at most
    EXPECT_GT(farthest, world::kArenaHalfWidthUu - world::kBallRestHeightUu - 5.0f) << "it reached the wall";
    EXPECT_LT(flight.back().X, farthest - 1000.0f) << "it came back off the wall";
    EXPECT_NEAR(flight.back().Z, world::kBallRestHeightUu, 1.0f);
    EXPECT_GT(top, world::kBallRestHeightUu + 200.0f);
    EXPECT_EQ(w.StepCount(), 0);
    EXPECT_EQ(w.Ball().location.X, shot.location.X);

    // A ball that stays on the floor shows where a short while takes it.
    shot.location = Vector{0.0f, 0.0f, world::kBallRestHeightUu};
    shot.velocity = Vector{0.0f, 500.0f, 0.0f};
    w.PlaceBall(shot);
    EXPECT_EQ(playground::PreviewFlight(w).size(),
              static_cast<std::size_t>(playground::kRollingPreviewSeconds * world::kStepsPerSecond) + 1);
    EXPECT_TRUE(playground::PreviewFlight(world::World()).empty());
}

} // namespace
