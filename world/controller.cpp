#include "world/controller.h"

#include <cmath>

#include "world/own_math.h"
#include "world/vector_math.h"

namespace world {

namespace {

float Clamped(float value)
{
    if (!std::isfinite(value)) return 0.0f;
    return value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value;
}

// One axis of air control: input drives the spin, a released axis settles.
float AirAxis(float spin, float input, float accelerationRadps2, float dt)
{
    if (input != 0.0f) return spin + input * accelerationRadps2 * dt;
    return spin * (1.0f - kAirSpinDampingPerSecond * dt);
}

} // namespace

CarInput SanitizedInput(const CarInput& input)
{
    CarInput out = input;
    out.throttle = Clamped(input.throttle);
    out.steer = Clamped(input.steer);
    out.pitch = Clamped(input.pitch);
    out.yaw = Clamped(input.yaw);
    out.roll = Clamped(input.roll);
    return out;
}

float DriveSpeedAfter(float forwardSpeed, float throttle, float dt)
{
    if (throttle == 0.0f) return Approach(forwardSpeed, 0.0f, kCoastDecelerationUps2 * dt);
    const bool braking = forwardSpeed * throttle < 0.0f && std::fabs(forwardSpeed) > kStandstillUps;
    if (braking) return Approach(forwardSpeed, 0.0f, kBrakeDecelerationUps2 * std::fabs(throttle) * dt);
    const float target = throttle * kMaxDriveSpeedUps;
    if (std::fabs(forwardSpeed) >= std::fabs(target)) return Approach(forwardSpeed, target, kCoastDecelerationUps2 * dt);
    return Approach(forwardSpeed, target, kThrottleAccelerationUps2 * std::fabs(throttle) * dt);
}

float SteerYawRate(float forwardSpeed, float steer)
{
    const float share = std::fmin(std::fabs(forwardSpeed) / kMaxDriveSpeedUps, 1.0f);
    const float radius = kTurnRadiusAtRestUu + (kTurnRadiusAtTopUu - kTurnRadiusAtRestUu) * share;
    return steer * forwardSpeed / radius;
}

Vector AirSpinAfter(Vector localSpin, const CarInput& input, float dt)
{
    // Raising the nose turns about the right axis the negative way; lowering the right
    // side turns about the forward axis the negative way (see rotation.h).
    Vector spin{AirAxis(localSpin.X, -input.roll, kAirRollRadps2, dt),
                AirAxis(localSpin.Y, -input.pitch, kAirPitchRadps2, dt),
                AirAxis(localSpin.Z, input.yaw, kAirYawRadps2, dt)};
    return ClampLength(spin, kMaxCarSpinRadps);
}

Vector RightingSpin(Vector up)
{
    const Vector axis = Cross(up, Vector{0.0f, 0.0f, 1.0f});
    const float length = Length(axis);
    const float cosine = up.Z < -1.0f ? -1.0f : up.Z > 1.0f ? 1.0f : up.Z;
    const float angle = Acos(cosine);
    // Upside down exactly the axis is undefined: any level axis will do.
    const Vector unit = length > 1e-4f ? Scale(axis, 1.0f / length) : Vector{1.0f, 0.0f, 0.0f};
    return Scale(unit, std::fmin(kRightingGainPerSecond * angle, kMaxCarSpinRadps));
}

Press PressNow(const CarInput& input, const CarControl& control, bool onWheels, bool lying)
{
    const bool jumpPressed = input.jump && !control.jumpHeld;
    const bool divePressed = input.dive && !control.diveHeld;
    if (jumpPressed && onWheels) return Press::Jump;
    if (jumpPressed && lying) return Press::RightingJump;
    if (divePressed && !onWheels && control.jumped && !control.dived && control.sinceJumpSeconds <= kDiveWindowSeconds)
        return Press::Dive;
    return Press::None;
}

CarControl ControlAfter(CarControl control, const CarInput& input, Press press, bool onWheels, float dt)
{
    control.jumpHeld = input.jump;
    control.diveHeld = input.dive;
    if (press == Press::Jump) {
        control.jumped = true;
        control.dived = false;
        control.sinceJumpSeconds = 0.0f;
        return control;
    }
    if (press == Press::Dive) control.dived = true;
    if (press == Press::RightingJump) control.righting = true;
    if (onWheels && press != Press::RightingJump) control.righting = false;
    if (control.jumped) control.sinceJumpSeconds += dt;
    // Back on the wheels a while after the jump: the next jump starts afresh.
    if (onWheels && control.sinceJumpSeconds > kJumpLeaveSeconds) control.jumped = false;
    return control;
}

} // namespace world
