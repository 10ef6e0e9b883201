/*
 * Moves the ball and cars by fixed steps under gravity, holds them at the ground, and finds the
 * first step in which a car's turned box reaches the ball. HostPhysics::Step reads each body from
 * the host, moves it, writes it back, then tests contacts on the new places through
 * ContactTracker. The tracker's set carries which cars touched from one step to the next. StepsFor
 * and FramesDueBy turn seconds into steps and steps into frames.
 */
#include "standin/physics.h"

#include <cmath>
#include <limits>

namespace standin {
namespace {

float ClampAbs(float value, float limit) { return value < -limit ? -limit : (value > limit ? limit : value); }

// Velocity changes first and the location moves with the new velocity: from rest, one step adds
// about -5.42 to velocity Z and about -0.045 to location Z.
Body Fall(Body body, float dt)
{
    body.velocity.Z -= kGravityUps2 * dt;
    body.location.X += body.velocity.X * dt;
    body.location.Y += body.velocity.Y * dt;
    body.location.Z += body.velocity.Z * dt;
    return body;
}

} // namespace

float CarHeading(Vector velocity, float atRest)
{
    // Only horizontal speed counts, so a car falling straight down keeps `atRest`.
    return std::hypot(velocity.X, velocity.Y) > kCarHeadingMinSpeedUps ? std::atan2(velocity.Y, velocity.X) : atRest;
}

CarBox CarBoxAt(Vector location, Vector velocity)
{
    CarBox box;
    box.center = location;
    box.yawRadians = CarHeading(velocity, 0.0f);
    return box;
}

void CarBoxCorners(const CarBox& box, Vector corners[8])
{
    static const float kSigns[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    const float c = std::cos(box.yawRadians), s = std::sin(box.yawRadians);
    for (int level = 0; level < 2; ++level) {
        const float z = level == 0 ? -box.halfExtents.Z : box.halfExtents.Z;
        for (int i = 0; i < 4; ++i) {
            const float x = kSigns[i][0] * box.halfExtents.X, y = kSigns[i][1] * box.halfExtents.Y;
            // Turns the local corner by the yaw. At yaw 0, corner 0 is the center minus (59, 42,
            // 18).
            corners[level * 4 + i] = Vector{box.center.X + c * x - s * y, box.center.Y + s * x + c * y, box.center.Z + z};
        }
    }
}

bool SphereTouchesBox(Vector sphereCenter, float radius, const CarBox& box)
{
    // Into the box's own axes, then the distance to its nearest point.
    const float dx = sphereCenter.X - box.center.X, dy = sphereCenter.Y - box.center.Y;
    const float c = std::cos(box.yawRadians), s = std::sin(box.yawRadians);
    const float localX = c * dx + s * dy, localY = -s * dx + c * dy, localZ = sphereCenter.Z - box.center.Z;
    // On each axis, the distance by which the point lies outside the box, or zero inside it. For
    // example, localX 70 with half-length 59 gives 11.
    const float ox = localX - ClampAbs(localX, box.halfExtents.X);
    const float oy = localY - ClampAbs(localY, box.halfExtents.Y);
    const float oz = localZ - ClampAbs(localZ, box.halfExtents.Z);
    // Squared distances avoid a square root, and equality counts as a touch.
    return ox * ox + oy * oy + oz * oz <= radius * radius;
}

Body StepBall(Body ball, float dt)
{
    ball = Fall(ball, dt);
    if (ball.location.Z < kBallRadiusUu) {
        ball.location.Z = kBallRadiusUu;
        if (ball.velocity.Z < 0.0f) ball.velocity.Z = -ball.velocity.Z * kBallRestitution;
        // Runs after the flip: a ball landing at 100 ups rises at 60, but one landing at 30 rises
        // at 18, which is under 20, so it settles.
        if (ball.velocity.Z < kBallSettleSpeedUps) ball.velocity.Z = 0.0f;
    }
    return ball;
}

Body StepCar(Body car, float dt)
{
    car = Fall(car, dt);
    if (car.location.Z < kCarHalfExtentsUu.Z) {
        // Holds the centre at half the car's height, so the bottom of the box rests on Z = 0.
        car.location.Z = kCarHalfExtentsUu.Z;
        if (car.velocity.Z < 0.0f) car.velocity.Z = 0.0f;
    }
    return car;
}

bool ContactTracker::Begins(ObjectAddress car, bool touching)
{
    if (!touching) {
        // Forgetting the car lets a later touch begin again; insert reports true only for a car
        // that was not already in the set.
        touching_.erase(car);
        return false;
    }
    return touching_.insert(car).second;
}

std::vector<ObjectAddress> HostPhysics::Step()
{
    const ObjectAddress ball = host_.Ball();
    // Zero means no ball, so every car counts as not touching.
    if (ball != 0) {
        const Body moved = StepBall(Body{host_.Location(ball), host_.Velocity(ball)}, kPhysicsStepSeconds);
        host_.Place(ball, moved.location, moved.velocity);
    }
    const std::vector<ObjectAddress> cars = host_.Cars();
    for (ObjectAddress car : cars) {
        const Body moved = StepCar(Body{host_.Location(car), host_.Velocity(car)}, kPhysicsStepSeconds);
        host_.Place(car, moved.location, moved.velocity);
    }
    // Cleared on every step, so ContactsBegun reports only the last step.
    begun_.clear();
    for (ObjectAddress car : cars) {
        const bool touching = ball != 0 && SphereTouchesBox(host_.Location(ball), kBallRadiusUu,
                                                            CarBoxAt(host_.Location(car), host_.Velocity(car)));
        if (contacts_.Begins(car, touching)) begun_.push_back(car);
    }
    // Raised only after every body has been placed and every contact tested.
    for (ObjectAddress car : begun_) host_.RaiseBallHit(car);
    return begun_;
}

int StepsFor(float seconds)
{
    // The negated test also turns NaN into 0 steps. For example, 0.01 s gives round(1.2) = 1.
    if (!(seconds > 0.0f)) return 0;
    const double steps = std::round(static_cast<double>(seconds) * kPhysicsStepsPerSecond);
    return steps >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                           : static_cast<int>(steps);
}

int FramesDueBy(int steps, int framesPerSecond)
{
    if (steps <= 0 || framesPerSecond <= 0) return 0;
    // The product is widened so it cannot overflow. The division rounds down: at 60 fps, step 1
    // gives 0 frames and step 2 gives 1.
    return static_cast<int>(static_cast<long long>(steps) * framesPerSecond / kPhysicsStepsPerSecond);
}

} // namespace standin
