/*
 * Places third-person cameras behind a body along a heading, held inside the arena's walls and
 * aimed at a point ahead or at the ball. ChaseCamera gives a pose at once. The rig functions carry
 * a CameraRig from frame to frame, easing heading, place and aim toward their targets by a
 * fraction that LagKept derives from the rule's stiffness and the frame's seconds. PoseOf turns a
 * rig into a pose.
 */
#include "script/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "world/arena.h"
#include "world/rotation.h"

namespace hostscript {
namespace {

// Bounds the pitch after tilting, so a tilt cannot carry the look past straight up or down.
constexpr std::int32_t kQuarterTurnUnits = world::kRotationUnitsPerTurn / 4;  // straight up, in rotation units
constexpr float kTurnRadians = static_cast<float>(2.0 * world::kPi);

// `now` moved towards `wanted`, `kept` of the way left to go.
Vector Blend(Vector now, Vector wanted, float kept)
{
    // A kept of 0 gives `wanted` and 1 leaves `now`; for example, now.X 100, wanted.X 0 and kept
    // 0.25 give 25.
    return Vector{wanted.X + (now.X - wanted.X) * kept, wanted.Y + (now.Y - wanted.Y) * kept,
                  wanted.Z + (now.Z - wanted.Z) * kept};
}

// The angle from `wanted` to `now` the shorter way round, within -pi..pi.
float AngleBetween(float now, float wanted)
{
    // For now 3.0 and wanted -3.0 the raw difference is 6.0, which becomes about -0.28. A
    // non-finite heading counts as no difference.
    const float difference = std::remainder(now - wanted, kTurnRadians);
    return std::isfinite(difference) ? difference : 0.0f;
}

Vector AheadOf(Vector body, float headingX, float headingY, float distanceUu)
{
    return Vector{body.X + headingX * distanceUu, body.Y + headingY * distanceUu, body.Z};
}

} // namespace

Vector ChaseLocation(const ChaseRule& rule, Vector body, float headingX, float headingY)
{
    // Behind the body against the heading by the rule's distance, and raised by its height.
    Vector location{body.X - headingX * rule.distanceUu, body.Y - headingY * rule.distanceUu, body.Z + rule.heightUu};
    const float xLimit = world::kArenaHalfWidthUu - kChaseWallMarginUu;
    const float yLimit = world::kArenaHalfLengthUu - kChaseWallMarginUu;
    location.X = std::clamp(location.X, -xLimit, xLimit);
    location.Y = std::clamp(location.Y, -yLimit, yLimit);
    // Z stays a margin above the floor and a margin below the ceiling.
    location.Z = std::clamp(location.Z, kChaseWallMarginUu, world::kArenaHeightUu - kChaseWallMarginUu);
    return location;
}

Rotator ChaseRotation(const ChaseRule& rule, Vector location, Vector aim)
{
    Rotator rotation = world::LookAt(location, aim);
    // An angle of 0 leaves the look exactly as it was (the script's cameras are compared bit for bit).
    if (rule.angleDegrees != 0.0f) {
        const std::int32_t tilt =
            world::RotationUnitsOf(static_cast<float>(rule.angleDegrees * world::kPi / 180.0));
        rotation.Pitch = std::clamp(rotation.Pitch + tilt, -kQuarterTurnUnits, kQuarterTurnUnits);
    }
    return rotation;
}

CameraPose ChaseCamera(const ChaseRule& rule, Vector target, float headingX, float headingY)
{
    const Vector location = ChaseLocation(rule, target, headingX, headingY);
    return CameraPose{location, ChaseRotation(rule, location, AheadOf(target, headingX, headingY, rule.lookAheadUu))};
}

const ChaseRule& FollowRule(Follow follow) { return follow == Follow::Ball ? kChaseBall : kChaseCar; }

CameraPose FollowCamera(Follow follow, Vector target, int carYawUnits)
{
    // The ball has no heading of its own, so its camera always looks along +Y.
    if (follow == Follow::Ball) return ChaseCamera(FollowRule(follow), target, 0.0f, 1.0f);
    const float yaw = world::RadiansOf(carYawUnits);
    return ChaseCamera(FollowRule(follow), target, std::cos(yaw), std::sin(yaw));
}

float FovFor(const ChaseRule& rule, float currentFovDegrees)
{
    // A rule field of view of 0 or less keeps the camera's current one.
    return rule.fovDegrees > 0.0f ? rule.fovDegrees : currentFovDegrees;
}

bool BallCameraHeading(Vector car, Vector ball, float& headingRadians)
{
    const float dx = ball.X - car.X, dy = ball.Y - car.Y;
    // Written as a negated >= so that a NaN distance also fails. The heading is left untouched
    // when the ball is within reach.
    if (!(std::sqrt(dx * dx + dy * dy) >= kBallCameraMinReachUu)) return false;
    headingRadians = std::atan2(dy, dx);
    return true;
}

float LagKept(float stiffness, float seconds)
{
    // A stiffness of 1 gives no lag; a stiffness of 0.5 gives half of kLooseLagSeconds.
    const float lagSeconds = (1.0f - std::clamp(stiffness, 0.0f, 1.0f)) * kLooseLagSeconds;
    if (!(lagSeconds > 0.0f)) return 0.0f;  // rigid (a stiffness that is not a number too)
    // A frame as long as the lag keeps e^-1, about 0.37, of the way. Negative seconds keep all of
    // it.
    return std::exp(-std::max(seconds, 0.0f) / lagSeconds);
}

CameraRig RigAt(const ChaseRule& rule, Vector body, float headingRadians, Vector aim)
{
    return CameraRig{ChaseLocation(rule, body, std::cos(headingRadians), std::sin(headingRadians)), aim,
                     headingRadians};
}

CameraRig FollowRig(const ChaseRule& rule, const CameraRig& now, Vector body, float headingRadians, Vector aim,
                    float seconds)
{
    const float kept = LagKept(rule.stiffness, seconds);
    // With nothing kept, the rig jumps straight to its target.
    if (kept == 0.0f) return RigAt(rule, body, headingRadians, aim);
    CameraRig next;
    // The heading covers the share (1 - kept) of the short-way angle in one frame.
    next.headingRadians = headingRadians + AngleBetween(now.headingRadians, headingRadians) * kept;
    // The place follows the line as it turns, so a line swung round carries the camera
    // round the body rather than through it.
    const Vector wanted =
        ChaseLocation(rule, body, std::cos(next.headingRadians), std::sin(next.headingRadians));
    next.location = Blend(now.location, wanted, kept);
    next.aim = Blend(now.aim, aim, kept);
    return next;
}

CameraRig BallCameraRig(const ChaseRule& rule, const CameraRig& now, Vector car, Vector ball, float seconds)
{
    float heading = now.headingRadians;
    // When the car is too near the ball, the rig's previous heading stays.
    BallCameraHeading(car, ball, heading);
    return FollowRig(rule, now, car, heading, ball, seconds);
}

CameraPose PoseOf(const ChaseRule& rule, const CameraRig& rig)
{
    return CameraPose{rig.location, ChaseRotation(rule, rig.location, rig.aim)};
}

} // namespace hostscript
