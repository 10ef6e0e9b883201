#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "boost/pinch_math.h"
#include "tests/worked_pinch.h"
#include "tests/vector_matchers.h"
#include "tests/test_numbers.h"

namespace {

using slamforge::ComputePinchShot;


// The worked example with the default settings.
using namespace worked_pinch;
const float kSpeedKph = 200.0f, kLiftUps = 160.0f, kBlend = 0.85f;
const float kSpeedUps = 5555.5557f;

float Length(const Vector& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

bool Finite(const Vector& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

// Same direction and the same speed, to a hundredth of a UU/s.
constexpr float kSameShotUps = 0.01f;

TEST(PinchShotTest, WorkedExamples)
{
    const Vector still = ComputePinchShot(kCarLoc, kBallLoc, kAtRest, kSpeedKph, kLiftUps, kBlend);
    EXPECT_EQ(still.X, 0.0f);
    EXPECT_NEAR(still.Y, 5553.98f, 0.005f);
    EXPECT_NEAR(still.Z, 132.50f, 0.005f);

    const Vector rolling = ComputePinchShot(kCarLoc, kBallLoc, kRolling, kSpeedKph, kLiftUps, kBlend);
    EXPECT_THAT(rolling, VectorNear(Vector{961.07f, 5471.69f, 34.43f}, 0.005f));
}

TEST(PinchShotTest, SpeedConversion)
{
    EXPECT_EQ(slamforge::ShotSpeedUps(200.0f), kSpeedUps);
    EXPECT_EQ(slamforge::ShotSpeedUps(216.0f), 6000.0f);
    EXPECT_EQ(slamforge::ShotSpeedUps(0.0f), 0.0f);
}

struct LiftCase {
    float liftUps, ballHeight, distance;
    float expected;  // UU/s
};

TEST(PinchShotTest, LiftFadesWithHeightAndDistance)
{
    const LiftCase cases[] = {
        {160.0f, 93.0f, 148.219f, 132.50f},  // the worked example
        {160.0f, 93.0f, 93.0f, 152.56f},     // height factor 0.9535, full weight at contact
        {160.0f, 93.0f, 303.0f, 76.28f},     // half weight at the end of the band
        {160.0f, 93.0f, 1000.0f, 76.28f},    // and never less
        {160.0f, 93.0f, 0.0f, 118.78f},      // 93 short of contact weighs as 93 beyond
        {160.0f, 93.0f, 186.0f, 118.78f},
        {160.0f, 0.0f, 93.0f, 160.0f},
        {160.0f, -50.0f, 93.0f, 160.0f},     // below the ground: still the full lift
        {160.0f, 1000.0f, 93.0f, 80.0f},
        {160.0f, 2000.0f, 93.0f, 0.0f},
        {160.0f, 5000.0f, 93.0f, 0.0f},
        {-160.0f, 0.0f, 93.0f, -160.0f},
    };
    for (const LiftCase& c : cases) {
        EXPECT_NEAR(slamforge::ShotLiftUps(c.liftUps, c.ballHeight, c.distance), c.expected, 0.01f)
            << "lift " << c.liftUps << " height " << c.ballHeight << " distance " << c.distance;
    }
}

struct ExtremeLiftCase {
    float liftUps;
    float expectedZ;  // UU/s, for the ball at rest
};

// Any lift the console accepts keeps the shot finite and at full speed; the vertical
// part stops at nine tenths of the speed.
TEST(PinchShotTest, AnyLiftGivesAFiniteShotAtFullSpeed)
{
    const float limit = 0.9f * kSpeedUps;
    const ExtremeLiftCase cases[] = {
        {0.0f, 0.0f}, {-100.0f, -82.81f}, {1e30f, limit}, {-1e30f, -limit},
        {kNaN, limit}, {kInf, limit},     {-kInf, -limit},
    };
    for (const ExtremeLiftCase& c : cases) {
        const Vector still = ComputePinchShot(kCarLoc, kBallLoc, kAtRest, kSpeedKph, c.liftUps, kBlend);
        ASSERT_TRUE(Finite(still)) << "lift " << c.liftUps;
        EXPECT_NEAR(still.Z, c.expectedZ, 0.05f) << "lift " << c.liftUps;
        EXPECT_NEAR(Length(still), kSpeedUps, 0.01f) << "lift " << c.liftUps;
        EXPECT_EQ(still.X, 0.0f) << "lift " << c.liftUps;
        EXPECT_GT(still.Y, 0.0f) << "lift " << c.liftUps;

        for (float blend : {0.0f, 0.5f, 1.0f}) {
            const Vector rolling = ComputePinchShot(kCarLoc, kBallLoc, kRolling, kSpeedKph, c.liftUps, blend);
            ASSERT_TRUE(Finite(rolling)) << "lift " << c.liftUps << " blend " << blend;
            EXPECT_NEAR(Length(rolling), kSpeedUps, 0.01f) << "lift " << c.liftUps << " blend " << blend;
        }
    }

    // At the vertical limit the ground share is sqrt(1 - 0.81) of the speed: ~64.16 degrees up.
    const Vector steep = ComputePinchShot(kCarLoc, kBallLoc, kAtRest, kSpeedKph, 1e30f, kBlend);
    EXPECT_NEAR(std::hypot(steep.X, steep.Y) / kSpeedUps, 0.4359f, 0.0001f);
}

struct BlendCase {
    float blend;
    bool followsShot;  // the rolling ball leaves along the shot, else along its own travel
};

TEST(PinchShotTest, BlendSteersBetweenTheBallsTravelAndTheShot)
{
    const Vector shot = ComputePinchShot(kCarLoc, kBallLoc, kAtRest, kSpeedKph, kLiftUps, 1.0f);
    const float rollingSpeed = Length(kRolling);
    const Vector ownTravel{kRolling.X / rollingSpeed * kSpeedUps, kRolling.Y / rollingSpeed * kSpeedUps,
                           kRolling.Z / rollingSpeed * kSpeedUps};

    // Out-of-range blends count as their nearest end; not-a-number as 1.
    const BlendCase cases[] = {
        {0.0f, false}, {-3.0f, false}, {1.0f, true}, {7.0f, true}, {kNaN, true},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.blend);
        EXPECT_THAT(ComputePinchShot(kCarLoc, kBallLoc, kRolling, kSpeedKph, kLiftUps, c.blend),
                    VectorNear(c.followsShot ? shot : ownTravel, kSameShotUps));
        // A ball at rest has no travel of its own: every blend gives the shot.
        EXPECT_THAT(ComputePinchShot(kCarLoc, kBallLoc, kAtRest, kSpeedKph, kLiftUps, c.blend),
                    VectorNear(shot, kSameShotUps));
    }
    for (float blend : {0.3f, 0.5f, 0.85f}) {
        SCOPED_TRACE(blend);
        EXPECT_THAT(ComputePinchShot(kCarLoc, kBallLoc, kAtRest, kSpeedKph, kLiftUps, blend),
                    VectorNear(shot, kSameShotUps));
        // Slower than the rest speed counts as at rest.
        EXPECT_THAT(ComputePinchShot(kCarLoc, kBallLoc, {5e-5f, 0.0f, 0.0f}, kSpeedKph, kLiftUps, blend),
                    VectorNear(shot, kSameShotUps));
    }
}

// With the car (almost) straight above or below the ball there is no line along the
// ground; the shot then leads along world +X, whichever side the car leans to.
TEST(PinchShotTest, CarAboveOrBelowTheBallShootsAlongWorldX)
{
    const Vector carLocs[] = {
        {0.0f, 0.0f, 300.0f},
        {-0.001f, 0.0f, 300.0f},
        {0.0f, 0.001f, 300.0f},
        {0.0f, 0.0f, -100.0f},
    };
    for (const Vector& carLoc : carLocs) {
        SCOPED_TRACE(::testing::Message() << carLoc.X << ", " << carLoc.Y << ", " << carLoc.Z);
        const Vector shot = ComputePinchShot(carLoc, kBallLoc, kAtRest, kSpeedKph, 0.0f, kBlend);
        EXPECT_NEAR(shot.X, kSpeedUps, 0.01f);
        EXPECT_EQ(shot.Y, 0.0f);
        EXPECT_EQ(shot.Z, 0.0f);
    }
    // Just past the fallback the line to the ball leads again.
    const Vector leaning = ComputePinchShot({-0.1f, 0.0f, 300.0f}, kBallLoc, kAtRest, kSpeedKph, 0.0f, kBlend);
    EXPECT_NEAR(leaning.X, kSpeedUps, 0.01f);
    const Vector leaningBack = ComputePinchShot({0.1f, 0.0f, 300.0f}, kBallLoc, kAtRest, kSpeedKph, 0.0f, kBlend);
    EXPECT_NEAR(leaningBack.X, -kSpeedUps, 0.01f);
}

TEST(PinchShotTest, ZeroTargetSpeedStopsTheBall)
{
    for (const Vector& ballVel : {kAtRest, kRolling}) {
        for (float lift : {kLiftUps, kNaN, -kInf}) {
            const Vector shot = ComputePinchShot(kCarLoc, kBallLoc, ballVel, 0.0f, lift, kBlend);
            EXPECT_THAT(shot, VectorEq(kAtRest));
        }
    }
}

// A ball rolling straight against a flat shot, blended half and half, leaves no
// direction at all: the ball is stopped rather than sent anywhere.
TEST(PinchShotTest, OpposingDirectionsHalfBlendedStopTheBall)
{
    const Vector carLoc{0.0f, -120.0f, 93.0f};  // shot direction (0, 1, 0) with no lift
    const Vector shot = ComputePinchShot(carLoc, kBallLoc, {0.0f, -1000.0f, 0.0f}, kSpeedKph, 0.0f, 0.5f);
    EXPECT_THAT(shot, VectorEq(kAtRest));
}

} // namespace
