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
class Training;
class Transcript;

// The last touch's outcome, which is all the windows need: nothing grows with the touches.
struct TouchWatch {
    bool touched = false;      // any touch yet
    bool lastChanged = false;  // whether the last one changed the ball's velocity
    // Goals seen, a script's and free play's alike, and the last one's: which goal, when
    // (the run's seconds, as its `goal:` line tells them), the ball's speed as it crossed.
    int goals = 0;
    world::Goal lastGoal = world::Goal::Orange;
    double lastGoalSeconds = 0.0;
    double lastGoalKph = 0.0;
};

// A touch seen: its outcome kept, the ball's coming flight as the trail (replacing the
// last one), and the transcript's `touch:` line with the ball as the handlers left it.
void ReportTouch(const standin::Host& host, const standin::BallTouch& touch, TouchWatch& watch,
                 std::vector<Vector>& trail, Transcript& transcript);

class PlayObserver : public hostscript::StepObserver {
public:
    PlayObserver(hostscript::ScriptRun& run, TouchWatch& watch, std::vector<Vector>& trail, Transcript& transcript)
        : run_(run), watch_(watch), trail_(trail), transcript_(transcript)
    {
    }
    // The recorder that hears of the steps from now on; null while none records.
    void Record(Recorder* recorder) { recorder_ = recorder; }
    // The drill trainer that watches the steps from now on; null for none.
    void Train(Training* training) { training_ = training; }

    void BeforeStep(const standin::Host& host) override;
    void AfterEvents(const standin::Host& host, const standin::StepEvents& events) override;

private:
    hostscript::ScriptRun& run_;
    TouchWatch& watch_;
    std::vector<Vector>& trail_;
    Transcript& transcript_;
    Recorder* recorder_ = nullptr;
    Training* training_ = nullptr;
};

} // namespace playground
