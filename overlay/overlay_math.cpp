#include "overlay/overlay_math.h"

#include <cmath>
#include <limits>

#include "plugin/vector_math.h"

namespace slamforge {

float RotationToRadians(std::int32_t units) { return static_cast<float>(units) * kRadiansPerRotationUnit; }

Vector ViewDirection(const Rotator& rotation)
{
    const float p = RotationToRadians(rotation.Pitch);
    const float y = RotationToRadians(rotation.Yaw);
    const float cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y);
    return Vector{cp * cy, cp * sy, -sp};
}

Vector CameraUpAxis(const Rotator& rotation)
{
    const float p = RotationToRadians(rotation.Pitch);
    const float y = RotationToRadians(rotation.Yaw);
    const float r = RotationToRadians(rotation.Roll);
    const float cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y), cr = std::cos(r),
                sr = std::sin(r);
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
