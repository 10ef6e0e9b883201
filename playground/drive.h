#pragma once

#include "world/controller.h"

// The player's hands on the car: throttle, brake, steering, jump and dive, as the held
// input the world's controller drives the car with (world/controller.h).
namespace playground {

// The player's controls in one physics step; all off is "hands off", which leaves the
// car's held input as a script or situation set it.
struct DriveInput {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1 (right) .. 1 (left)
    bool jump = false;      // held; a jump starts when it is pressed on the wheels
    bool dive = false;      // held; pressed in the air after a jump, the car dives
};

bool HandsOff(const DriveInput& input);

// The held input for the world: throttle less brake (a brake past a standstill
// reverses), the steering turned to the world's sense (+1 towards +yaw, the right), the
// buttons as they are.
world::CarInput CarInputFor(const DriveInput& input);

} // namespace playground
