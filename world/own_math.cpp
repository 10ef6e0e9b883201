// The world's own transcendental functions (see own_math.h). Each takes its float
// argument to double, reduces it exactly enough, sums a short series and rounds to
// float once. Only +, -, *, / and the square root are used: IEEE makes those give the
// same bits everywhere (std::sqrt is one instruction here, correctly rounded anyway).
// Rounding to the nearest integer uses the 1.5 * 2^52 trick.
#include "world/own_math.h"
#include "world/vector_math.h"  // kPi

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts: the first two have 25 bits, so k times either is exact for
// |k| < 2^28, the last carries the rest.
constexpr double kHalfPi1 = 0x1.921fb50000000p+0;
constexpr double kHalfPi2 = 0x1.110b460000000p-26;
constexpr double kHalfPi3 = 0x1.1a62633145c07p-54;
// ln 2 in two parts: k times the first (40 bits) is exact for the exponents in reach.
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLn2Hi = 0x1.62e42fefa2000p-1;
constexpr double kLn2Lo = 0x1.9ef35793c7673p-41;
constexpr double kRoundShift = 0x1.8p52;  // adding and subtracting it rounds to an integer
// Above this, arguments are reduced with the bits of 2/pi (Payne and Hanek's way).
constexpr float kLargeArgument = 0x1p28f;
// Below this, sin x and tan x round to x itself.
constexpr float kTinyArgument = 0x1p-12f;
// The first 256 bits of 2/pi.
constexpr std::uint32_t kTwoOverPiBits[8] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                             0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::uint32_t FloatBits(float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double RoundToInteger(double x) { return (x + kRoundShift) - kRoundShift; }

// 2^k for -1022 <= k <= 1023, built from its bits.
double PowerOfTwo(int k)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 32 bits of 2/pi starting at bit `first` (1 is the first bit after the point).
std::uint64_t TwoOverPiWord(int first)
{
    const int word = (first - 1) / 32;
    const int offset = (first - 1) % 32;
    const std::uint64_t pair = (static_cast<std::uint64_t>(kTwoOverPiBits[word]) << 32) | kTwoOverPiBits[word + 1];
    return ((pair << offset) >> 32) & 0xffffffffu;
}

// x = r + q * pi/2 with |r| <= pi/4; returns r, q in 0..3.
double ReduceHalfPi(float x, int* quadrant)
{
    const float magnitude = x < 0.0f ? -x : x;
    if (magnitude < kLargeArgument) {
        const double k = RoundToInteger(static_cast<double>(x) * kTwoOverPi);
        *quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
        return ((static_cast<double>(x) - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    }
    // |x| = m * 2^e with a 24-bit integer m and e >= 5. Only the bits of 2/pi from
    // e - 1 on reach below 4 in m * 2/pi * 2^e; 96 of them give the fraction to 2^-70.
    const std::uint32_t bits = FloatBits(magnitude);
    const int e = static_cast<int>((bits >> 23) & 0xff) - 127 - 23;
    const std::uint64_t m = (bits & 0x7fffff) | 0x800000;
    const int first = e - 1;
    const std::uint64_t low = m * TwoOverPiWord(first + 64);
    const std::uint64_t mid = m * TwoOverPiWord(first + 32) + (low >> 32);
    const std::uint64_t high = m * TwoOverPiWord(first) + (mid >> 32);
    // The product times 2^-94: bits 94 and 95 are the quadrant, the ones below the fraction.
    int q = static_cast<int>((high >> 30) & 3);
    double fraction = static_cast<double>(high & 0x3fffffff) * 0x1p-30 +
                      static_cast<double>(mid & 0xffffffff) * 0x1p-62 +
                      static_cast<double>(low & 0xffffffff) * 0x1p-94;
    if (fraction >= 0.5) {
        fraction -= 1.0;
        q = (q + 1) & 3;
    }
    double r = fraction * kHalfPi;
    if (x < 0.0f) {
        r = -r;
        q = (4 - q) & 3;
    }
    *quadrant = q;
    return r;
}

// Taylor series on |r| <= pi/4: the first left-out term is below 2^-50 of the sum.
double SinSeries(double r)
{
    const double r2 = r * r;
    double sum = 0.0;
    for (int n = 15; n >= 3; n -= 2) sum = (1.0 - sum) * r2 / (n * (n - 1));
    return r - r * sum;
}

double CosSeries(double r)
{
    const double r2 = r * r;
    double sum = 0.0;
    for (int n = 16; n >= 2; n -= 2) sum = (1.0 - sum) * r2 / (n * (n - 1));
    return 1.0 - sum;
}

// atan for |u| <= tan(pi/8) ~ 0.414: halved once more to |v| <= 0.2, then the series
// v - v^3/3 + v^5/5 - ..., whose first left-out term is below 2^-60.
double AtanSmall(double u)
{
    const double v = u / (1.0 + std::sqrt(1.0 + u * u));
    const double v2 = v * v;
    double sum = 0.0;
    for (int n = 25; n >= 3; n -= 2) sum = 1.0 / n - v2 * sum;
    return 2.0 * (v - v * v2 * sum);
}

// atan(y / x) placed in the right quadrant; both double.
double Atan2Core(double y, double x)
{
    if (y != y || x != x) return kNaN;
    const double ay = y < 0.0 ? -y : y;
    const double ax = x < 0.0 ? -x : x;
    double angle;
    if (ay == 0.0) {
        angle = 0.0;
    } else if (ax == kInfinity && ay == kInfinity) {
        angle = kQuarterPi;
    } else if (ay <= ax) {
        const double t = ay / ax;
        angle = t > 0x1.a827999fcef32p-2 ? kQuarterPi + AtanSmall((ay - ax) / (ay + ax)) : AtanSmall(t);
    } else {
        const double t = ax / ay;
        angle = kHalfPi - (t > 0x1.a827999fcef32p-2 ? kQuarterPi + AtanSmall((ax - ay) / (ax + ay)) : AtanSmall(t));
    }
    const bool xNegative = x < 0.0 || (x == 0.0 && 1.0 / x < 0.0);
    if (xNegative) angle = world::kPi - angle;
    const bool yNegative = y < 0.0 || (y == 0.0 && 1.0 / y < 0.0);
    return yNegative ? -angle : angle;
}

// e^x for double x: x = k ln2 + r with |r| <= ln2/2, the series of e^r to r^16.
double ExpCore(double x)
{
    if (x != x) return x;
    if (x > 709.0) return kInfinity;
    if (x < -745.0) return 0.0;
    const double k = RoundToInteger(x / kLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double sum = 1.0;
    for (int n = 16; n >= 1; --n) sum = 1.0 + sum * r / n;
    // Scaled in two halves so that neither power of two leaves the normal range.
    const int ki = static_cast<int>(k);
    const int half = ki / 2;
    return sum * PowerOfTwo(half) * PowerOfTwo(ki - half);
}

// ln x for a positive finite float x: x = m 2^e with sqrt(1/2) <= m < sqrt(2),
// ln m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| <= 0.172, to s^25.
double LogCore(float x)
{
    std::uint32_t bits = FloatBits(x);
    int e = 0;
    if ((bits >> 23) == 0) {  // subnormal: make it normal first
        bits = FloatBits(x * 0x1p24f);
        e = -24;
    }
    e += static_cast<int>(bits >> 23) - 127;
    const std::uint32_t mantissaBits = (bits & 0x7fffff) | (127u << 23);
    float mantissa;
    std::memcpy(&mantissa, &mantissaBits, sizeof mantissa);
    double m = mantissa;
    if (m > 0x1.6a09e667f3bcdp+0) {
        m *= 0.5;
        e += 1;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double sum = 0.0;
    for (int n = 25; n >= 3; n -= 2) sum = 1.0 / n + s2 * sum;
    return e * kLn2 + 2.0 * (s + s * s2 * sum);
}

bool IsOddInteger(float y)
{
    const float magnitude = y < 0.0f ? -y : y;
    if (magnitude >= 0x1p24f || magnitude < 1.0f) return false;
    const double whole = RoundToInteger(magnitude);
    return whole == magnitude && static_cast<std::int64_t>(whole) % 2 != 0;
}

bool IsInteger(float y)
{
    const float magnitude = y < 0.0f ? -y : y;
    return magnitude >= 0x1p23f || RoundToInteger(magnitude) == magnitude;
}

} // namespace

extern "C" {

float slamforge_world_sinf(float x)
{
    if (x != x || x - x != 0.0f) return static_cast<float>(kNaN);
    if (x > -kTinyArgument && x < kTinyArgument) return x;  // sin x rounds to x (and keeps -0)
    int q;
    const double r = ReduceHalfPi(x, &q);
    const double values[4] = {SinSeries(r), CosSeries(r), -SinSeries(r), -CosSeries(r)};
    return static_cast<float>(values[q]);
}

float slamforge_world_cosf(float x)
{
    if (x != x || x - x != 0.0f) return static_cast<float>(kNaN);
    int q;
    const double r = ReduceHalfPi(x, &q);
    const double values[4] = {CosSeries(r), -SinSeries(r), -CosSeries(r), SinSeries(r)};
    return static_cast<float>(values[q]);
}

float slamforge_world_atan2f(float y, float x) { return static_cast<float>(Atan2Core(y, x)); }

float slamforge_world_asinf(float x)
{
    const double d = x;
    if (!(d >= -1.0 && d <= 1.0)) return static_cast<float>(kNaN);
    return static_cast<float>(Atan2Core(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float slamforge_world_acosf(float x)
{
    const double d = x;
    if (!(d >= -1.0 && d <= 1.0)) return static_cast<float>(kNaN);
    return static_cast<float>(Atan2Core(std::sqrt((1.0 - d) * (1.0 + d)), d));
}


float slamforge_world_powf(float x, float y)
{
    if (y == 0.0f || x == 1.0f) return 1.0f;
    if (x != x || y != y) return static_cast<float>(kNaN);
    const float magnitude = x < 0.0f ? -x : x;
    const bool negative = x < 0.0f || (x == 0.0f && 1.0f / x < 0.0f);
    const bool odd = IsOddInteger(y);
    if (negative && x != 0.0f && !IsInteger(y) && magnitude != static_cast<float>(kInfinity))
        return static_cast<float>(kNaN);
    double result;
    if (magnitude == 0.0f) {
        result = y > 0.0f ? 0.0 : kInfinity;
    } else if (magnitude == static_cast<float>(kInfinity)) {
        result = y > 0.0f ? kInfinity : 0.0;
    } else if (y == static_cast<float>(kInfinity) || y == -static_cast<float>(kInfinity)) {
        if (magnitude == 1.0f) return 1.0f;
        result = (magnitude > 1.0f) == (y > 0.0f) ? kInfinity : 0.0;
    } else {
        result = ExpCore(static_cast<double>(y) * LogCore(magnitude));
    }
    return static_cast<float>(negative && odd ? -result : result);
}

} // extern "C"
