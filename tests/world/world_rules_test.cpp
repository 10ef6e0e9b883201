// The pure rules: rotations and the game's convention, placement checks, and a car
// that stands a while driving off.
#include <cstring>

#include <gtest/gtest.h>

#include "tests/vector_matchers.h"
#include "tests/world/world_scene.h"
#include "world/arena.h"
#include "world/rotation.h"
#include "world/vector_math.h"

namespace {

using namespace world;
using world_test::At;

// Computed axes are compared with the exact values 0 and ±1 only to within this, per component.
constexpr float kAxisTolerance = 1e-4f;

// A quarter turn is 16384 units, a quarter of the 65536 in one turn. Each case gives the forward,
// right and up axes expected after one quarter turn about a single axis.
TEST(WorldRotation, QuarterTurnsFollowTheGamesConvention)
{
    const struct {
        const char* what;
        Rotator rotation;
        Vector forward, right, up;
    } cases[] = {
        {"none", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"yaw: nose from +X to +Y", {0, 16384, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"pitch: nose up", {16384, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {"roll: right side down", {0, 0, 16384}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        const Axes axes = AxesOf(c.rotation);
        EXPECT_THAT(axes.forward, VectorNear(c.forward, kAxisTolerance)) << c.what;
        EXPECT_THAT(axes.right, VectorNear(c.right, kAxisTolerance)) << c.what;
        EXPECT_THAT(axes.up, VectorNear(c.up, kAxisTolerance)) << c.what;
    }
}

TEST(WorldRotation, RotatorsComeBackFromTheirAxes)
{
    // Pitch stays within ±16000, short of the quarter turn straight up or down. The strides are
    // uneven so the grid mixes values: 17 pitches × 24 yaws × 16 rolls, 6528 rotations, each
    // allowed one unit of rounding on the way back.
    for (std::int32_t pitch = -16000; pitch <= 16000; pitch += 1999)
        for (std::int32_t yaw = -32768; yaw < 32768; yaw += 2731)
            for (std::int32_t roll = -32768; roll < 32768; roll += 4099) {
                const Rotator back = RotatorOf(AxesOf(Rotator{pitch, yaw, roll}));
                EXPECT_NEAR(back.Pitch, pitch, 1);
                EXPECT_NEAR(back.Yaw, yaw, 1);
                EXPECT_NEAR(back.Roll, roll, 1);
            }
    // 40000 is past the half turn at 32768, so it comes back as 40000 − 65536 = −25536, the same
    // angle within one turn.
    EXPECT_EQ(RotationUnitsOf(RadiansOf(40000)), 40000 - 65536) << "wrapped into one turn";
}

// Each state is checked both as a ball and as a car. The results differ only where the car's box
// sits somewhere other than the ball's sphere around the origin.
TEST(WorldPlacement, RefusesNonFiniteNumbersAndBodiesInWalls)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        BodyState state;
        Placement ball, car;
    } cases[] = {
        {"resting on the floor", At({0, 0, kBallRestHeightUu}), Placement::Ok, Placement::Ok},
        {"NaN location", At({nan, 0, 300}), Placement::NotFinite, Placement::NotFinite},
        {"infinite velocity", At({0, 0, 300}, {0, inf, 0}), Placement::NotFinite, Placement::NotFinite},
        {"below the floor", At({0, 0, -50}), Placement::OutsideArena, Placement::OutsideArena},
        {"low: the car's box is above its origin", At({0, 0, 10}), Placement::InsideWall, Placement::Ok},
        {"into a side wall", At({kArenaHalfWidthUu - 30, 0, 500}), Placement::InsideWall, Placement::InsideWall},
        {"in a goal", At({0, kArenaHalfLengthUu + 400, 200}), Placement::Ok, Placement::Ok},
        {"into a goal post", At({kGoalHalfWidthUu - 30, kArenaHalfLengthUu + 20, 200}), Placement::InsideWall, Placement::InsideWall},
        {"past the walls", At({9000, 0, 500}), Placement::OutsideArena, Placement::OutsideArena},
        {"beyond a corner wall", At({4000, 4100, 500}), Placement::OutsideArena, Placement::OutsideArena},
        {"into a corner wall", At({-3950, 4050, 500}), Placement::InsideWall, Placement::InsideWall},
        {"clear of a corner wall", At({-3850, -4000, 500}), Placement::Ok, Placement::Ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckBallPlacement(c.state), c.ball) << c.what;
        EXPECT_EQ(CheckCarPlacement(c.state), c.car) << c.what;
    }
    // On its side: the box's half width (43.35) below the origin's height.
    BodyState tilted = At({0, 0, 40}, {}, Rotator{0, 0, 16384});
    // Rolled a quarter turn, the box's side faces down, so at height 40 part of it is under the
    // floor.
    EXPECT_EQ(CheckCarPlacement(tilted), Placement::InsideWall);
    tilted.location.Z = 43;
    EXPECT_EQ(CheckCarPlacement(tilted), Placement::Ok);
    // Upside down: the box hangs below the origin.
    EXPECT_EQ(CheckCarPlacement(At({0, 0, 30}, {}, Rotator{0, 0, -32768})), Placement::InsideWall);
    // Upside down, the limit lies between heights 30 and 41.
    EXPECT_EQ(CheckCarPlacement(At({0, 0, 41}, {}, Rotator{0, 0, -32768})), Placement::Ok);

    // Placing in a world runs the same checks. A refused state leaves the world as it was: no
    // ball, no car, and AddCar returns kNoCar.
    World w;
    EXPECT_EQ(w.PlaceBall(At({nan, 0, 300})), Placement::NotFinite);
    EXPECT_FALSE(w.HasBall());
    EXPECT_EQ(w.AddCar(At({0, 0, -5})), kNoCar);
    EXPECT_TRUE(w.Cars().empty());
}

// A car that has stood on the floor a while drives off when the throttle comes (the
// floor's contacts leave it creeping backwards by millionths of a UU/s, which once read
// as rolling back and braked it for ever).
TEST(WorldController, ACarStandingAWhileDrivesOff)
{
    World w;
    // Yaw 16384 faces the car along +Y, which is why the checks below read velocity.Y.
    const CarId car = w.AddCar(world_test::CarOnFloor(0.0f, 0.0f, 16384));
    // A second standing lets the floor contacts settle into the creeping state described above
    // before any input.
    for (int i = 0; i < kStepsPerSecond; ++i) w.Step();
    CarInput input;
    input.throttle = 1.0f;
    w.SetCarInput(car, input);
    for (int i = 0; i < kStepsPerSecond / 2; ++i) w.Step();
    EXPECT_GT(w.Car(car).velocity.Y, 600.0f);
    // Full reverse while moving forward must first brake, then drive backwards past 300 UU/s
    // within a second.
    input.throttle = -1.0f;
    w.SetCarInput(car, input);
    for (int i = 0; i < kStepsPerSecond; ++i) w.Step();
    EXPECT_LT(w.Car(car).velocity.Y, -300.0f) << "braked, then reversing";
}

} // namespace
