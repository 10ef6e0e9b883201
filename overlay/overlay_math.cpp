#include "overlay/overlay_math.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "plugin/vector_math.h"

namespace slamforge {

float RotationToRadians(std::int32_t units) { return static_cast<float>(units) * kRadiansPerRotationUnit; }

namespace {

// pi/2 in three parts. The first two have 33 significant bits, so their products with
// any quadrant count a rotation reaches (|k| <= 2^17 + 1) are exact, and x - k * part1
// is exact too; the third carries the next 53 bits.
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPiPart1 = 0x1.921fb544p+0;
constexpr double kHalfPiPart2 = 0x1.0b4611a6p-34;
constexpr double kHalfPiPart3 = 0x1.3198a2e037073p-69;

// 1/n! for the Taylor series on |r| <= pi/4 (plus a hair): the first term left out is
// below 2^-60 of the result for both.
constexpr double kSineTerms[] = {
    -0x1.5555555555555p-3,   // -1/3!
    0x1.1111111111111p-7,    // 1/5!
    -0x1.a01a01a01a01ap-13,  // -1/7!
    0x1.71de3a556c734p-19,   // 1/9!
    -0x1.ae64567f544e4p-26,  // -1/11!
    0x1.6124613a86d09p-33,   // 1/13!
    -0x1.ae7f3e733b81fp-41,  // -1/15!
    0x1.952c77030ad4ap-49,   // 1/17!
};
constexpr double kCosineTerms[] = {
    -0x1.0000000000000p-1,   // -1/2!
    0x1.5555555555555p-5,    // 1/4!
    -0x1.6c16c16c16c17p-10,  // -1/6!
    0x1.a01a01a01a01ap-16,   // 1/8!
    -0x1.27e4fb7789f5cp-22,  // -1/10!
    0x1.1eed8eff8d898p-29,   // 1/12!
    -0x1.93974a8c07c9dp-37,  // -1/14!
    0x1.ae7f3e733b81fp-45,   // 1/16!
    -0x1.6827863b97d97p-53,  // -1/18!
};

// sum of terms[i] * r2^i by Horner's rule, highest term first.
template <std::size_t N>
double SeriesInSquare(const double (&terms)[N], double r2)
{
    double sum = terms[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) sum = sum * r2 + terms[i];
    return sum;
}

} // namespace

SineCosine RotationSineCosine(std::int32_t units)
{
    const double x = RotationToRadians(units);
    // Nearest quarter turn; the rounding of x * 2/pi can only move r a hair past pi/4.
    const double quarters = x * kTwoOverPi;
    const long long k = static_cast<long long>(quarters + (quarters < 0.0 ? -0.5 : 0.5));
    const double kd = static_cast<double>(k);
    const double r = ((x - kd * kHalfPiPart1) - kd * kHalfPiPart2) - kd * kHalfPiPart3;

    const double r2 = r * r;
    const double sine = r + r * r2 * SeriesInSquare(kSineTerms, r2);
    const double cosine = 1.0 + r2 * SeriesInSquare(kCosineTerms, r2);
    switch (static_cast<unsigned long long>(k) & 3u) {
    case 0: return {static_cast<float>(sine), static_cast<float>(cosine)};
    case 1: return {static_cast<float>(cosine), static_cast<float>(-sine)};
    case 2: return {static_cast<float>(-sine), static_cast<float>(-cosine)};
    default: return {static_cast<float>(-cosine), static_cast<float>(sine)};
    }
}

Vector ViewDirection(const Rotator& rotation)
{
    const SineCosine p = RotationSineCosine(rotation.Pitch);
    const SineCosine y = RotationSineCosine(rotation.Yaw);
    return Vector{p.cosine * y.cosine, p.cosine * y.sine, -p.sine};
}

Vector CameraUpAxis(const Rotator& rotation)
{
    const SineCosine p = RotationSineCosine(rotation.Pitch);
    const SineCosine y = RotationSineCosine(rotation.Yaw);
    const SineCosine r = RotationSineCosine(rotation.Roll);
    const float cp = p.cosine, sp = p.sine, cy = y.cosine, sy = y.sine, cr = r.cosine, sr = r.sine;
    return Vector{-cy * sp * cr - sy * sr, cy * sr - sp * sy * cr, cp * cr};
}

bool IsInFrontOfCamera(const Vector& point, const Vector& cameraLocation, const Vector& view)
{
    return Dot(Subtract(point, cameraLocation), view) > kMinTextDepthUu;
}

Vector OffsetAlong(const Vector& point, const Vector& axis, float length)
{
    return Vector{point.X + length * axis.X, point.Y + length * axis.Y, point.Z + length * axis.Z};
}

float MeasuredScale(Vector2F anchor, Vector2F probe)
{
    const float dx = probe.X - anchor.X;
    const float dy = probe.Y - anchor.Y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (std::isnan(length) || length < kMinProjectedLengthPx) return kFallbackMeasuredScale;
    return length / kProbeLengthUu * kMeasuredScalePerProbe;
}

float WorldTextScale(float measuredScale)
{
    float scale = measuredScale * kTextScalePerMeasuredScale;
    if (scale > kMaxWorldTextScale) scale = kMaxWorldTextScale;
    if (!(scale >= kMinWorldTextScale)) scale = kMinWorldTextScale;
    return scale;
}

std::int32_t TruncateToPixel(float coordinate)
{
    // Converting a float outside the integer range is undefined; pin those ends instead.
    constexpr float kTwoTo31 = 2147483648.0f;
    if (std::isnan(coordinate)) return std::numeric_limits<std::int32_t>::min();
    if (coordinate >= kTwoTo31) return std::numeric_limits<std::int32_t>::max();
    if (coordinate <= -kTwoTo31) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(coordinate);
}

Vector2 CanvasFraction(Vector2 size, float xShare, float yShare)
{
    return Vector2{TruncateToPixel(static_cast<float>(size.X) * xShare),
                   TruncateToPixel(static_cast<float>(size.Y) * yShare)};
}

Vector2 WorldTextPosition(Vector2F projected, std::int32_t canvasWidth)
{
    const float shift = static_cast<float>(canvasWidth) * kWorldTextShiftOfWidth;
    return Vector2{TruncateToPixel(projected.X - shift), TruncateToPixel(projected.Y)};
}

} // namespace slamforge
