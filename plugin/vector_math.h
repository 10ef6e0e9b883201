#pragma once

#include <cmath>

#include "host/types.h"

// Vector arithmetic on host vectors in 32-bit floats. The operations are spelled out
// one by one so that every compiler rounds the same steps in the same order.
namespace slamforge {

inline float Dot(const Vector& a, const Vector& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

inline float Length(const Vector& v) { return std::sqrt(Dot(v, v)); }

inline Vector Subtract(const Vector& a, const Vector& b) { return Vector{a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

inline Vector Scale(const Vector& v, float s) { return Vector{v.X * s, v.Y * s, v.Z * s}; }

} // namespace slamforge
