// The cars' controller: what held input does to a car's velocity and spin, as plain
// rules on numbers. The world applies them before each step (world.cpp); Bullet then
// resolves what the car runs into. Not Bullet's raycast vehicle: a car is one box whose
// velocity the controller sets, which keeps it cheap and predictable.
#pragma once

#include "host/types.h"

namespace world {

// Held input of one car. Axes run -1..1; the buttons act when pressed (held now, not
// held in the step before).
struct CarInput {
    float throttle = 0.0f;  // +1 forward, -1 brake and reverse
    float steer = 0.0f;     // +1 turns towards +yaw (right)
    float pitch = 0.0f;     // in the air: +1 raises the nose
    float yaw = 0.0f;       // in the air: +1 turns towards +yaw
    float roll = 0.0f;      // in the air: +1 lowers the right side
    bool jump = false;
    bool dive = false;
};

// What the controller remembers of a car between steps.
struct CarControl {
    bool jumpHeld = false;
    bool diveHeld = false;
    bool jumped = false;             // in the air after its own jump
    float sinceJumpSeconds = 0.0f;
    bool dived = false;
    bool righting = false;           // turning back onto its wheels after a righting jump
};

constexpr float kMaxDriveSpeedUps = 2300.0f;
constexpr float kThrottleAccelerationUps2 = 1600.0f;
constexpr float kBrakeDecelerationUps2 = 3500.0f;
constexpr float kCoastDecelerationUps2 = 525.0f;
// Slower than this along its forward axis a car stands: the engine's contacts leave a
// resting car creeping at a few millionths of a UU/s either way, which must not read as
// rolling against the throttle (and brake it to a standstill for ever).
constexpr float kStandstillUps = 1.0f;
constexpr float kSideGripUps2 = 3000.0f;         // how fast sideways sliding is taken out
constexpr float kTurnRadiusAtRestUu = 150.0f;    // the tightest turn, at walking pace
constexpr float kTurnRadiusAtTopUu = 1100.0f;    // the widest, at top speed
constexpr float kJumpUps = 500.0f;               // along the car's up
constexpr float kRightingJumpUps = 450.0f;       // straight up, for a car on its roof
constexpr float kRightingGainPerSecond = 6.0f;   // spin back per radian from upright
constexpr float kDiveWindowSeconds = 1.5f;       // after a jump
constexpr float kJumpLeaveSeconds = 0.1f;        // wheels still touching just after a jump
constexpr float kDiveLungeUps = 500.0f;          // forward, flat
constexpr float kDiveDownUps = 500.0f;           // added to any fall
constexpr float kDiveSpinRadps = 5.5f;           // a front flip
constexpr float kAirPitchRadps2 = 12.0f;
constexpr float kAirYawRadps2 = 9.0f;
constexpr float kAirRollRadps2 = 24.0f;
constexpr float kAirSpinDampingPerSecond = 4.0f;  // on an axis whose input is let go
constexpr float kMaxCarSpinRadps = 5.5f;
constexpr float kWheelReachUu = 14.0f;           // below the box: wheels' reach

// Each input axis clamped to -1..1; a non-finite one counts as 0.
CarInput SanitizedInput(const CarInput& input);

// Speed along the car's forward axis after one step of throttle, brake or coasting.
float DriveSpeedAfter(float forwardSpeed, float throttle, float dt);
// Yaw rate (rad/s) about the ground's normal while on wheels: the turn's radius
// widens from kTurnRadiusAtRestUu to kTurnRadiusAtTopUu with speed; reversing
// turns the other way, as a car does.
float SteerYawRate(float forwardSpeed, float steer);
// Air control: the car's spin about its own axes (x forward, y right, z up; rad/s,
// right-handed) after one step of pitch, yaw and roll input.
Vector AirSpinAfter(Vector localSpin, const CarInput& input, float dt);

// World-frame spin (rad/s) that turns a car whose up axis is `up` back onto its
// wheels, for the flight after a righting jump: about the level axis across `up`,
// faster the further it is from upright.
Vector RightingSpin(Vector up);

enum class Press { None, Jump, RightingJump, Dive };
// What a jump or dive press does now: a jump from the wheels, a righting jump for a
// car lying on its roof, side, nose or tail, a dive within the window after the car's
// own jump (once).
Press PressNow(const CarInput& input, const CarControl& control, bool onWheels, bool lying);
// The controller's memory after a step with this input and press.
CarControl ControlAfter(CarControl control, const CarInput& input, Press press, bool onWheels, float dt);

} // namespace world
