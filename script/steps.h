#pragma once

// Simulated time in the world's fixed steps (world::kStepsPerSecond a second), and the
// frames a played-out scene draws among them.
namespace hostscript {

// Whole steps in a stretch of simulated seconds, rounded to the nearest step.
int StepsFor(float seconds);
// Frames due once `steps` steps have run at framesPerSecond frames a simulated second:
// a frame is drawn after each step that makes this grow.
int FramesDueBy(int steps, int framesPerSecond);

} // namespace hostscript
