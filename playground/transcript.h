#pragma once

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/types.h"
#include "playground/cameras.h"
#include "standin/standin_host.h"
#include "world/controller.h"

namespace playground {

// The `--log` transcript: every line the playground itself adds to standard output, in
// one place (a script's own lines, `console:` among them, come from the script run on the
// same stream). The tests read it to find the controls and to see what the window did.
class Transcript {
public:
    // Writes to `out`; null writes nothing.
    explicit Transcript(std::ostream* out) : out_(out) {}
    bool On() const { return out_ != nullptr; }

    // "ui: NAME X Y", once per name: where a control is, in window pixels.
    void Place(const std::string& name, float x, float y);
    // "ui: ready": the first frame is shown.
    void Ready();
    // The overlay's draw calls as `draw:` lines, then "view: frame N"; only when they
    // differ from the last ones written.
    void Frame(const std::vector<standin::CanvasCall>& calls, long long frame);
    // "world: paused", "world: slow motion 1/2", "camera: orbit" and the like, as they
    // change; "camera: ball" while the ball camera is on, whatever the mode under it.
    void State(bool paused, int slowMotion, CameraMode camera, bool ballCamera);
    // "ui: windows hidden" or "ui: windows shown", as it changes.
    void WindowsShown(bool shown);
    // "camera: ball out of view" or "camera: ball in view" as it changes: whether the
    // ball's centre is on the canvas; told while the ball camera is on.
    void BallInView(bool inView);
    void OneStep();                        // "world: one step"
    void OrbitDistance(float distanceUu);  // "camera: orbit at N UU"
    // "touch: changed VX VY VZ" or "touch: kept ...": the ball's velocity after it.
    void Touch(bool changed, Vector velocity);
    // "goal: orange T KPH" (or blue), the line slamforge-host writes for a goal.
    void Goal(const world::GoalScored& goal, double seconds);
    // "hold: car throttle=1 pitch=-1 jump": the held input the player's hands gave the car,
    // in the words of a script's `hold car` line (the axes that are not 0, then the
    // buttons held), each time it differs from the one last told.
    void Hold(const world::CarInput& input);
    void Situation(const char* name);  // "situation: NAME"
    void Typed(const std::string& line);  // "typed: LINE", a console window line
    void ScriptDone();                 // "script: done"
    void Attempt(const std::string& line);  // "attempt: ...", a drill's attempt ended
    // "replay: saved PATH", "clip: 30 of 120 frames made" and the like: a saved replay or
    // clip, as the Console window tells it.
    void Replay(const std::string& line);
    // "kept: K console lines of N shown", when the window has closed.
    void ConsoleKept(std::size_t kept, long long shown);
    // "unloaded: N handles alive, M unbalanced releases", after the module went.
    void Unloaded(int handlesAlive, int unbalancedReleases);

private:
    std::ostream* out_;
    std::set<std::string> places_;
    bool anyFrame_ = false;
    std::vector<standin::CanvasCall> calls_;
    // The state as the transcript last told it: the playground starts running, at full
    // speed, with the camera following the car.
    bool paused_ = false;
    int slowMotion_ = 0;
    const char* camera_ = CameraModeName(CameraMode::Follow);
    bool windowsShown_ = true;
    bool ballInView_ = true;
    std::string hold_;  // the last `hold:` line's words
};

} // namespace playground
