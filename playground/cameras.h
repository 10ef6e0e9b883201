#pragma once

#include "host/types.h"
#include "script/chase_camera.h"
#include "standin/camera.h"
#include "world/rotation.h"

// The playground's cameras: as a script placed it, behind the player's car, or orbiting
// the ball under the mouse; and the ball camera, toggled on over any of them.
namespace playground {

enum class CameraMode { Script, Follow, Orbit };
constexpr const char* kCameraModeNames[] = {"as placed", "follow", "orbit"};  // by CameraMode
const char* CameraModeName(CameraMode mode);
constexpr const char* kBallCameraName = "ball";  // the `camera:` line's name while the ball camera is on

using hostscript::CameraPose;
using hostscript::CameraRig;
using hostscript::ChaseRule;
using world::LookAt;

// Behind the player's car along its heading, a little above, looking past it: the chase
// camera's rule (script/chase_camera.h) with the playground's distances.
CameraPose FollowPlayerCamera(Vector car, float yawRadians);
// The follow camera's rule with the player's stiffness: it lags as the ball camera does.
ChaseRule FollowPlayerRule(float stiffness);
// The follow camera `seconds` on from `now`, behind a car yawed by yawRadians.
CameraRig FollowPlayerRig(const ChaseRule& rule, const CameraRig& now, Vector car, float yawRadians, float seconds);
// A rig where a placed camera stands: its place, the point reachUu along its look, and its
// line across the floor; the camera a glide starts from.
CameraRig RigOfPose(Vector location, Rotator rotation, float reachUu);
constexpr float kGlideFromReachUu = 1000.0f;  // a placed camera's aim, this far along its look
constexpr float kMaxGlideSeconds = 0.1f;      // a longer frame (a stall) moves the camera as this long does

// Whether a point shows through the view: in front of the camera, its canvas point
// within the canvas.
bool InView(const standin::ViewCamera& view, Vector point, Vector2 canvas);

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
