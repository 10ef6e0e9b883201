// Orientations as the host gives them (Rotator: pitch, yaw, roll, 65536 units a turn)
// and as axes in world coordinates. The convention is the game's:
//  - yaw turns the nose from +X towards +Y (about +Z);
//  - positive pitch raises the nose;
//  - positive roll lowers the right side (the side +Y is on at zero rotation).
// At zero rotation the car's forward axis is +X, its right axis +Y, its up axis +Z; the
// three form a right-handed basis, so a rotation is the matrix whose columns they are.
// Angular velocities are world-frame vectors in radians a second, right-handed: +Z
// turns yaw up.
#pragma once

#include <cstdint>

#include "host/types.h"
#include "world/vector_math.h"  // kRotationUnitsPerTurn, kRadiansPerRotationUnit

namespace world {

struct Axes {
    Vector forward;
    Vector right;
    Vector up;
};

float RadiansOf(std::int32_t units);
// The nearest whole unit, wrapped to -32768..32767.
std::int32_t RotationUnitsOf(float radians);

// The axes of a body (car or box): floats, from the world's own sine and cosine, so
// that they are the same bits on every machine.
Axes AxesOf(Rotator rotation);
// The rotator of a rotation; at pitch +-90 degrees roll takes what yaw cannot hold.
Rotator RotatorOf(const Axes& axes);

// The camera's axes: the same rotation in doubles, from the C library's sine and cosine. They differ from AxesOf's in the last bits
// and in the sign of some zeros, and both feed outputs compared bit for bit, so each
// keeps its own arithmetic.
struct CameraAxes {
    double forward[3], right[3], up[3];
};
CameraAxes CameraAxesOf(Rotator rotation);

// The rotation that looks from `from` toward `to` (roll 0), to the nearest whole unit.
Rotator LookAt(Vector from, Vector to);

} // namespace world
