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

// Linear between the points (x[i], y[i]), flat beyond the ends.
template <int N>
float Piecewise(const float (&x)[N], const float (&y)[N], float at)
{
    if (at <= x[0]) return y[0];
    for (int i = 1; i < N; ++i)
        if (at <= x[i]) return y[i - 1] + (y[i] - y[i - 1]) * (at - x[i - 1]) / (x[i] - x[i - 1]);
    return y[N - 1];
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

float ThrottleFactor(float speed)
{
    static const float kSpeeds[] = {0.0f, kThrottleFallSpeedUps, kMaxThrottleSpeedUps};
    static const float kFactors[] = {1.0f, kThrottleFactorAtFall, 0.0f};
    return Piecewise(kSpeeds, kFactors, std::fabs(speed));
}

float DriveSpeedAfter(float forwardSpeed, float throttle, float dt)
{
    const float speed = std::fabs(forwardSpeed);
    if (std::fabs(throttle) < kThrottleDeadZone) {
        const float deceleration = speed < kCoastStopSpeedUps ? kBrakeDecelerationUps2 : kCoastDecelerationUps2;
        return Approach(forwardSpeed, 0.0f, deceleration * dt);
    }
    if (forwardSpeed * throttle < 0.0f && speed > kStandstillUps)
        return Approach(forwardSpeed, 0.0f, kBrakeDecelerationUps2 * dt);
    // Past the throttle's top speed (boosted there, say) the factor is 0: no push.
    return forwardSpeed + throttle * kThrottleAccelerationUps2 * ThrottleFactor(forwardSpeed) * dt;
}

float TurnDeceleration(float forwardSpeed, float yawRate) { return kTurnSlipShare * std::fabs(forwardSpeed * yawRate); }

float MaxSteerAngle(float speed)
{
    static const float kSpeeds[] = {0.0f, 500.0f, 1000.0f, 1500.0f, 1750.0f, 3000.0f};
    static const float kAngles[] = {0.53356f, 0.31930f, 0.18203f, 0.10570f, 0.08507f, 0.03454f};
    return Piecewise(kSpeeds, kAngles, std::fabs(speed));
}

float SteerYawRate(float forwardSpeed, float steer)
{
    const float angle = steer * MaxSteerAngle(forwardSpeed);
    return forwardSpeed * (Sin(angle) / Cos(angle)) / kWheelBaseUu;
}

float SideGrip(float forwardSpeed, float sideSpeed, bool handbrake)
{
    const float total = std::sqrt(forwardSpeed * forwardSpeed + sideSpeed * sideSpeed);
    const float slide = total > 0.0f ? std::fabs(sideSpeed) / total : 0.0f;
    const float grip = 1.0f - (1.0f - kMinSideGrip) * slide;
    return handbrake ? grip * kHandbrakeGrip : grip;
}

Vector AirAngularAcceleration(Vector localSpin, const CarInput& input)
{
    // Raising the nose turns about the right axis the negative way; lowering the right
    // side turns about the forward axis the negative way (rotation.h). Pitch and yaw
    // settle by themselves only as far as their stick is let go; roll always.
    const float pitch = input.pitch, yaw = input.yaw, roll = input.roll;
    return {-kAirTorqueRadps2.Z * roll + kAirDampingPerSecond.Z * localSpin.X,
            -kAirTorqueRadps2.X * pitch + kAirDampingPerSecond.X * (1.0f - std::fabs(pitch)) * localSpin.Y,
            kAirTorqueRadps2.Y * yaw + kAirDampingPerSecond.Y * (1.0f - std::fabs(yaw)) * localSpin.Z};
}

Flat DodgeDirection(const CarInput& input)
{
    if (input.dive) return {1.0f, 0.0f};
    if (std::fabs(input.pitch) + std::fabs(input.yaw) + std::fabs(input.roll) < kDodgeDeadZone) return {};
    // Stick forward (pitch -1) dodges forward; yaw (or roll, the same stick) sideways.
    const float forward = -input.pitch;
    const float right = Clamped(input.yaw + input.roll);
    const float length = std::sqrt(forward * forward + right * right);
    if (length < 0.1f) return {};
    return {forward / length, right / length};
}

Flat DodgeVelocityChange(Flat direction, float forwardSpeed)
{
    const float share = std::fabs(forwardSpeed) / kMaxCarSpeedUps;
    const float forwardScale = direction.forward >= 0.0f ? 1.0f : kDodgeBackScale * (1.0f + kDodgeBackSpeedScale * share);
    const float sideScale = 1.0f + kDodgeSideSpeedScale * share;
    return {kDodgeUps * direction.forward * forwardScale, kDodgeUps * direction.right * sideScale};
}

Vector FlipAngularAcceleration(Flat direction)
{
    // Forward: the nose goes down (positive about the right axis); right: the right
    // side goes down (negative about the forward axis).
    return {-kFlipRollRadps2 * direction.right, kFlipPitchRadps2 * direction.forward, 0.0f};
}

float TouchExtraFactor(float closingSpeed)
{
    static const float kSpeeds[] = {500.0f, 2300.0f, 4600.0f};
    static const float kFactors[] = {0.65f, 0.55f, 0.30f};
    return Piecewise(kSpeeds, kFactors, closingSpeed);
}

Vector TouchExtraVelocity(Vector carLocation, Vector carForward, Vector carVelocity, Vector ballLocation,
                          Vector ballVelocity)
{
    Vector offset = Sub(ballLocation, carLocation);
    offset.Z *= kTouchZScale;
    const float length = Length(offset);
    if (length <= 0.0f) return {};
    offset = Scale(offset, 1.0f / length);
    offset = Sub(offset, Scale(carForward, kTouchForwardCut * Dot(offset, carForward)));
    const float cutLength = Length(offset);
    if (cutLength <= 0.0f) return {};
    const Vector direction = Scale(offset, 1.0f / cutLength);
    const float speed = std::fmin(Length(Sub(ballVelocity, carVelocity)), kTouchMaxSpeedUps);
    return Scale(direction, speed * TouchExtraFactor(speed));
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

} // namespace world
