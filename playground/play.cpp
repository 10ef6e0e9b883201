#include "playground/play.h"

#include "playground/app.h"
#include "playground/platform.h"
#include "world/rotation.h"

namespace playground {

void HandleShortcuts(App& app, const PlayerInput& input)
{
    PlayState& play = app.play;
    if (input.cameraKey)
        play.cameraMode = play.cameraMode == CameraMode::Follow ? CameraMode::Orbit : CameraMode::Follow;
    if (input.saveReplayKey) {
        std::string path;
        SaveReplay(app, path);
    }
    if (input.saveClipKey) SaveClip(app);
    if (play.scriptPlaying) return;
    if (input.pauseKey) play.clock.paused = !play.clock.paused;
    if (input.stepKey) {
        play.clock.paused = true;
        play.clock.stepOnce = true;
    }
    if (input.slowMotionKey) play.slowMotion = (play.slowMotion + 1) % kSlowMotionCount;
    if (input.resetKey) RunSituation(app, ResetSituation());
}

void StepWorld(App& app, const DriveInput& input)
{
    PlayState& play = app.play;
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - play.lastUpdate).count();
    play.lastUpdate = now;
    if (play.scriptPlaying) return;
    play.clock.timeScale = kSlowMotions[play.slowMotion].timeScale;
    const bool oneStep = play.clock.paused && play.clock.stepOnce;
    const int steps = StepsDue(play.clock, elapsed);
    if (oneStep) app.transcript->OneStep();

    standin::Host& host = app.run->Host();
    const standin::ObjectAddress car = app.run->Car();
    for (int i = 0; i < steps; ++i) {
        if (car != 0 && (!HandsOff(input) || play.playerDriving)) {
            host.SetCarInput(car, CarInputFor(input, host.CarOnWheels(car)));
            app.transcript->Hold(host.CarInputOf(car));
        }
        play.playerDriving = !HandsOff(input);
        app.run->Step();
    }
}

void PlaceCamera(App& app, const PlayerInput& input)
{
    PlayState& play = app.play;
    standin::Host& host = app.run->Host();
    if (input.orbitDrag) {
        play.cameraMode = CameraMode::Orbit;
        TurnOrbit(play.orbit, input.dragXPixels, input.dragYPixels);
    }
    if (input.wheelSteps != 0.0f && play.cameraMode == CameraMode::Orbit) {
        ZoomOrbit(play.orbit, input.wheelSteps);
        app.transcript->OrbitDistance(play.orbit.distanceUu);
    }
    const standin::ObjectAddress car = app.run->Car();
    const standin::ObjectAddress ball = host.Ball();
    CameraPose pose;
    switch (play.cameraMode) {
    case CameraMode::Script:
        return;
    case CameraMode::Follow:
        if (car == 0) return;
        pose = FollowCamera(host.Location(car), world::RadiansOf(host.Rotation(car).Yaw));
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

void RunSituation(App& app, const Situation& situation)
{
    PlaceSituation(*app.run, situation);
    app.replay.recorder.PlaceSituation(situation.name, situation.lines, SnapshotOf(*app.run));
    app.play.trail.clear();
    app.play.clock.accumulator = 0.0;
    app.transcript->Situation(situation.name);
}

} // namespace playground
