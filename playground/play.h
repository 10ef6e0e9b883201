#pragma once

#include <chrono>
#include <vector>

#include "host/types.h"
#include "script/run.h"
#include "playground/cameras.h"
#include "playground/drive.h"
#include "playground/situations.h"
#include "playground/step_clock.h"
#include "playground/touches.h"

// Play: the world stepped with the player's hands on the car, the camera placed, the
// ball's touches watched, the situations set up.
namespace playground {

struct PlayerInput;
class Transcript;

using Clock = std::chrono::steady_clock;

struct PlayState {
    bool scriptPlaying = false;  // a script's own `simulate` moves the world meanwhile
    CameraMode cameraMode = CameraMode::Follow;
    Orbit orbit;
    bool ballCamera = false;  // the ball camera over the mode (Space, the pad's Y)
    ChaseRule playerCamera = hostscript::kBallCameraDefaults;  // the Camera window's settings
    CameraRig rig{};            // the gliding camera (ball and follow) as it stands
    bool rigFollowing = false;  // the rig placed the camera last frame; else it starts from the camera as placed
    float fovBeforeBallDegrees = 0.0f;  // the field of view the ball camera took over, given back after it; 0: none
    Clock::time_point lastCameraMove = Clock::now();
    bool playerDriving = false;  // the player's keys set the car's held input last step
    StepClock clock;
    int slowMotion = 0;  // index into kSlowMotions
    Clock::time_point lastUpdate = Clock::now();
    TouchWatch touches;
    std::vector<Vector> trail;  // the ball's coming flight after the last touch
};

// The keys that change the play: camera, ball camera, pause, one step, slow motion (all
// but the cameras wait while a script plays). C and the orbit's drag turn the ball camera off.
void HandleShortcuts(PlayState& play, const PlayerInput& input);
// Runs the world's fixed steps due since the last frame, with the player's hands on the
// car: while a key is down its input is the car's held input; let go, the car is left
// hands off once, and then to what a script or situation holds. Each step is the run's
// (ScriptRun::Step), heard by the playground's observer as a script's steps are.
void StepFreePlay(PlayState& play, hostscript::ScriptRun& run, Transcript& transcript, const DriveInput& input);
// Orbits and zooms the camera under the mouse, and puts it where its mode says: the
// ball camera when it is on (over a script's camera too), gliding by the player's
// stiffness from wherever the camera stood; the follow camera gliding the same way.
void PlaceCamera(PlayState& play, hostscript::ScriptRun& run, Transcript& transcript, const PlayerInput& input);


} // namespace playground
