#include "playground/flight.h"

#include <cmath>

#include "host/units.h"

namespace playground {

std::vector<Vector> PreviewFlight(standin::Body ball)
{
    std::vector<Vector> points{ball.location};
    const int maxSteps = standin::StepsFor(kMaxPreviewSeconds);
    bool airborne = ball.location.Z > standin::kBallRadiusUu || ball.velocity.Z > 0.0f;
    for (int step = 0; step < maxSteps; ++step) {
        const float heightBefore = ball.location.Z;
        ball = standin::StepBall(ball, standin::kPhysicsStepSeconds);
        points.push_back(ball.location);
        // Lands: back on the ground after having left it.
        const bool onGround = ball.location.Z <= standin::kBallRadiusUu;
        if (airborne && onGround && heightBefore > ball.location.Z - 1e-3f) break;
        airborne = airborne || !onGround;
        if (!airborne && step > 0) break;  // a rolling ball: show where a short while takes it
    }
    return points;
}

float SpeedKph(Vector velocity)
{
    return std::sqrt(velocity.X * velocity.X + velocity.Y * velocity.Y + velocity.Z * velocity.Z) / host::kUpsPerKph;
}

} // namespace playground
