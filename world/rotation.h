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

namespace world {

constexpr std::int32_t kRotationUnitsPerTurn = 65536;
constexpr double kRadiansPerRotationUnit = 3.14159265358979323846 / 32768.0;

struct Axes {
    Vector forward;
    Vector right;
    Vector up;
};

float RadiansOf(std::int32_t units);
// The nearest whole unit, wrapped to -32768..32767.
std::int32_t RotationUnitsOf(float radians);

Axes AxesOf(Rotator rotation);
// The rotator of a rotation; at pitch +-90 degrees roll takes what yaw cannot hold.
Rotator RotatorOf(const Axes& axes);

} // namespace world
