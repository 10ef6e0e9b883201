/*
 * Converts between the host's rotation units and radians, and between a Rotator and the three axes
 * in world coordinates. AxesOf and RotatorOf work in float through the world's own Sin, Cos and
 * Atan2. CameraAxesOf builds the same matrix in double from the C library's sine and cosine.
 */
#include "world/rotation.h"

#include <cmath>

#include "world/own_math.h"

namespace world {

float RadiansOf(std::int32_t units)
{
    return static_cast<float>(static_cast<double>(units) * kRadiansPerRotationUnit);
}

std::int32_t RotationUnitsOf(float radians)
{
    // Rounds half up, then wraps into -32768..32767; e.g. pi radians is 32768 units, and ((32768 %
    // 65536) + 65536 + 32768) % 65536 - 32768 gives -32768. Adding a turn keeps the remainder
    // non-negative for negative inputs.
    const double units = std::floor(static_cast<double>(radians) / kRadiansPerRotationUnit + 0.5);
    const auto whole = static_cast<std::int64_t>(units);
    // Two's-complement wrap into 16 bits of a turn, kept as a signed 32-bit number.
    const std::int64_t wrapped = ((whole % kRotationUnitsPerTurn) + kRotationUnitsPerTurn + 32768) % kRotationUnitsPerTurn - 32768;
    return static_cast<std::int32_t>(wrapped);
}

Axes AxesOf(Rotator rotation)
{
    const float p = RadiansOf(rotation.Pitch), y = RadiansOf(rotation.Yaw), r = RadiansOf(rotation.Roll);
    const float sp = Sin(p), cp = Cos(p), sy = Sin(y), cy = Cos(y), sr = Sin(r), cr = Cos(r);
    Axes axes;
    axes.forward = {cp * cy, cp * sy, sp};
    axes.right = {sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp};
    axes.up = {-(cr * sp * cy + sr * sy), -(cr * sp * sy - sr * cy), cr * cp};
    return axes;
}

CameraAxes CameraAxesOf(Rotator rotation)
{
    const double p = rotation.Pitch * kRadiansPerRotationUnit;
    const double y = rotation.Yaw * kRadiansPerRotationUnit;
    const double r = rotation.Roll * kRadiansPerRotationUnit;
    const double sp = std::sin(p), cp = std::cos(p), sy = std::sin(y), cy = std::cos(y), sr = std::sin(r),
                 cr = std::cos(r);
    // The up axis's Y is written cy * sr - cr * sp * sy, not negated as in AxesOf, so an exact
    // zero there comes out +0 rather than -0.
    return CameraAxes{{cp * cy, cp * sy, sp},
                      {sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp},
                      {-(cr * sp * cy + sr * sy), cy * sr - cr * sp * sy, cr * cp}};
}

Rotator LookAt(Vector from, Vector to)
{
    const float dx = to.X - from.X, dy = to.Y - from.Y, dz = to.Z - from.Z;
    // Pitch is the rise over the horizontal distance; e.g. looking from the origin to (1, 1, 0)
    // gives yaw pi/4, 8192 units, and pitch 0.
    return Rotator{RotationUnitsOf(std::atan2(dz, std::sqrt(dx * dx + dy * dy))), RotationUnitsOf(std::atan2(dy, dx)),
                   0};
}

Rotator RotatorOf(const Axes& axes)
{
    const Vector& f = axes.forward;
    const float horizontal = std::sqrt(f.X * f.X + f.Y * f.Y);
    Rotator rotation;
    rotation.Pitch = RotationUnitsOf(Atan2(f.Z, horizontal));
    if (horizontal > 1e-6f) {
        rotation.Yaw = RotationUnitsOf(Atan2(f.Y, f.X));
        // Roll is measured from the right and up axes' heights; at zero roll right.Z is 0 and up.Z
        // is cos pitch.
        rotation.Roll = RotationUnitsOf(Atan2(-axes.right.Z, axes.up.Z));
    } else {
        // Nose straight up or down: yaw and roll turn about the same axis; all of it
        // goes to roll, read from the right axis.
        rotation.Yaw = 0;
        // The nose's sign flips how right.X reads as roll between straight up and straight down.
        const float sp = f.Z > 0.0f ? 1.0f : -1.0f;
        rotation.Roll = RotationUnitsOf(Atan2(axes.right.X * sp, axes.right.Y));
    }
    return rotation;
}

} // namespace world
