#pragma once

// The world's clock: fixed physics steps under the display's varying frames, with pause,
// single step and slow motion.
namespace playground {

constexpr int kMaxStepsPerFrame = 12;  // a stalled frame does not make the world race to catch up
struct StepClock {
    bool paused = false;
    bool stepOnce = false;   // one step while paused, at the next frame
    float timeScale = 1.0f;  // 1, 1/2 or 1/4
    double accumulator = 0.0;
};
// The steps due after `elapsedSeconds` of real time; at most kMaxStepsPerFrame, the
// time beyond them dropped.
int StepsDue(StepClock& clock, double elapsedSeconds);

// The slow motion settings the player goes through, by index.
struct SlowMotion {
    float timeScale;
    const char* name;
};
constexpr SlowMotion kSlowMotions[] = {{1.0f, "1"}, {0.5f, "1/2"}, {0.25f, "1/4"}};
constexpr int kSlowMotionCount = static_cast<int>(sizeof kSlowMotions / sizeof kSlowMotions[0]);

} // namespace playground
