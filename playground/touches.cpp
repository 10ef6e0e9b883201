#include "playground/touches.h"

namespace playground {

void ForgetBall(TouchWatch& watch) { watch.previousValid = false; }

Touch LookAfterStep(TouchWatch& watch, const standin::Body& ball, bool contactBegan)
{
    Touch seen = Touch::None;
    if (watch.previousValid) {
        const Vector expected = standin::StepBall(watch.previousBall, standin::kPhysicsStepSeconds).velocity;
        const bool changed = !SameVelocity(ball.velocity, expected);
        if (contactBegan || changed) seen = changed ? Touch::Changed : Touch::Kept;
    }
    watch.previousBall = ball;
    watch.previousValid = true;
    return seen;
}

void RecordTouch(TouchWatch& watch, bool changed)
{
    watch.touched = true;
    watch.lastChanged = changed;
}

bool SameVelocity(Vector a, Vector b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

} // namespace playground
