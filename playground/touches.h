#pragma once

#include <functional>
#include <vector>

#include "host/types.h"
#include "script/run.h"
#include "world/world.h"

// What the playground hears of the world: each step and `hit` of the run, its own free
// play's and a script's alike (hostscript::StepObserver), with what the step raised. The
// touches are shown in the Ball window, logged and followed by the trail; free play's
// goals are logged (a script's `simulate` writes its own `goal:` lines) and each goal goes
// to the listener, if any; the recorder hears of every step while it records.
namespace playground {

class Recorder;
class Transcript;

// The last touch's outcome, which is all the windows need: nothing grows with the touches.
struct TouchWatch {
    bool touched = false;      // any touch yet
    bool lastChanged = false;  // whether the last one changed the ball's velocity
};

// A touch seen: its outcome kept, the ball's coming flight as the trail (replacing the
// last one), and the transcript's `touch:` line with the ball as the handlers left it.
void ReportTouch(const standin::Host& host, const standin::BallTouch& touch, TouchWatch& watch,
                 std::vector<Vector>& trail, Transcript& transcript);

// A goal as the playground hears it: which goal, when (the run's seconds, as its `goal:`
// line tells them) and the ball's speed as it crossed.
struct GoalHeard {
    world::Goal goal = world::Goal::Blue;
    double seconds = 0.0;
    float ballSpeedUps = 0.0f;
};
// Called once for each goal, a script's and free play's alike, in the step it was scored
// in (a trainer ends an attempt on it).
using GoalListener = std::function<void(const GoalHeard&)>;

class PlayObserver : public hostscript::StepObserver {
public:
    PlayObserver(hostscript::ScriptRun& run, TouchWatch& watch, std::vector<Vector>& trail, Transcript& transcript)
        : run_(run), watch_(watch), trail_(trail), transcript_(transcript)
    {
    }
    // The recorder that hears of the steps from now on; null while none records.
    void Record(Recorder* recorder) { recorder_ = recorder; }
    // Who hears of each goal from now on; an empty one for none.
    void ListenForGoals(GoalListener listener) { goalListener_ = std::move(listener); }

    void BeforeStep(const standin::Host& host) override;
    void AfterEvents(const standin::Host& host, const standin::StepEvents& events) override;

private:
    hostscript::ScriptRun& run_;
    TouchWatch& watch_;
    std::vector<Vector>& trail_;
    Transcript& transcript_;
    Recorder* recorder_ = nullptr;
    GoalListener goalListener_;
};

} // namespace playground
