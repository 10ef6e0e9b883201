#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>

#include "script/chase_camera.h"
#include "script/run_types.h"
#include "standin/standin_host.h"

namespace standin {
class GuiHost;
class LoadedPlugin;
} // namespace standin

namespace hostscript {

class PictureOutput;
class Story;

// A `simulate` or `wait` under way: when its next moment is due and what is left of it,
// on the run's clock. The caller's loop lets the time pass (sleeping, or drawing a
// window meanwhile) and then advances it; with Pace::None a line runs whole as it starts.
struct TimedLine {
    enum class Kind { None, Simulate, Wait };
    Kind kind = Kind::None;
    Clock::time_point start;  // simulate: step N is due N step-times after it
    int stepsDone = 0;
    int steps = 0;
    int framesPerSecond = 0;
    Clock::time_point waitEnd;
};

// Everything a run works on: the stand-in world, the loaded module, the counters of the
// output lines, and the story and pictures when they were asked for.
struct Session {
    // `storyOut` null for no story.
    Session(std::ostream& out, std::string modulePath, std::ostream* storyOut);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the module into a world made anew from the bodies as they stand.
    bool Load(std::string& error);
    // Unloads the module in the safe order (its settings page's GUI first). False, with
    // the module's fault in `error`, when its destroy entry threw; unloaded all the same.
    bool Unload(std::string& error);

    std::ostream& out;
    std::string modulePath;
    Pace pace = Pace::WhileTheBannerMayShow;
    // The run's clock is the real one plus `skipped`, the time it jumped over while
    // nothing watched the real clock: from the start, and again from the first frame
    // drawn without the banner to the next boost.
    Clock::duration skipped{};
    const Clock::time_point started = Clock::now();
    bool bannerMayShow = false;
    // The last boost: when it came on the real clock and in simulated seconds, so that a
    // lead-in played in no time can let the banner's real time catch up at its cut.
    Clock::time_point lastBoostReal;
    double lastBoostSimulated = 0.0;
    // Between a `lead-in` and its `cut`: the lines run, `simulate` steps the world and the
    // plugin draws its frames, but nothing is written, told to the story or pictured, and
    // no real time is kept (under Pace::WhileTheBannerMayShow).
    bool leadIn = false;
    // The simulated seconds at the last cut: the story's times count from there.
    double cutSeconds = 0.0;
    StepObserver* observer = nullptr;
    // Both outlive the module, whose unload may still print.
    std::unique_ptr<Story> story;
    std::unique_ptr<PictureOutput> pictures;
    standin::Host host;  // outlives the module, which is unloaded first
    std::unique_ptr<standin::LoadedPlugin> plugin;
    // The host's GUI, made at the first page after each load: a module loaded again
    // is handed a fresh context before it first draws.
    std::unique_ptr<standin::GuiHost> gui;
    standin::ObjectAddress car = 0;        // the car `hit` raises the event with
    standin::ObjectAddress secondCar = 0;  // another car, for played-out scenes
    long long frames = 0;
    long long pages = 0;
    double simulatedSeconds = 0.0;
    // Where the frames of `simulate` stand between two frames, in 1/kStepsPerSecond of a
    // frame: kept from one `simulate` line to the next, so that many short lines draw
    // frames at the same pace as one long one.
    int framePhase = 0;
    // The body the camera chases (`camera follow`), or none.
    Follow follow = Follow::None;
    TimedLine timed;
};

// Whether `more` pictures fit under the run's limit; when not, says so in `error`.
bool PicturesFit(const Session& session, long long more, std::string& error);

// The frames `steps` more steps of `simulate` at framesPerSecond will draw.
long long FramesAhead(const Session& session, int steps, int framesPerSecond);

// The run's own clock: the real one, ahead by what it skipped (see `skipped`).
Clock::time_point RunNow(const Session& session);
// Lets the run's clock reach `due`: sleeping while the real clock is watched, else
// jumping to it at once.
void LetTimePass(Session& session, Clock::time_point due);

// The simulated seconds the run's lines and story count: since the script began, or
// since its last cut.
double LineSeconds(const Session& session);

// One step of the world: the held inputs' observer first, then the step, what it raised
// (standin::StepEvents) told to the story and the observer, the chase camera placed. A
// boost among the touches sets the clock watching. Every step the run or its program
// takes is this one; `simulate` writes what it returns.
const standin::StepEvents& StepWorld(Session& session);
// The script's `hit`: the event raised with the first car outside a step, its list of one
// touch written, told and observed as a step's is.
void HitBall(Session& session);

// Puts the camera behind the body it follows, when it follows one that is there.
void PlaceChaseCamera(Session& session);

// The host draws one frame: its draw lines and `frame: N`, the story told, the picture kept
// (in a lead-in, only drawn: the banner's end still noticed).
void DrawOneFrame(Session& session);

// The `cut` line: the lead-in ends and what follows is shown. When a boost in the lead-in
// may still show its banner, real time is let pass (frames drawn, unshown) until as much
// of it has passed since the boost as simulated time did, or the banner is gone, so that
// the banner shows after the cut as long as it did where the replay was recorded.
void EndLeadIn(Session& session);

// Starts playing the world forward `steps` physics steps, drawing `framesPerSecond`
// frames a simulated second; or letting `seconds` of real time pass.
void StartSimulate(Session& session, int steps, int framesPerSecond);
void StartWait(Session& session, float seconds);

// Whether a `simulate` or `wait` is under way; when its next moment is due (the next
// step, or the end of the wait); runs what is due by `now`; ends it where it stands.
bool Busy(const Session& session);
Clock::time_point NextDue(const Session& session);
void Advance(Session& session, Clock::time_point now);
void Stop(Session& session);

} // namespace hostscript
