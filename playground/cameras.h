#pragma once

#include "host/types.h"
#include "world/rotation.h"

// The playground's cameras: as a script placed it, behind the player's car, or orbiting
// the ball under the mouse.
namespace playground {

enum class CameraMode { Script, Follow, Orbit };
constexpr const char* kCameraModeNames[] = {"as placed", "follow", "orbit"};  // by CameraMode
const char* CameraModeName(CameraMode mode);

// A camera as the stand-in host takes it.
struct CameraPose {
    Vector location;
    Rotator rotation;
};

// The rotation that looks from `from` toward `to` (roll 0): the chase camera's rule.
using world::LookAt;

constexpr float kFollowDistanceUu = 900.0f;
constexpr float kFollowHeightUu = 320.0f;
constexpr float kFollowLookAheadUu = 500.0f;
// Behind the car along its heading, a little above, looking past it.
CameraPose FollowCamera(Vector car, float yawRadians);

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
