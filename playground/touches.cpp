/*
 * PlayObserver sits between the run's steps and the playground: before a step it gives the trainer
 * the ball's location and the recorder the held inputs. After it, touches and goals update the
 * shared TouchWatch, trail and transcript, then the trainer and recorder hear the step.
 */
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
    // The trail is replaced by a flight preview taken from the world as it stands after the touch.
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

void PlayObserver::AfterEvents(const standin::Host& host, const standin::StepEvents& events)
{
    for (const standin::BallTouch& touch : events.touches) ReportTouch(host, touch, watch_, trail_, transcript_);
    for (const world::GoalScored& goal : events.goals) {
        const double seconds = run_.LineSeconds();
        // A script's `simulate` (the run busy with it) writes its own `goal:` line.
        if (!run_.Busy()) transcript_.Goal(goal, seconds);
        ++watch_.goals;
        watch_.lastGoal = goal.goal;
        watch_.lastGoalSeconds = seconds;
        watch_.lastGoalKph = goal.ballSpeedUps / host::kUpsPerKph;
    }
    // A `hit` returns here, after its touches and goals are reported, so neither the trainer nor
    // the recorder treats it as a step.
    if (events.hit) return;
    const world::World& world = host.PhysicalWorld();
    if (training_ != nullptr && training_->AfterStep(events.touches, events.goals, world.StepCount()))
        TellAttempt(*training_, run_.Host(), transcript_);
    if (recorder_ != nullptr) recorder_->AfterStep(SnapshotOf(run_));
}

} // namespace playground
