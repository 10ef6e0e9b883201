#pragma once

#include "host/types.h"

// The chase camera of `camera follow ball|car|car2`: where the camera stands to keep a
// body in view as it moves. One rule: behind the body and above it, looking at it;
// behind the ball means towards the blue (-Y) end, behind a car means behind its nose.
namespace hostscript {

enum class Follow { None, Ball, Car, SecondCar };

constexpr float kChaseBallDistanceUu = 1600.0f;  // back from the ball, towards -Y
constexpr float kChaseBallHeightUu = 600.0f;
constexpr float kChaseCarDistanceUu = 700.0f;  // back from the car, against its facing
constexpr float kChaseCarHeightUu = 260.0f;
constexpr float kChaseWallMarginUu = 60.0f;  // the camera stays this far inside the arena

struct ChasePose {
    Vector location;
    Rotator rotation;
};

// The camera for a followed body at `target`; `carYawUnits` is the car's yaw (ignored
// for the ball). The camera is kept inside the arena.
ChasePose ChaseCamera(Follow follow, Vector target, int carYawUnits);

} // namespace hostscript
