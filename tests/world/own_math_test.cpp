// The world's own transcendental functions against double references: the largest
// error in float ulps over many inputs of each function's range, and the values the
// C standard fixes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "world/own_math.h"

namespace {

// Distance in float ulps between a float result and the exact (double) value.
double UlpError(float got, double exact)
{
    if (std::isnan(exact)) return std::isnan(got) ? 0.0 : 1e9;
    const float nearest = static_cast<float>(exact);
    if (std::isinf(nearest)) return got == nearest ? 0.0 : 1e9;
    const float magnitude = std::fabs(nearest);
    const float ulp = magnitude < std::numeric_limits<float>::min()
                          ? std::numeric_limits<float>::denorm_min()
                          : std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
    return std::fabs(static_cast<double>(got) - exact) / ulp;
}

// Deterministic inputs spread over [lo, hi]: evenly, plus every float pattern step.
struct Case {
    const char* name;
    float (*own)(float, float);
    double (*reference)(double, double);
    float lo, hi;     // first argument
    float lo2, hi2;   // second argument (ignored by one-argument functions)
};

const Case kCases[] = {
    {"sin small", [](float x, float) { return world::Sin(x); }, [](double x, double) { return std::sin(x); }, -7.0f, 7.0f, 0, 0},
    {"sin large", [](float x, float) { return world::Sin(x); }, [](double x, double) { return std::sin(x); }, -1e6f, 1e6f, 0, 0},
    {"cos small", [](float x, float) { return world::Cos(x); }, [](double x, double) { return std::cos(x); }, -7.0f, 7.0f, 0, 0},
    {"cos large", [](float x, float) { return world::Cos(x); }, [](double x, double) { return std::cos(x); }, -1e6f, 1e6f, 0, 0},
    {"asin", [](float x, float) { return world::Asin(x); }, [](double x, double) { return std::asin(x); }, -1.0f, 1.0f, 0, 0},
    {"acos", [](float x, float) { return world::Acos(x); }, [](double x, double) { return std::acos(x); }, -1.0f, 1.0f, 0, 0},
    {"atan2", [](float y, float x) { return world::Atan2(y, x); }, [](double y, double x) { return std::atan2(y, x); }, -1000.0f, 1000.0f, -1000.0f, 1000.0f},
    {"atan2 tiny", [](float y, float x) { return world::Atan2(y, x); }, [](double y, double x) { return std::atan2(y, x); }, -1e-30f, 1e-30f, -2.0f, 2.0f},
    {"pow damping", [](float x, float y) { return world::Pow(x, y); }, [](double x, double y) { return std::pow(x, y); }, 0.0f, 1.0f, 0.0f, 0.1f},
    {"pow wide", [](float x, float y) { return world::Pow(x, y); }, [](double x, double y) { return std::pow(x, y); }, 1e-3f, 1e3f, -12.0f, 12.0f},
};

TEST(WorldOwnMath, WithinOneUlpOfTheExactValueOverManyInputs)
{
    constexpr int kSamples = 200000;
    for (const Case& c : kCases) {
        double worst = 0.0;
        float worstAt = 0.0f, worstAt2 = 0.0f;
        std::uint32_t state = 12345;
        for (int i = 0; i < kSamples; ++i) {
            // A linear congruential walk: the same inputs on every run and platform.
            state = state * 1664525u + 1013904223u;
            const float t = static_cast<float>(state >> 8) / 16777216.0f;
            state = state * 1664525u + 1013904223u;
            const float t2 = static_cast<float>(state >> 8) / 16777216.0f;
            const float x = c.lo + (c.hi - c.lo) * t;
            const float y = c.lo2 + (c.hi2 - c.lo2) * t2;
            const double error = UlpError(c.own(x, y), c.reference(x, y));
            if (error > worst) {
                worst = error;
                worstAt = x;
                worstAt2 = y;
            }
        }
        EXPECT_LE(worst, 1.0) << c.name << " worst at " << worstAt << ", " << worstAt2;
    }
}

// Huge arguments take the other reduction (the bits of 2/pi). The references here are
// the correctly rounded values, worked out once to 600 bits: a C runtime's own double
// sine is no reference that far out (Windows' is off in the first digit).
TEST(WorldOwnMath, HugeArgumentsWithinOneUlpOfTheCorrectlyRoundedValue)
{
    const struct {
        float x, sin, cos;
    } cases[] = {
        {268435456.0f, -0.9861981868743896f, -0.1655689775943756f},
        {1000000000.0f, 0.5458434224128723f, 0.837887167930603f},
        {3000000000.0f, 0.9870048761367798f, -0.16069024801254272f},
        {1234567823360.0f, -0.33345264196395874f, 0.9427668452262878f},
        {999999986991104.0f, 0.9944342970848083f, 0.10535848140716553f},
        {9.999999778196308e+21f, -0.734081506729126f, 0.6790613532066345f},
        {-7.30000003428864e+30f, -0.6095329523086548f, -0.7927607297897339f},
        {1.9552194687197402e+37f, 0.01467714924365282f, 0.9998922944068909f},
        {6.127224163359713e+37f, -0.9721556901931763f, 0.23433585464954376f},
        {3.4028234663852886e+38f, -0.5218765139579773f, 0.8530210256576538f},
    };
    for (const auto& c : cases) {
        EXPECT_LE(UlpError(world::Sin(c.x), c.sin), 1.0) << c.x;
        EXPECT_LE(UlpError(world::Cos(c.x), c.cos), 1.0) << c.x;
    }
}

TEST(WorldOwnMath, ArgumentsNearMultiplesOfHalfPiKeepTheirDigits)
{
    // The floats nearest k * pi/2 for many k: the reduction must not lose them.
    for (int k = 1; k < 100000; k += 7) {
        const float x = static_cast<float>(k * 1.5707963267948966);
        for (float v : {x, std::nextafter(x, 0.0f), std::nextafter(x, 1e30f)}) {
            EXPECT_LE(UlpError(world::Sin(v), std::sin(static_cast<double>(v))), 1.0) << v;
            EXPECT_LE(UlpError(world::Cos(v), std::cos(static_cast<double>(v))), 1.0) << v;
        }
    }
}

TEST(WorldOwnMath, SpecialValuesAsTheCStandardHasThem)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(world::Sin(inf)));
    EXPECT_TRUE(std::isnan(world::Cos(nan)));
    EXPECT_TRUE(std::signbit(world::Sin(-0.0f)));
    EXPECT_EQ(world::Cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(world::Asin(1.5f)));
    EXPECT_TRUE(std::isnan(world::Acos(-1.5f)));
    EXPECT_FLOAT_EQ(world::Acos(-1.0f), 3.14159265f);
    EXPECT_FLOAT_EQ(world::Atan2(0.0f, -1.0f), 3.14159265f);
    EXPECT_FLOAT_EQ(world::Atan2(-0.0f, -1.0f), -3.14159265f);
    EXPECT_FLOAT_EQ(world::Atan2(inf, inf), 0.78539816f);
    EXPECT_EQ(world::Atan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(world::Pow(0.85f, 0.0f), 1.0f);
    EXPECT_EQ(world::Pow(-2.0f, 3.0f), -8.0f);
    EXPECT_TRUE(std::isnan(world::Pow(-2.0f, 0.5f)));
    EXPECT_EQ(world::Pow(0.0f, -1.0f), inf);
    EXPECT_EQ(world::Pow(2.0f, 200.0f), inf);
    EXPECT_EQ(world::Pow(2.0f, -200.0f), 0.0f);
}

} // namespace
