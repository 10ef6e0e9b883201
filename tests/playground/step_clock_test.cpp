// The playground's fixed-step clock under pause, single step and slow motion.

#include <gtest/gtest.h>

#include "playground/step_clock.h"
#include "world/world.h"

namespace {

TEST(StepClock, FixedStepsUnderPauseSingleStepAndSlowMotion)
{
    const struct {
        bool paused, stepOnce;
        float timeScale;
        double seconds;
        int steps;
    } cases[] = {
        {false, false, 1.0f, 0.051, 6},  {false, false, 0.5f, 0.101, 6}, {false, false, 0.25f, 0.101, 3},
        {true, false, 1.0f, 0.1, 0},     {true, true, 1.0f, 0.1, 1},    {false, true, 1.0f, 0.0, 0},
        {false, false, 1.0f, 5.0, playground::kMaxStepsPerFrame},  // a stalled frame: the rest is dropped
    };
    for (const auto& c : cases) {
        playground::StepClock clock;
        clock.paused = c.paused;
        clock.stepOnce = c.stepOnce;
        clock.timeScale = c.timeScale;
        EXPECT_EQ(playground::StepsDue(clock, c.seconds), c.steps) << c.seconds << " s at " << c.timeScale;
        EXPECT_FALSE(clock.stepOnce);
    }
    // One simulated second at half speed takes two real seconds of 60 frames each.
    playground::StepClock half;
    half.timeScale = 0.5f;
    int steps = 0;
    for (int frame = 0; frame < 120; ++frame) steps += playground::StepsDue(half, 1.0 / 60.0);
    EXPECT_NEAR(steps, world::kStepsPerSecond, 1);
}

} // namespace
