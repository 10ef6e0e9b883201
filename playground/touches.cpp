#include "playground/touches.h"

#include "playground/flight.h"
#include "playground/recorder.h"
#include "playground/snapshot.h"
#include "playground/training.h"
#include "host/units.h"
#include "playground/transcript.h"

namespace playground {

void ReportTouch(const standin::Host& host, const standin::BallTouch& touch, TouchWatch& watch,
                 std::vector<Vector>& trail, Transcript& transcript)
{
    watch.touched = true;
    watch.lastChanged = touch.changed;
    trail = PreviewFlight(host.PhysicalWorld());
    transcript.Touch(touch.changed, touch.ballAfter);
}

void PlayObserver::BeforeStep(const standin::Host& host)
{
    if (training_ != nullptr) training_->BeforeStep(host.PhysicalWorld().Ball().location);
    if (recorder_ == nullptr) return;
    world::CarInput inputs[2];
    bool hasCar[2] = {false, false};
    HeldInputs(run_, inputs, hasCar);
    recorder_->BeforeStep(inputs, hasCar);
}

void PlayObserver::AfterStep(const standin::Host& host, const std::vector<standin::BallTouch>& touches)
{
    for (const standin::BallTouch& touch : touches) ReportTouch(host, touch, watch_, trail_, transcript_);
    const world::World& world = host.PhysicalWorld();
    for (const world::GoalScored& goal : world.StepGoals()) {
        ++watch_.goals;
        watch_.lastGoal = goal.goal;
        watch_.lastGoalKph = goal.ballSpeedUps / host::kUpsPerKph;
    }
    if (training_ != nullptr && training_->AfterStep(touches, world.StepGoals(), world.StepCount()))
        TellAttempt(*training_, run_.Host(), transcript_);
    if (recorder_ != nullptr) recorder_->AfterStep(SnapshotOf(run_));
}

void PlayObserver::AfterHit(const standin::Host& host, const standin::BallTouch& touch)
{
    // Without a ball there was nothing to touch.
    if (host.Ball() != 0) ReportTouch(host, touch, watch_, trail_, transcript_);
}

} // namespace playground
