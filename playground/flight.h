#pragma once

#include <vector>

#include "host/types.h"
#include "world/world.h"

// The ball as the playground shows it: the flight a touch gave it, and its speed.
namespace playground {

// The ball's flight played forward in a copy of the world (so it bounces off the walls
// and the floor as it will), from now until it first comes back to the floor after
// leaving it, at most kMaxPreviewSeconds; a ball that stays on the floor shows where
// kRollingPreviewSeconds take it. One point a step, the first being now; none without
// a ball.
constexpr float kMaxPreviewSeconds = 6.0f;
constexpr float kRollingPreviewSeconds = 1.0f;
std::vector<Vector> PreviewFlight(const world::World& world);

// km/h of a speed in UU/s.
float SpeedKph(Vector velocity);

} // namespace playground
