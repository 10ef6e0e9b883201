#pragma once

#include "host/types.h"
#include "standin/physics.h"

// The player's car under throttle, brake, steering, jump and dive: the velocity the
// player's hands give it before each physics step.
namespace playground {

// The player's controls in one physics step; all off is "hands off", which leaves the
// car to the physics alone (so a script's scene plays out as it would in slamforge-host).
struct DriveInput {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1 (right) .. 1 (left)
    bool jump = false;      // held; a jump starts when it is pressed on the ground
    bool dive = false;      // held; in the air the car comes down fast
};

bool HandsOff(const DriveInput& input);

constexpr float kDriveAccelerationUps2 = 1600.0f;
constexpr float kBrakeDecelerationUps2 = 3500.0f;
constexpr float kMaxDriveSpeedUps = 2300.0f;
constexpr float kSteerRadiansPerSecond = 2.4f;
constexpr float kJumpSpeedUps = 600.0f;
constexpr float kDiveSpeedUps = 1100.0f;  // downwards
constexpr float kOnGroundSlackUu = 0.5f;  // a car this close to resting height stands on its wheels

// The player's car between steps: where it points when it stands still, and whether the
// jump key was already down (a held key jumps once).
struct Driver {
    float yawRadians = 1.5707964f;  // +Y, toward the far goal
    bool jumpHeld = false;
};

bool OnGround(const standin::Body& car);
// The car's velocity after the player's input for one step of dt seconds (the physics
// then moves it). Hands off returns the velocity unchanged.
Vector Drive(const standin::Body& car, const DriveInput& input, float dt, Driver& driver);

} // namespace playground
