/*
 * Writes the playground's own transcript lines to the stream given at construction, and nothing
 * when that stream is null. Several lines are told only on change: the last frame's calls, the
 * state, the windows, the ball's visibility and the hold words are kept and compared before
 * writing, and each control's place is told once.
 */
#include "playground/transcript.h"

#include <cmath>
#include <cstring>

#include "playground/recorder.h"
#include "playground/step_clock.h"
#include "script/transcript.h"

namespace playground {
namespace {

// Every field of every call is compared exactly, floats with ==, so any small change in position,
// colour or scale writes the frame again.
bool SameCalls(const std::vector<standin::CanvasCall>& a, const std::vector<standin::CanvasCall>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const standin::CanvasCall &x = a[i], &y = b[i];
        if (x.kind != y.kind || x.text != y.text || x.position.X != y.position.X || x.position.Y != y.position.Y ||
            x.red != y.red || x.green != y.green || x.blue != y.blue || x.alpha != y.alpha || x.xScale != y.xScale ||
            x.yScale != y.yScale)
            return false;
    }
    return true;
}

} // namespace

void Transcript::Place(const std::string& name, float x, float y)
{
    // insert returning false means the name was already told, so a control drawn every frame is
    // placed once.
    if (!On() || !places_.insert(name).second) return;
    *out_ << "ui: " << name << ' ' << static_cast<int>(x) << ' ' << static_cast<int>(y) << '\n';
}

void Transcript::Ready()
{
    if (On()) *out_ << "ui: ready\n";
}

void Transcript::Frame(const std::vector<standin::CanvasCall>& calls, long long frame)
{
    // The first frame is written even when empty, since anyFrame_ starts false; after that a frame
    // is written only when its list differs.
    if (!On() || (anyFrame_ && SameCalls(calls, calls_))) return;
    for (const standin::CanvasCall& call : calls) hostscript::WriteCanvasCall(*out_, call);
    *out_ << "view: frame " << frame << '\n';
    calls_ = calls;
    anyFrame_ = true;
}

void Transcript::State(bool paused, int slowMotion, CameraMode camera, bool ballCamera)
{
    if (!On()) return;
    const char* cameraName = ballCamera ? kBallCameraName : CameraModeName(camera);
    // Each part is compared with what was last told, so one call can write none, one or several
    // lines; the fields are updated after all three.
    if (paused != paused_) *out_ << "world: " << (paused ? "paused" : "running") << '\n';
    // slowMotion indexes kSlowMotions and must be below kSlowMotionCount.
    if (slowMotion != slowMotion_) *out_ << "world: slow motion " << kSlowMotions[slowMotion].name << '\n';
    // Names are compared by content; camera_ starts as the Follow mode's name, so the starting
    // state writes nothing.
    if (std::strcmp(cameraName, camera_) != 0) *out_ << "camera: " << cameraName << '\n';
    paused_ = paused;
    slowMotion_ = slowMotion;
    camera_ = cameraName;
}

void Transcript::WindowsShown(bool shown)
{
    if (!On() || shown == windowsShown_) return;
    windowsShown_ = shown;
    *out_ << "ui: windows " << (shown ? "shown" : "hidden") << '\n';
}

void Transcript::BallInView(bool inView)
{
    if (!On() || inView == ballInView_) return;
    ballInView_ = inView;
    *out_ << "camera: ball " << (inView ? "in view" : "out of view") << '\n';
}

void Transcript::OneStep()
{
    if (On()) *out_ << "world: one step\n";
}

void Transcript::OrbitDistance(float distanceUu)
{
    // The distance is rounded to the nearest whole unit: 1234.5 becomes 1235.
    if (On()) *out_ << "camera: orbit at " << std::lround(distanceUu) << " UU\n";
}

void Transcript::Touch(bool changed, Vector velocity)
{
    if (!On()) return;
    *out_ << "touch: " << (changed ? "changed " : "kept ") << hostscript::FormatG9(velocity.X) << ' '
          << hostscript::FormatG9(velocity.Y) << ' ' << hostscript::FormatG9(velocity.Z) << '\n';
}

void Transcript::Goal(const world::GoalScored& goal, double seconds)
{
    if (On()) hostscript::WriteGoalLine(*out_, goal, seconds);
}

void Transcript::Hold(const world::CarInput& input)
{
    if (!On()) return;
    const std::string held = hostscript::InputWords(input);
    // A car holding nothing is written as a bare `car`; since words is never empty and hold_
    // starts empty, the first call always writes.
    const std::string words = held.empty() ? "car" : "car " + held;
    if (words == hold_) return;
    hold_ = words;
    *out_ << "hold: " << words << '\n';
}

void Transcript::Situation(const char* name)
{
    if (On()) *out_ << "situation: " << name << '\n';
}

void Transcript::Typed(const std::string& line)
{
    if (On()) *out_ << "typed: " << line << '\n';
}

void Transcript::ScriptDone()
{
    if (On()) *out_ << "script: done\n";
}

void Transcript::Attempt(const std::string& line)
{
    if (On()) *out_ << line << '\n';
}

void Transcript::Replay(const std::string& line)
{
    if (On()) *out_ << line << '\n';
}

void Transcript::ConsoleKept(std::size_t kept, long long shown)
{
    if (On()) *out_ << "kept: " << kept << " console lines of " << shown << " shown\n";
}

void Transcript::Unloaded(int handlesAlive, int unbalancedReleases)
{
    if (On()) *out_ << "unloaded: " << handlesAlive << " handles alive, " << unbalancedReleases << " unbalanced releases\n";
}

} // namespace playground
