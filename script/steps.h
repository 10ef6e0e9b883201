#pragma once

// Simulated time in the world's fixed steps (world::kStepsPerSecond a second).
namespace hostscript {

// Whole steps in a stretch of simulated seconds, rounded to the nearest step.
int StepsFor(float seconds);

} // namespace hostscript
