/*
 * Computes the playground's camera poses and rigs. The follow camera sits behind the car using the
 * shared chase-camera rule. A rig can be taken from a placed camera's pose. The orbit camera
 * circles a target and is steered by mouse drags and the wheel. Orbit state lives in the caller's
 * Orbit value: TurnOrbit and ZoomOrbit change it, and OrbitCamera reads it.
 */
#include "playground/cameras.h"

#include <algorithm>
#include <cmath>

namespace playground {

// Indexes kCameraModeNames by the enum's value, so the names must stay in CameraMode's order.
const char* CameraModeName(CameraMode mode) { return kCameraModeNames[static_cast<int>(mode)]; }

CameraPose FollowPlayerCamera(Vector car, float yawRadians)
{
    return hostscript::ChaseCamera(hostscript::kFollowPlayer, car, std::cos(yawRadians), std::sin(yawRadians));
}

ChaseRule FollowPlayerRule(float stiffness)
{
    ChaseRule rule = hostscript::kFollowPlayer;
    rule.stiffness = stiffness;
    return rule;
}

CameraRig FollowPlayerRig(const ChaseRule& rule, const CameraRig& now, Vector car, float yawRadians, float seconds)
{
    // The aim point is lookAheadUu ahead of the car along its heading, at the car's own height.
    const Vector aim{car.X + std::cos(yawRadians) * rule.lookAheadUu, car.Y + std::sin(yawRadians) * rule.lookAheadUu,
                     car.Z};
    return hostscript::FollowRig(rule, now, car, yawRadians, aim, seconds);
}

CameraRig RigOfPose(Vector location, Rotator rotation, float reachUu)
{
    const world::CameraAxes axes = world::CameraAxesOf(rotation);
    // The aim point is reachUu along the rotation's forward axis from the camera's location.
    const Vector aim{location.X + static_cast<float>(axes.forward[0] * reachUu),
                     location.Y + static_cast<float>(axes.forward[1] * reachUu),
                     location.Z + static_cast<float>(axes.forward[2] * reachUu)};
    return CameraRig{location, aim, world::RadiansOf(rotation.Yaw)};
}

bool InView(const standin::ViewCamera& view, Vector point, Vector2 canvas)
{
    Vector2F screen;
    if (!standin::ProjectToCanvas(view, point, 0.0, screen)) return false;
    return screen.X >= 0.0f && screen.X <= static_cast<float>(canvas.X) && screen.Y >= 0.0f &&
           screen.Y <= static_cast<float>(canvas.Y);
}

void TurnOrbit(Orbit& orbit, float dxPixels, float dyPixels)
{
    // Dragging right lowers yaw and dragging down raises pitch; pitch is clamped to -0.1..1.45
    // radians so the camera cannot pass over the top.
    orbit.yawRadians -= dxPixels * kOrbitRadiansPerPixel;
    orbit.pitchRadians = std::clamp(orbit.pitchRadians + dyPixels * kOrbitRadiansPerPixel, kOrbitMinPitchRadians,
                                    kOrbitMaxPitchRadians);
}

void ZoomOrbit(Orbit& orbit, float wheelSteps)
{
    // Each wheel step scales the distance by 0.9, and positive steps zoom in. From 1800, two steps
    // in give 1458 and one step out gives 2000; the result is clamped to 300..8000.
    orbit.distanceUu =
        std::clamp(orbit.distanceUu * std::pow(0.9f, wheelSteps), kOrbitMinDistanceUu, kOrbitMaxDistanceUu);
}

CameraPose OrbitCamera(const Orbit& orbit, Vector target)
{
    const float cp = std::cos(orbit.pitchRadians);
    // Uses spherical coordinates: the horizontal radius is distance times cos(pitch). The default
    // yaw of -π/2 puts the camera on the target's -Y side.
    const Vector location{target.X + orbit.distanceUu * cp * std::cos(orbit.yawRadians),
                          target.Y + orbit.distanceUu * cp * std::sin(orbit.yawRadians),
                          target.Z + orbit.distanceUu * std::sin(orbit.pitchRadians)};
    return CameraPose{location, LookAt(location, target)};
}

} // namespace playground
