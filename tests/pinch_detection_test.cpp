#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "boost/pinch_math.h"
#include "tests/plugin_fixture.h"
#include "tests/vector_matchers.h"
#include "tests/handle_balance.h"
#include "tests/worked_pinch.h"

namespace {

using slamforge::BallLowEnough;
using slamforge::PinchAlignment;
using slamforge::PinchContactPasses;

using namespace worked_pinch;

// With the car at (-100, 0, 93) the line to a ball at (0, 0, 93) is exactly +X, so the
// alignment is exactly the X of the car's normalised velocity. This X velocity is a
// 32-bit float for which that X comes out as 0.45f itself.
const float kExactAlignmentVelX = 0x1.931f62p+7f;  // ~201.5613

TEST(PinchAlignmentTest, WorkedExamples)
{
    EXPECT_NEAR(PinchAlignment(kCarLoc, kCarVel, kBallLoc), 0.9992f, 0.00005f);
    EXPECT_NEAR(PinchAlignment(kCarLoc, Vector{0.0f, 0.0f, -500.0f}, kBallLoc), 0.587f, 0.0005f);
    EXPECT_LT(PinchAlignment(kCarLoc, Vector{0.0f, -600.0f, -400.0f}, kBallLoc), 0.0f);
}

TEST(PinchAlignmentTest, UndefinedDirectionsGiveZero)
{
    EXPECT_EQ(PinchAlignment(kBallLoc, kCarVel, kBallLoc), 0.0f);        // car on the ball: no line to it
    EXPECT_EQ(PinchAlignment(kCarLoc, kAtRest, kBallLoc), 0.0f);         // car not moving
    EXPECT_EQ(PinchAlignment(kCarLoc, {0.0f, 0.0f, -1e-7f}, kBallLoc), 0.0f);  // below the epsilon
}

TEST(PinchAlignmentTest, ExactThresholdCaseIsExact)
{
    // Guards the boundary rows below: they only test the bound if this holds.
    const Vector carLoc{-100.0f, 0.0f, 93.0f};
    EXPECT_EQ(PinchAlignment(carLoc, {kExactAlignmentVelX, 0.0f, -400.0f}, kBallLoc), 0.45f);
    EXPECT_LT(PinchAlignment(carLoc, {std::nextafter(kExactAlignmentVelX, 0.0f), 0.0f, -400.0f}, kBallLoc), 0.45f);
}

struct SafeNormalizeCase {
    Vector in;
    Vector out;
};

TEST(SafeNormalizeTest, DividesByTheLengthOrGivesZero)
{
    const SafeNormalizeCase cases[] = {
        {{3.0f, 0.0f, -4.0f}, {0.6f, 0.0f, -0.8f}},
        {{0.0f, 0.0f, -500.0f}, {0.0f, 0.0f, -1.0f}},
        {{2e-6f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},   // just above the epsilon still normalises
        {{1e-6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},   // at the epsilon: zero
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const SafeNormalizeCase& c : cases) {
        const Vector n = slamforge::SafeNormalize(c.in);
        EXPECT_THAT(n, VectorFloatEq(c.out)) << ::testing::PrintToString(c.in);
    }
}

// One touch: where car and ball are and how they move, the height limit, and whether
// the touch is a pinch.
struct PinchCase {
    const char* name;
    Vector carLoc, carVel, ballLoc, ballVel;
    float maxBallHeight;
    bool boosts;
};

std::ostream& operator<<(std::ostream& out, const PinchCase& c) { return out << c.name; }

const PinchCase kPinchCases[] = {
    {"WorkedExample", kCarLoc, kCarVel, kBallLoc, kAtRest, 150.0f, true},
    {"FallingStraightDown", kCarLoc, {0.0f, 0.0f, -500.0f}, kBallLoc, kAtRest, 150.0f, true},
    {"MovingAway", kCarLoc, {0.0f, -600.0f, -400.0f}, kBallLoc, kAtRest, 150.0f, false},
    // Height: the limit itself passes.
    {"BallAtHeightLimit", {0.0f, -120.0f, 237.0f}, kCarVel, {0.0f, 0.0f, 150.0f}, kAtRest, 150.0f, true},
    {"BallJustAboveHeightLimit", {0.0f, -120.0f, 237.5f}, kCarVel, {0.0f, 0.0f, 150.5f}, kAtRest, 150.0f, false},
    {"BallAboveLoweredLimit", kCarLoc, kCarVel, kBallLoc, kAtRest, 92.0f, false},
    // Car descent: -220 passes, -219 does not.
    {"CarDescent220", kCarLoc, {0.0f, 600.0f, -220.0f}, kBallLoc, kAtRest, 150.0f, true},
    {"CarDescent219", kCarLoc, {0.0f, 600.0f, -219.0f}, kBallLoc, kAtRest, 150.0f, false},
    {"CarRising", kCarLoc, {0.0f, 600.0f, 400.0f}, kBallLoc, kAtRest, 150.0f, false},
    // Ball vertical: 0 passes, 0.5 does not; falling passes.
    {"BallVertical0", kCarLoc, kCarVel, kBallLoc, {500.0f, 0.0f, 0.0f}, 150.0f, true},
    {"BallVerticalHalf", kCarLoc, kCarVel, kBallLoc, {0.0f, 0.0f, 0.5f}, 150.0f, false},
    {"BallFalling", kCarLoc, kCarVel, kBallLoc, {0.0f, 0.0f, -300.0f}, 150.0f, true},
    // Distance band: 303 passes, 304 does not.
    {"Distance303", {0.0f, -303.0f, 93.0f}, kCarVel, kBallLoc, kAtRest, 150.0f, true},
    {"Distance304", {0.0f, -304.0f, 93.0f}, kCarVel, kBallLoc, kAtRest, 150.0f, false},
    // d = 0 passes the band but has no line to the ball, so no alignment.
    {"CarOnTheBall", kBallLoc, kCarVel, kBallLoc, kAtRest, 150.0f, false},
    // Alignment: exactly 0.45 passes, the next float below does not.
    {"AlignmentExactly045", {-100.0f, 0.0f, 93.0f}, {kExactAlignmentVelX, 0.0f, -400.0f}, kBallLoc, kAtRest, 150.0f,
     true},
    {"AlignmentJustBelow045", {-100.0f, 0.0f, 93.0f}, {std::nextafter(kExactAlignmentVelX, 0.0f), 0.0f, -400.0f},
     kBallLoc, kAtRest, 150.0f, false},
};

class PinchCaseTest : public PluginTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchCaseTest, PureTestsAgreeWithThePlugin)
{
    const PinchCase& c = GetParam();
    EXPECT_EQ(BallLowEnough(c.ballLoc, c.maxBallHeight) && PinchContactPasses(c.carLoc, c.carVel, c.ballLoc, c.ballVel),
              c.boosts);

    // The same touch in the stand-in game: a pinch sets the shot, anything else
    // leaves the ball and the banner alone.
    plugin->maxBallHeight = c.maxBallHeight;
    const auto ball = host.SetBall(c.ballLoc, c.ballVel);
    const auto car = host.AddCar(c.carLoc, c.carVel);
    host.RaiseBallHit(car);

    const Vector after = host.Velocity(ball);
    const Vector expected =
        c.boosts ? slamforge::ComputePinchShot(c.carLoc, c.ballLoc, c.ballVel, plugin->targetSpeedKph, plugin->liftUps,
                                               plugin->directionBlend)
                 : c.ballVel;
    EXPECT_THAT(after, VectorEq(expected));
    EXPECT_EQ(plugin->bannerActive, c.boosts);
    EXPECT_TRUE(HandlesBalanced(host));
}

INSTANTIATE_TEST_SUITE_P(Touches, PinchCaseTest, ::testing::ValuesIn(kPinchCases),
                         [](const ::testing::TestParamInfo<PinchCase>& info) { return info.param.name; });

} // namespace
