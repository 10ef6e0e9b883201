#pragma once

#include <chrono>
#include <vector>

#include "standin/standin_host.h"

// What a script's run and the files it is made of share: its clock, its exit statuses,
// how it takes time, and what a program with a loop of its own hears of its steps.
namespace hostscript {

using Clock = std::chrono::steady_clock;

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitModuleFailed = 1;  // the module could not be loaded, or its record was refused
constexpr int kExitBadInput = 2;      // a script line in error, or a bad command line

// How `simulate` and `wait` take time. The plugin's banner runs on its own real steady
// clock, from a boost for two seconds of the frames drawn after it; nothing else in the
// module reads a clock.
enum class Pace {
    // Real time only while the banner may show: from a boost (a touch whose handlers
    // changed the ball's velocity) to the first frame drawn without the banner. The rest
    // runs as fast as the world steps, and the output is what real time would give.
    WhileTheBannerMayShow,
    // Real time throughout, for a person watching (the playground's window).
    RealTime,
    // No real time at all (the fuzz target's runs, where only what happens matters).
    None,
};

// What a program with a loop of its own hears of the world besides the run's output:
// each step of the world, the run's or its own (ScriptRun::Step), and each `hit`.
class StepObserver {
public:
    virtual ~StepObserver() = default;
    // Before a step, the cars' held inputs for it set.
    virtual void BeforeStep(const standin::Host& host) = 0;
    // After a step or a `hit` (events.hit): what it raised, each touch with the ball as the
    // hit event's handlers left it, and the step's goals.
    virtual void AfterEvents(const standin::Host& host, const standin::StepEvents& events) = 0;
};

} // namespace hostscript
