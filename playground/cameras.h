#pragma once

#include "host/types.h"
#include "script/chase_camera.h"
#include "world/rotation.h"

// The playground's cameras: as a script placed it, behind the player's car, or orbiting
// the ball under the mouse.
namespace playground {

enum class CameraMode { Script, Follow, Orbit };
constexpr const char* kCameraModeNames[] = {"as placed", "follow", "orbit"};  // by CameraMode
const char* CameraModeName(CameraMode mode);

using hostscript::CameraPose;
using world::LookAt;

// Behind the player's car along its heading, a little above, looking past it: the chase
// camera's rule (script/chase_camera.h) with the playground's distances.
CameraPose FollowPlayerCamera(Vector car, float yawRadians);

// Orbit: angles about a target, set with the mouse.
struct Orbit {
    float yawRadians = -1.5707964f;  // seen from -Y
    float pitchRadians = 0.35f;      // from above
    float distanceUu = 1800.0f;
};
constexpr float kOrbitRadiansPerPixel = 0.006f;
constexpr float kOrbitMinPitchRadians = -0.1f, kOrbitMaxPitchRadians = 1.45f;
constexpr float kOrbitMinDistanceUu = 300.0f, kOrbitMaxDistanceUu = 8000.0f;
void TurnOrbit(Orbit& orbit, float dxPixels, float dyPixels);
void ZoomOrbit(Orbit& orbit, float wheelSteps);
CameraPose OrbitCamera(const Orbit& orbit, Vector target);

} // namespace playground
