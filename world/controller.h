// The car's rules as the game measures them, as plain functions on numbers: throttle,
// brake and coast, steering and sideways grip, boost, the jump and its second jump
// (double jump or dodge), air control, and the extra velocity a car gives the ball it
// touches. The world (world.cpp) applies them to its Bullet bodies before each step and
// keeps between steps what a car remembers (CarControl). Units: UU, UU/s, UU/s², rad/s,
// rad/s²; the car's own axes are x forward, y right, z up (rotation.h).
#pragma once

#include "host/types.h"

namespace world {

// Held input of one car. Axes run -1..1; the buttons act when pressed (held now, not
// held in the step before), boost and handbrake while held.
struct CarInput {
    float throttle = 0.0f;  // +1 forward, -1 brake and reverse; in the air a small push
    float steer = 0.0f;     // on the wheels: +1 turns towards +yaw (right)
    float pitch = 0.0f;     // in the air: +1 raises the nose; -1 with a second jump: dodge forward
    float yaw = 0.0f;       // in the air: +1 turns towards +yaw; with a second jump: dodge sideways
    float roll = 0.0f;      // in the air: +1 lowers the right side
    bool jump = false;
    bool dive = false;      // the jump pressed with the stick forward: a forward dodge
    bool boost = false;
    bool handbrake = false;
};

// Driving on the wheels.
constexpr float kThrottleAccelerationUps2 = 1600.0f;  // times ThrottleFactor(speed)
constexpr float kThrottleFallSpeedUps = 1400.0f;      // the factor falls to 0.1 here...
constexpr float kThrottleFactorAtFall = 0.1f;
constexpr float kMaxThrottleSpeedUps = 1410.0f;       // ...and to 0 here
constexpr float kBrakeDecelerationUps2 = 3500.0f;     // throttle against the motion
constexpr float kCoastDecelerationUps2 = 525.0f;      // no throttle
constexpr float kCoastStopSpeedUps = 25.0f;           // coasting slower than this brakes
constexpr float kThrottleDeadZone = 0.01f;            // less throttle than this is none
// Slower than this along its forward axis a car stands: throttle either way drives
// rather than brakes (the engine leaves a resting car creeping by millionths).
constexpr float kStandstillUps = 1.0f;
constexpr float kMaxCarSpeedUps = 2300.0f;
constexpr float kWheelBaseUu = 85.0f;                 // front axle 51.25 ahead, back 33.75 behind
constexpr float kMinSideGrip = 0.2f;                  // sideways grip of a wheel sliding sideways
constexpr float kHandbrakeGrip = 0.1f;                // the handbrake's share of the grip
constexpr float kStickyShareOfGravity = 0.5f;
// A turning car's wheels hold it on its curve (a sideways acceleration of speed x yaw
// rate); their slip costs this share of that along its motion. At full lock from rest
// the world then follows the game's published curve, 1234 x (1 - e^(-t / 0.747)) UU/s,
// within 1.2 % at 1, 2 and 5 s.
constexpr float kTurnSlipShare = 0.115f;

// Boost: along the car's forward, on the wheels and in the air alike; throttle counts
// as full while boosting (in the air that adds the air throttle: 1058.34 in all).
constexpr float kBoostUps2 = 991.67f;
constexpr float kMinBoostSeconds = 0.1f;

// Jump, second jump, dodge.
constexpr float kJumpUps = 291.67f;              // along the car's up, at the press
constexpr float kJumpHoldUps2 = 1458.33f;        // along up while held
constexpr float kMaxJumpHoldSeconds = 0.2f;
constexpr float kMinJumpHoldSeconds = 0.025f;
constexpr int kJumpStickySteps = 3;              // the sticky force still acts this many steps
constexpr float kSecondJumpWindowSeconds = 1.25f;  // after the first jump's hold ended
constexpr float kDodgeDeadZone = 0.5f;           // |pitch| + |yaw| + |roll| below: a double jump
constexpr float kDodgeUps = 500.0f;
constexpr float kDodgeSideSpeedScale = 0.9f;     // sideways: x (1 + this * |forward speed| / 2300)
constexpr float kDodgeBackScale = 16.0f / 15.0f; // backwards: x this...
constexpr float kDodgeBackSpeedScale = 1.5f;     // ...x (1 + this * |forward speed| / 2300)
constexpr float kFlipPitchRadps2 = 224.0f;       // about the right axis, front or back flip
constexpr float kFlipRollRadps2 = 260.0f;        // about the forward axis, side flip
constexpr float kFlipSeconds = 0.65f;
constexpr float kFlipDampStartSeconds = 0.15f;   // vertical velocity x kFlipDamping each step, before its gravity...
constexpr float kFlipDampRisingEndSeconds = 0.21f;  // ...while rising, until this
constexpr float kFlipDamping = 0.65f;

// In the air.
constexpr Vector kAirTorqueRadps2{12.46f, 9.11f, 38.34f};     // pitch, yaw, roll at full stick
constexpr Vector kAirDampingPerSecond{-2.876f, -1.917f, -4.794f};  // pitch, yaw, roll
constexpr float kAirThrottleUps2 = 66.67f;
constexpr float kMaxCarSpinRadps = 5.5f;

// A car on its roof or side jumps back onto its wheels: straight up, turning upright.
constexpr float kRightingJumpUps = 450.0f;
constexpr float kRightingGainPerSecond = 6.0f;   // spin back per radian from upright

// Each input axis clamped to -1..1; a non-finite one counts as 0.
CarInput SanitizedInput(const CarInput& input);

// The share of the throttle's acceleration at a forward speed (either way): 1 at rest,
// 0.1 at 1400 UU/s, 0 from 1410.
float ThrottleFactor(float speed);
// Speed along the car's forward axis after one step on the wheels of throttle, brake or
// coasting (no boost; a boosting car's throttle is 1).
float DriveSpeedAfter(float forwardSpeed, float throttle, float dt);
// The speed (UU/s²) a car on its wheels loses to its turn, at a forward speed and a yaw rate.
float TurnDeceleration(float forwardSpeed, float yawRate);
// How far the front wheels turn at full steer, at a forward speed (either way).
float MaxSteerAngle(float speed);
// Yaw rate (rad/s, about the ground's normal) of a car on its wheels at `forwardSpeed`
// with its front wheels turned by `steer` times MaxSteerAngle: the front and back axles
// rolling without sliding (reversing turns the other way, as a car does).
float SteerYawRate(float forwardSpeed, float steer);
// The share of the sideways velocity the wheels take out in a step: 1 rolling straight,
// falling to kMinSideGrip sliding sideways, a tenth of that with the handbrake.
float SideGrip(float forwardSpeed, float sideSpeed, bool handbrake);
// Air control: angular acceleration about the car's own axes (x forward, y right, z up)
// for a spin about those axes and the input held.
Vector AirAngularAcceleration(Vector localSpin, const CarInput& input);

// The direction of a dodge from the stick, in the car's flat frame (x forward, y right),
// unit length; {0, 0} for a centred stick (a double jump).
struct Flat {
    float forward = 0.0f;
    float right = 0.0f;
};
// A held dive is a forward dodge whatever the stick.
Flat DodgeDirection(const CarInput& input);
// The dodge's velocity change in the car's flat frame for that direction and the car's
// speed along its forward axis.
Flat DodgeVelocityChange(Flat direction, float forwardSpeed);
// The flip's angular acceleration about the car's own axes for a dodge direction.
Vector FlipAngularAcceleration(Flat direction);

// The extra velocity the ball gets from a car's touch (car and ball as they met).
Vector TouchExtraVelocity(Vector carLocation, Vector carForward, Vector carVelocity, Vector ballLocation,
                          Vector ballVelocity);
constexpr float kTouchZScale = 0.35f;            // the offset's height counts this much
constexpr float kTouchForwardCut = 0.35f;        // of the offset's part along the car's forward
constexpr float kTouchMaxSpeedUps = 4600.0f;
constexpr int kTouchExtraEverySteps = 2;         // at most once in this many steps for a car
// The share of the closing speed the extra velocity has: 0.65 up to 500 UU/s, 0.55 at
// 2300, 0.30 at 4600.
float TouchExtraFactor(float closingSpeed);

// World-frame spin (rad/s) that turns a car whose up axis is `up` back onto its wheels
// after a righting jump: about the level axis across `up`, faster the further it is
// from upright.
Vector RightingSpin(Vector up);

// What a car remembers between steps: the buttons held, the jump and its hold, the
// second jump, the flip under way, the boost.
struct CarControl {
    bool jumpHeld = false;
    bool diveHeld = false;
    bool jumped = false;              // in the air after its own jump
    bool holding = false;             // the jump's hold still pushes
    int jumpSteps = 0;                // steps since the jump was pressed
    int sinceHoldEndSteps = 0;
    bool secondJumpUsed = false;      // a double jump or a dodge since leaving the wheels
    bool flipping = false;
    int flipSteps = 0;                // since the dodge
    Flat flipDirection;
    bool boosting = false;
    int boostSteps = 0;               // since the boost started, while it lasts
    bool righting = false;            // turning back onto its wheels after a righting jump
};

} // namespace world
