#include "playground/touches.h"

#include "playground/flight.h"
#include "playground/transcript.h"

namespace playground {

Touch TouchOutcome(const standin::BallTouch& touch)
{
    return SameVelocity(touch.ballBefore, touch.ballAfter) ? Touch::Kept : Touch::Changed;
}

void RecordTouch(TouchWatch& watch, bool changed)
{
    watch.touched = true;
    watch.lastChanged = changed;
}

bool SameVelocity(Vector a, Vector b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

void ObserveStep(const standin::Host& host, TouchWatch& watch, std::vector<Vector>& trail, Transcript& transcript)
{
    const std::int64_t step = host.PhysicalWorld().StepCount();
    if (step == watch.stepSeen) return;
    watch.stepSeen = step;
    // Each with the ball's velocity as the hit event's handlers left it, as slamforge-host
    // prints it, not as the rest of the step's contacts left it.
    for (const standin::BallTouch& touch : host.LastTouches())
        ReportTouch(host, TouchOutcome(touch) == Touch::Changed, touch.ballAfter, watch, trail, transcript);
}

void ReportTouch(const standin::Host& host, bool changed, TouchWatch& watch, std::vector<Vector>& trail,
                 Transcript& transcript)
{
    ReportTouch(host, changed, host.Ball() != 0 ? host.Velocity(host.Ball()) : Vector{}, watch, trail, transcript);
}

void ReportTouch(const standin::Host& host, bool changed, Vector velocity, TouchWatch& watch,
                 std::vector<Vector>& trail, Transcript& transcript)
{
    RecordTouch(watch, changed);
    trail = PreviewFlight(host.PhysicalWorld());
    transcript.Touch(changed, velocity);
}

} // namespace playground
