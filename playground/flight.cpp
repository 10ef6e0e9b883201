#include "playground/flight.h"

#include <cmath>
#include <memory>

#include "host/units.h"
#include "world/vector_math.h"

namespace playground {

namespace {

// Above the floor by more than this, the ball has left it; back within kLandedUu, it
// has landed (a ball resting on the floor sits at its rest height, give or take a little).
constexpr float kAirborneUu = 5.0f;
constexpr float kLandedUu = 1.0f;

} // namespace

std::vector<Vector> PreviewFlight(const world::World& now)
{
    if (!now.HasBall()) return {};
    const std::unique_ptr<world::World> ahead = now.Copy();
    std::vector<Vector> points{ahead->Ball().location};
    const int maxSteps = static_cast<int>(kMaxPreviewSeconds * world::kStepsPerSecond);
    const int rollingSteps = static_cast<int>(kRollingPreviewSeconds * world::kStepsPerSecond);
    bool airborne = false;
    for (int step = 0; step < maxSteps; ++step) {
        ahead->Step();
        const Vector ball = ahead->Ball().location;
        points.push_back(ball);
        const float height = ball.Z - world::kBallRestHeightUu;
        if (airborne && height <= kLandedUu) break;
        airborne = airborne || height > kAirborneUu;
        if (!airborne && step + 1 >= rollingSteps) break;
    }
    return points;
}

float SpeedKph(Vector velocity)
{
    return world::Length(velocity) / host::kUpsPerKph;
}

} // namespace playground
