/*
 * Turns each frame's real time, scaled by slow motion, into whole fixed steps, carrying the
 * leftover fraction in the accumulator to the next frame.
 */
#include "playground/step_clock.h"

#include "world/world.h"

namespace playground {

int StepsDue(StepClock& clock, double elapsedSeconds)
{
    if (!clock.paused) clock.accumulator += elapsedSeconds * clock.timeScale;
    int steps = static_cast<int>(clock.accumulator / world::kStepSeconds);
    clock.accumulator -= steps * double(world::kStepSeconds);
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
        clock.accumulator = 0.0;
    }
    // While paused the accumulator does not grow, so this single requested step is the only way
    // forward; the flag clears on every call.
    if (clock.paused && clock.stepOnce) steps = 1;
    clock.stepOnce = false;
    return steps;
}

} // namespace playground
