// The stand-in's one home for small math: the angle constants, vector arithmetic on
// the host's Vector (floats, in the order written: results are compared bit for bit)
// and the dot product of the camera's double 3-vectors. The world and every room above
// it (standin/, pictures/, script/, playground/) use these; rotations are in rotation.h.
// The plugin keeps its own (plugin/vector_math.h): it builds without the stand-in.
#pragma once

#include <cmath>
#include <cstdint>

#include "host/types.h"

namespace world {

constexpr double kPi = 3.14159265358979323846;  // radians in half a turn
constexpr std::int32_t kRotationUnitsPerTurn = 65536;  // the host's Rotator: rotation units in a full turn
constexpr double kRadiansPerRotationUnit = kPi / 32768.0;  // radians per rotation unit

inline Vector Add(Vector a, Vector b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline Vector Sub(Vector a, Vector b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline Vector Scale(Vector a, float s) { return {a.X * s, a.Y * s, a.Z * s}; }
inline float Dot(Vector a, Vector b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline Vector Cross(Vector a, Vector b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
// Square roots are correctly rounded everywhere, so std::sqrt keeps results portable.
inline float Length(Vector a) { return std::sqrt(Dot(a, a)); }
// The dot product of two 3-vectors of doubles (the camera's axes and offsets).
inline double Dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline bool IsFinite(Vector a) { return std::isfinite(a.X) && std::isfinite(a.Y) && std::isfinite(a.Z); }

// `a` shortened to at most `maxLength`, direction kept.
inline Vector ClampLength(Vector a, float maxLength)
{
    const float length = Length(a);
    return length > maxLength ? Scale(a, maxLength / length) : a;
}

// `value` moved towards `target` by at most `maxStep`.
inline float Approach(float value, float target, float maxStep)
{
    if (value < target) return value + maxStep < target ? value + maxStep : target;
    return value - maxStep > target ? value - maxStep : target;
}

} // namespace world
