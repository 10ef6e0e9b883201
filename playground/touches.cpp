#include "playground/touches.h"

#include "playground/flight.h"
#include "playground/recorder.h"
#include "playground/snapshot.h"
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

void PlayObserver::BeforeStep(const standin::Host& /*host*/)
{
    if (recorder_ == nullptr) return;
    world::CarInput inputs[2];
    bool hasCar[2] = {false, false};
    HeldInputs(run_, inputs, hasCar);
    recorder_->BeforeStep(inputs, hasCar);
}

void PlayObserver::AfterEvents(const standin::Host& host, const standin::StepEvents& events)
{
    for (const standin::BallTouch& touch : events.touches) ReportTouch(host, touch, watch_, trail_, transcript_);
    for (const world::GoalScored& goal : events.goals) {
        const double seconds = run_.LineSeconds();
        // A script's `simulate` (the run busy with it) writes its own `goal:` line.
        if (!run_.Busy()) transcript_.Goal(goal, seconds);
        if (goalListener_) goalListener_(GoalHeard{goal.goal, seconds, goal.ballSpeedUps});
    }
    if (recorder_ != nullptr && !events.hit) recorder_->AfterStep(SnapshotOf(run_));
}

} // namespace playground
