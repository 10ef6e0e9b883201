/*
 * Checks the overlay's pure math against fixed numbers. It covers sine and cosine of rotation
 * units, the camera's view and up axes, the depth test for points ahead of the camera, the scale
 * measured from a projected probe, the clamped world-text scale, truncation of coordinates to
 * whole pixels, and where a world text is placed. Rotation units are integers, 65536 to a turn,
 * since 131072 is two turns. Each table case is traced by its name or values, so a failure names
 * its input.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "overlay/overlay_math.h"
#include "tests/test_numbers.h"
#include "tests/vector_matchers.h"

namespace {

using namespace slamforge;

// The axis component at an eighth turn, square root of 2 over 2.
constexpr float kHalfRoot2 = 0.70710678f;

// Axis vectors are compared within this tolerance; only the sine and cosine tests compare exact
// bits.
constexpr float kAxisTolerance = 1e-6f;

std::string Describe(const Rotator& r)
{
    return "pitch " + std::to_string(r.Pitch) + " yaw " + std::to_string(r.Yaw) + " roll " + std::to_string(r.Roll);
}

// Copying the bits lets results compare exactly, so values that == treats as equal, such as 0 and
// -0, still count as different.
std::uint32_t FloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The sine and cosine of a rotation against the C library's double-precision ones
// rounded to float: identical bits for every unit of two turns either way, and for
// units spread over the rest of the 32-bit range.
TEST(OverlayMath, RotationSineAndCosineAreTheDoubleResultsRoundedToFloat)
{
    // Two turns of 65536 units each way: every unit from -131072 to 131072, 262145 values, is
    // checked.
    constexpr std::int64_t kTwoTurns = 131072;
    constexpr std::int64_t kSampleStride = 4093;  // a prime: every residue of a turn comes up
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    std::vector<std::int64_t> units;
    for (std::int64_t u = -kTwoTurns; u <= kTwoTurns; ++u) units.push_back(u);
    // The stride sweeps the whole int32 range, about 2^32 / 4093 ≈ 1.05 million samples. kHighest
    // is added afterwards because the stride does not reliably land on it.
    for (std::int64_t u = kLowest; u <= kHighest; u += kSampleStride) units.push_back(u);
    units.push_back(kHighest);

    long long differing = 0;
    std::string firstDifferences;
    for (const std::int64_t u : units) {
        // Every u lies within int32 by construction, so this narrowing is exact.
        const auto unit = static_cast<std::int32_t>(u);
        const double angle = RotationToRadians(unit);
        const SineCosine actual = RotationSineCosine(unit);
        const float sine = static_cast<float>(std::sin(angle));
        const float cosine = static_cast<float>(std::cos(angle));
        if (FloatBits(actual.sine) == FloatBits(sine) && FloatBits(actual.cosine) == FloatBits(cosine)) continue;
        // Only the first five differing units are named, which keeps the message short; the count
        // still covers all of them.
        if (++differing <= 5) firstDifferences += " " + std::to_string(unit);
    }
    EXPECT_EQ(differing, 0) << "of " << units.size() << " rotations; first at units" << firstDifferences;
}

// Where a last bit depends on rounding well: the correctly rounded results, worked out
// with 200-bit arithmetic (some C runtimes' sinf and cosf give the float next to them),
// and a quarter turn, whose float angle lies just past pi/2, so its cosine is not zero.
TEST(OverlayMath, RotationSineAndCosineAreCorrectlyRoundedWhereRuntimesDiffer)
{
    struct Case {
        std::int32_t units;
        std::uint32_t sine, cosine;
    };
    const Case cases[] = {
        {-130413, 0x3d814ec8, 0x3f7f7d3e},  // sine 0.0631385482827600638
        {-125180, 0x3f090acb, 0x3f583ae6},  // cosine 0.844648748632999167
        {16384, 0x3f800000, 0xb33bbd2e},    // cosine -4.37113900e-8
        {0, 0x00000000, 0x3f800000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        const SineCosine actual = RotationSineCosine(c.units);
        EXPECT_EQ(FloatBits(actual.sine), c.sine);
        EXPECT_EQ(FloatBits(actual.cosine), c.cosine);
    }
}

TEST(OverlayMath, ViewDirectionUsesPitchAndYawWithZOfMinusSinPitch)
{
    struct Case {
        Rotator rotation;
        Vector view;
    };
    // Yaw turns the view in the horizontal plane, and positive pitch points it down because z is
    // minus the sine of pitch. An eighth-turn pitch at a quarter-turn yaw gives (0, 0.707,
    // -0.707).
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}},
        {{0, kQuarterTurn, 0}, {0, 1, 0}},
        {{0, -kQuarterTurn, 0}, {0, -1, 0}},
        {{0, 2 * kQuarterTurn, 0}, {-1, 0, 0}},
        {{kQuarterTurn, 0, 0}, {0, 0, -1}},
        {{-kQuarterTurn, 0, 0}, {0, 0, 1}},
        {{kEighthTurn, kQuarterTurn, 0}, {0, kHalfRoot2, -kHalfRoot2}},
        {{0, kEighthTurn, 0}, {kHalfRoot2, kHalfRoot2, 0}},
        {{0, 0, 12345}, {1, 0, 0}},  // roll plays no part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.rotation));
        EXPECT_THAT(ViewDirection(c.rotation), VectorNear(c.view, kAxisTolerance));
    }
}

TEST(OverlayMath, CameraUpAxisFollowsPitchYawAndRoll)
{
    struct Case {
        Rotator rotation;
        Vector up;
    };
    // Positive pitch tips the up axis toward -x, a quarter roll turns it to +y, and a half roll
    // turns it straight down.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, kQuarterTurn, 0}, {0, 0, 1}},
        {{kQuarterTurn, 0, 0}, {-1, 0, 0}},
        {{kEighthTurn, kQuarterTurn, 0}, {0, -kHalfRoot2, kHalfRoot2}},
        {{0, 0, kQuarterTurn}, {0, 1, 0}},
        {{0, kQuarterTurn, kQuarterTurn}, {-1, 0, 0}},
        {{0, 0, 2 * kQuarterTurn}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.rotation));
        EXPECT_THAT(CameraUpAxis(c.rotation), VectorNear(c.up, kAxisTolerance));
    }
}

TEST(OverlayMath, InFrontMeansDepthGreaterThan50)
{
    struct Case {
        const char* what;
        Vector point, camera, view;
        bool inFront;
    };
    // Depth is (point - camera) dotted with view, and only a depth above 50 counts as in front. A
    // camera at y 5150 leaves depth 50 and fails, while 5149 gives 51 and passes. With view
    // (1,1,1), the point (30,20,10) gives 60 and (20,20,10) gives 50. A NaN anywhere makes the
    // comparison false.
    const Case cases[] = {
        {"depth 5200", {0, 5200, 642}, {0, 0, 0}, {0, 1, 0}, true},
        {"depth -5200", {0, -5200, 642}, {0, 0, 0}, {0, 1, 0}, false},
        {"depth exactly 50", {0, 5200, 642}, {0, 5150, 0}, {0, 1, 0}, false},
        {"depth 51", {0, 5200, 642}, {0, 5149, 0}, {0, 1, 0}, true},
        {"depth from all three axes", {30, 20, 10}, {0, 0, 0}, {1, 1, 1}, true},
        {"depth 50 from three axes", {20, 20, 10}, {0, 0, 0}, {1, 1, 1}, false},
        {"NaN point", {kNaN, 5200, 642}, {0, 0, 0}, {0, 1, 0}, false},
        {"NaN view", {0, 5200, 642}, {0, 0, 0}, {0, kNaN, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsInFrontOfCamera(c.point, c.camera, c.view), c.inFront);
    }
}

TEST(OverlayMath, MeasuredScaleIs40Per100PixelsOrFallsBack)
{
    struct Case {
        const char* what;
        Vector2F anchor, probe;
        float measured;
    };
    // The scale is 40 per 100 px between anchor and probe: (10,10) to (70,90) is 60 by 80, a span
    // of 100 px, giving 40, and 600 px gives 240. Spans of 0.1 px or more are measured. Shorter
    // spans, no span and NaN fall back to 1, and an infinite span stays infinite.
    const Case cases[] = {
        {"100 px diagonal", {10, 10}, {70, 90}, 40.0f},
        {"600 px", {960, 540}, {960, -60}, 240.0f},
        {"0.2 px", {0, 0}, {0, 0.2f}, 0.08f},
        {"exactly 0.1 px is still measured", {0, 0}, {0.1f, 0}, 0.04f},
        {"0.05 px", {0, 0}, {0, 0.05f}, 1.0f},
        {"no span", {5, 5}, {5, 5}, 1.0f},
        {"NaN", {0, 0}, {kNaN, 0}, 1.0f},
        {"infinite", {0, 0}, {kInf, 0}, kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float measured = MeasuredScale(c.anchor, c.probe);
        // A relative tolerance of infinity cannot compare infinities, so the infinite case is
        // compared exactly.
        if (std::isinf(c.measured)) {
            EXPECT_EQ(measured, c.measured);
        } else {
            EXPECT_NEAR(measured, c.measured, 1e-6f * c.measured);
        }
    }
}

TEST(OverlayMath, WorldTextScaleIsHalfTheMeasuredScaleWithinBounds)
{
    struct Case {
        float measured, text;
    };
    // The world-text scale is half the measured scale, clamped to 0.05..50. For example, 99.9
    // gives 49.95, 240 and infinity give 50, and 0.08, 0, negative values and NaN give 0.05.
    const Case cases[] = {
        {1.0f, 0.5f},   {40.0f, 20.0f}, {99.9f, 49.95f}, {100.0f, 50.0f}, {240.0f, 50.0f}, {kInf, 50.0f},
        {0.12f, 0.06f}, {0.1f, 0.05f},  {0.08f, 0.05f},  {0.0f, 0.05f},   {-3.0f, 0.05f},  {kNaN, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measured);
        EXPECT_FLOAT_EQ(WorldTextScale(c.measured), c.text);
    }
}

TEST(OverlayMath, PixelsAreTruncatedTowardZero)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        float coordinate;
        std::int32_t pixel;
    };
    // Truncation goes toward zero, so -0.9 gives 0 and -1.5 gives -1. Values beyond int32,
    // including the infinities, saturate at its ends, and NaN maps to the minimum.
    const Case cases[] = {
        {883.2f, 883}, {604.8f, 604}, {-0.9f, 0}, {-1.5f, -1}, {-130.4f, -130}, {2.0e9f, 2000000000},
        {3.0e9f, kMax}, {kInf, kMax}, {-3.0e9f, kMin}, {-kInf, kMin}, {kNaN, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coordinate);
        EXPECT_EQ(TruncateToPixel(c.coordinate), c.pixel);
    }
}

TEST(OverlayMath, WorldTextGoes12PercentOfTheWidthLeftOfItsPoint)
{
    struct Case {
        Vector2F projected;
        std::int32_t width;
        Vector2 position;
    };
    // The text moves left by 12% of the width, then truncates. On 1920 that is 230.4, so 1000
    // gives 769.6 and then 769, and 230.4 lands on exactly 0. The y value is only truncated.
    const Case cases[] = {
        {{1000.0f, 300.0f}, 1920, {769, 300}},   // 1000 - 230.4
        {{1000.0f, 300.9f}, 1920, {769, 300}},
        {{1000.0f, 300.0f}, 1280, {846, 300}},   // 1000 - 153.6
        {{100.0f, -5.5f}, 1920, {-130, -5}},     // truncated toward zero, not down
        {{230.4f, 10.0f}, 1920, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.projected.X) + ", " + std::to_string(c.projected.Y) + " on " +
                     std::to_string(c.width));
        const Vector2 position = WorldTextPosition(c.projected, c.width);
        EXPECT_EQ(position.X, c.position.X);
        EXPECT_EQ(position.Y, c.position.Y);
    }
}

} // namespace
