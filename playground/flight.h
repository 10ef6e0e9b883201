#pragma once

#include <vector>

#include "host/types.h"
#include "standin/physics.h"

// The ball as the playground shows it: the flight a touch gave it, and its speed.
namespace playground {

// The ball's flight under the stand-in physics from its state now until it first comes
// back to the ground (at most kMaxPreviewSeconds): one point a step, the first being now.
constexpr float kMaxPreviewSeconds = 6.0f;
std::vector<Vector> PreviewFlight(standin::Body ball);

// km/h of a speed in UU/s.
float SpeedKph(Vector velocity);

} // namespace playground
