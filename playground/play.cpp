#include "playground/play.h"

#include "playground/transcript.h"
#include "script/run.h"
#include "playground/platform.h"
#include "world/rotation.h"

namespace playground {

void HandleShortcuts(PlayState& play, const PlayerInput& input)
{
    if (input.cameraKey)
        play.cameraMode = play.cameraMode == CameraMode::Follow ? CameraMode::Orbit : CameraMode::Follow;
    if (play.scriptPlaying) return;
    if (input.pauseKey) play.clock.paused = !play.clock.paused;
    if (input.stepKey) {
        play.clock.paused = true;
        play.clock.stepOnce = true;
    }
    if (input.slowMotionKey) play.slowMotion = (play.slowMotion + 1) % kSlowMotionCount;
}

void StepFreePlay(PlayState& play, hostscript::ScriptRun& run, Transcript& transcript, const DriveInput& input)
{
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - play.lastUpdate).count();
    play.lastUpdate = now;
    if (play.scriptPlaying) return;
    play.clock.timeScale = kSlowMotions[play.slowMotion].timeScale;
    const bool oneStep = play.clock.paused && play.clock.stepOnce;
    const int steps = StepsDue(play.clock, elapsed);
    if (oneStep) transcript.OneStep();

    standin::Host& host = run.Host();
    const standin::ObjectAddress car = run.Car();
    for (int i = 0; i < steps; ++i) {
        if (car != 0 && (!HandsOff(input) || play.playerDriving)) {
            host.SetCarInput(car, CarInputFor(input, host.CarOnWheels(car)));
            transcript.Hold(host.CarInputOf(car));
        }
        play.playerDriving = !HandsOff(input);
        run.Step();
    }
}

void PlaceCamera(PlayState& play, hostscript::ScriptRun& run, Transcript& transcript, const PlayerInput& input)
{
    standin::Host& host = run.Host();
    if (input.orbitDrag) {
        play.cameraMode = CameraMode::Orbit;
        TurnOrbit(play.orbit, input.dragXPixels, input.dragYPixels);
    }
    if (input.wheelSteps != 0.0f && play.cameraMode == CameraMode::Orbit) {
        ZoomOrbit(play.orbit, input.wheelSteps);
        transcript.OrbitDistance(play.orbit.distanceUu);
    }
    const standin::ObjectAddress car = run.Car();
    const standin::ObjectAddress ball = host.Ball();
    CameraPose pose;
    switch (play.cameraMode) {
    case CameraMode::Script:
        return;
    case CameraMode::Follow:
        if (car == 0) return;
        pose = FollowPlayerCamera(host.Location(car), world::RadiansOf(host.Rotation(car).Yaw));
        break;
    case CameraMode::Orbit:
        pose = OrbitCamera(play.orbit, ball != 0 ? host.Location(ball)
                                       : car != 0 ? host.Location(car)
                                                  : Vector{0.0f, 0.0f, 0.0f});
        break;
    }
    host.SetCamera(pose.location, pose.rotation, host.Camera() != 0 ? host.CameraFovDegrees()
                                                                    : standin::Host::kDefaultFovDegrees);
}

} // namespace playground
