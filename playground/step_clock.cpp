#include "playground/step_clock.h"

#include "standin/physics.h"

namespace playground {

int StepsDue(StepClock& clock, double elapsedSeconds)
{
    if (!clock.paused) clock.accumulator += elapsedSeconds * clock.timeScale;
    int steps = static_cast<int>(clock.accumulator / standin::kPhysicsStepSeconds);
    clock.accumulator -= steps * double(standin::kPhysicsStepSeconds);
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
        clock.accumulator = 0.0;
    }
    if (clock.paused && clock.stepOnce) steps = 1;
    clock.stepOnce = false;
    return steps;
}

} // namespace playground
