#pragma once

#include "host/types.h"

// The chase camera, one rule for every program: behind a body along a heading and above
// it, looking at a point ahead of it (or at it), kept inside the arena. The script's
// `camera follow ball|car|car2` and the playground's follow camera are this rule with
// their own distances.
namespace hostscript {

enum class Follow { None, Ball, Car, SecondCar };

// A camera as the stand-in host takes it.
struct CameraPose {
    Vector location;
    Rotator rotation;
};

struct ChaseRule {
    float backUu;       // behind the body, against the heading
    float upUu;         // above it
    float lookAheadUu;  // the camera looks at the point this far ahead of the body
};
constexpr ChaseRule kChaseBall{1600.0f, 600.0f, 0.0f};  // `camera follow ball`: behind means towards -Y
constexpr ChaseRule kChaseCar{700.0f, 260.0f, 0.0f};    // `camera follow car`: behind its nose
constexpr ChaseRule kFollowPlayer{900.0f, 320.0f, 500.0f};  // the playground's, looking past the player's car
constexpr float kChaseWallMarginUu = 60.0f;  // the camera stays this far inside the arena

// The camera for a body at `target` heading along (headingX, headingY), a unit vector
// on the floor.
CameraPose ChaseCamera(const ChaseRule& rule, Vector target, float headingX, float headingY);
// The camera of `camera follow`: the ball's heading is +Y, a car's its yaw.
CameraPose FollowCamera(Follow follow, Vector target, int carYawUnits);

} // namespace hostscript
