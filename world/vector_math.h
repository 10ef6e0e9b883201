// Small vector arithmetic on the host's Vector, for the world's own rules.
#pragma once

#include <cmath>

#include "host/types.h"

namespace world {

inline Vector Add(Vector a, Vector b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline Vector Sub(Vector a, Vector b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline Vector Scale(Vector a, float s) { return {a.X * s, a.Y * s, a.Z * s}; }
inline float Dot(Vector a, Vector b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline Vector Cross(Vector a, Vector b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
// Square roots are correctly rounded everywhere, so std::sqrt keeps results portable.
inline float Length(Vector a) { return std::sqrt(Dot(a, a)); }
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
