/*
 * Runs the playground's per-frame play logic over a shared PlayState. HandleShortcuts flips the
 * camera and clock state from keys, StepFreePlay advances the world by fixed steps under the
 * player's input, and PlaceCamera sets the host camera by mode. The functions share two
 * timestamps, lastUpdate and lastCameraMove, and the gliding rig with its rigFollowing flag. They
 * also share fovBeforeBallDegrees, which carries the field of view across the ball camera's on and
 * off. While a script plays, the camera keys still work, but the clock keys and free stepping are
 * skipped.
 */
#include "playground/play.h"

#include <algorithm>

#include "playground/transcript.h"
#include "script/run.h"
#include "playground/platform.h"
#include "world/rotation.h"

namespace playground {

void HandleShortcuts(PlayState& play, const PlayerInput& input)
{
    if (input.cameraKey) {
        // This sends Follow to Orbit and any other mode, Script included, to Follow. Choosing a
        // mode turns the ball camera off.
        play.cameraMode = play.cameraMode == CameraMode::Follow ? CameraMode::Orbit : CameraMode::Follow;
        play.ballCamera = false;
    }
    if (input.ballCameraKey) play.ballCamera = !play.ballCamera;
    // The return comes before the clock keys, because a playing script moves time through its own
    // steps.
    if (play.scriptPlaying) return;
    if (input.pauseKey) play.clock.paused = !play.clock.paused;
    // N also pauses a running world and then asks for exactly one step.
    if (input.stepKey) {
        play.clock.paused = true;
        play.clock.stepOnce = true;
    }
    // The index wraps: the last of kSlowMotionCount entries returns to 0.
    if (input.slowMotionKey) play.slowMotion = (play.slowMotion + 1) % kSlowMotionCount;
}

void StepFreePlay(PlayState& play, hostscript::ScriptRun& run, Transcript& transcript, const DriveInput& input)
{
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - play.lastUpdate).count();
    // The timestamp moves before the script check, so time spent while a script plays is not
    // stepped later as one burst.
    play.lastUpdate = now;
    if (play.scriptPlaying) return;
    play.clock.timeScale = kSlowMotions[play.slowMotion].timeScale;
    // Read before StepsDue is handed the clock, so the transcript can mark the single step.
    const bool oneStep = play.clock.paused && play.clock.stepOnce;
    const int steps = StepsDue(play.clock, elapsed);
    if (oneStep) transcript.OneStep();

    standin::Host& host = run.Host();
    const standin::ObjectAddress car = run.Car();
    for (int i = 0; i < steps; ++i) {
        // Input is also set on the first step after the keys are let go, while playerDriving is
        // still true. On that step the car gets the hands-off input once. The next step skips
        // this, leaving the car to what a script or situation holds.
        if (car != 0 && (!HandsOff(input) || play.playerDriving)) {
            host.SetCarInput(car, CarInputFor(input, host.CarOnWheels(car)));
            transcript.Hold(host.CarInputOf(car));
        }
        play.playerDriving = !HandsOff(input);
        run.Step();
    }
}

namespace {

// The gliding camera starts from the camera as it was placed (by a script, the orbit, a
// situation), or at `wanted` when there is none.
void StartGlide(PlayState& play, const standin::Host& host, const CameraRig& wanted)
{
    // Once the rig is following, this does nothing. Script and Orbit mode clear the flag, so the
    // next glide starts again from the camera as placed.
    if (play.rigFollowing) return;
    play.rig = host.Camera() != 0 ? RigOfPose(host.Location(host.Camera()), host.CameraRotation(), kGlideFromReachUu)
                                  : wanted;
    play.rigFollowing = true;
}

// The ball camera placed; false when there is no car or no ball to place it by.
bool PlaceBallCamera(PlayState& play, standin::Host& host, standin::ObjectAddress car, float currentFov, float seconds)
{
    const standin::ObjectAddress ball = host.Ball();
    if (car == 0 || ball == 0) return false;
    const Vector carAt = host.Location(car), ballAt = host.Location(ball);
    float heading = world::RadiansOf(host.Rotation(car).Yaw);
    hostscript::BallCameraHeading(carAt, ballAt, heading);
    StartGlide(play, host, hostscript::RigAt(play.playerCamera, carAt, heading, ballAt));
    play.rig = hostscript::BallCameraRig(play.playerCamera, play.rig, carAt, ballAt, seconds);
    // 0 means nothing is saved yet. The field of view is saved only on the first ball-camera
    // frame, so later frames do not overwrite it with the ball camera's own.
    if (play.fovBeforeBallDegrees == 0.0f) play.fovBeforeBallDegrees = currentFov;
    const CameraPose pose = hostscript::PoseOf(play.playerCamera, play.rig);
    host.SetCamera(pose.location, pose.rotation, hostscript::FovFor(play.playerCamera, currentFov));
    return true;
}

} // namespace

void PlaceCamera(PlayState& play, hostscript::ScriptRun& run, Transcript& transcript, const PlayerInput& input)
{
    standin::Host& host = run.Host();
    // A drag switches to orbit before the wheel check, so a zoom in the same frame already
    // applies.
    if (input.orbitDrag) {
        play.cameraMode = CameraMode::Orbit;
        play.ballCamera = false;
        TurnOrbit(play.orbit, input.dragXPixels, input.dragYPixels);
    }
    if (input.wheelSteps != 0.0f && play.cameraMode == CameraMode::Orbit && !play.ballCamera) {
        ZoomOrbit(play.orbit, input.wheelSteps);
        transcript.OrbitDistance(play.orbit.distanceUu);
    }
    const Clock::time_point now = Clock::now();
    // The camera's own elapsed time is capped at kMaxGlideSeconds, so a long stall between frames
    // moves the glide by at most that much.
    const float seconds = std::min(std::chrono::duration<float>(now - play.lastCameraMove).count(), kMaxGlideSeconds);
    play.lastCameraMove = now;
    const standin::ObjectAddress car = run.Car();
    const standin::ObjectAddress ball = host.Ball();
    const float currentFov = host.Camera() != 0 ? host.CameraFovDegrees() : standin::Host::kDefaultFovDegrees;
    // When there is no car or ball to place by, this falls through to the camera of the current
    // mode.
    if (play.ballCamera && PlaceBallCamera(play, host, car, currentFov, seconds)) return;
    // The field of view the ball camera took over comes back with the camera after it.
    const float fov = play.fovBeforeBallDegrees > 0.0f ? play.fovBeforeBallDegrees : currentFov;
    // The saved field of view is cleared here, so it is given back only on the first frame after
    // the ball camera.
    play.fovBeforeBallDegrees = 0.0f;
    CameraPose pose;
    switch (play.cameraMode) {
    case CameraMode::Script:
        play.rigFollowing = false;
        // The script's camera is set again only to restore a different field of view, and it keeps
        // its place and rotation.
        if (fov != currentFov && host.Camera() != 0)
            host.SetCamera(host.Location(host.Camera()), host.CameraRotation(), fov);
        return;
    case CameraMode::Follow: {
        // Without a car, both the camera and the rig are left as they are.
        if (car == 0) return;
        const ChaseRule rule = FollowPlayerRule(play.playerCamera.stiffness);
        const Vector carAt = host.Location(car);
        const float yaw = world::RadiansOf(host.Rotation(car).Yaw);
        // A glide that starts here starts from the camera as placed, towards where the rule puts it.
        StartGlide(play, host, FollowPlayerRig(FollowPlayerRule(0.0f), play.rig, carAt, yaw, 0.0f));
        play.rig = FollowPlayerRig(rule, play.rig, carAt, yaw, seconds);
        pose = hostscript::PoseOf(rule, play.rig);
        break;
    }
    case CameraMode::Orbit:
        play.rigFollowing = false;
        // The orbit centres on the ball, else on the car, else on the origin.
        pose = OrbitCamera(play.orbit, ball != 0 ? host.Location(ball)
                                       : car != 0 ? host.Location(car)
                                                  : Vector{0.0f, 0.0f, 0.0f});
        break;
    }
    host.SetCamera(pose.location, pose.rotation, fov);
}

} // namespace playground
