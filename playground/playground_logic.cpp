/*
 * Turns the player's controls, the display's frame times and mouse input into car velocities,
 * fixed physics step counts and camera poses, and also previews the ball's flight, lists the named
 * situations, completes console words, parses window sizes and summarises frame times. Drive keeps
 * heading and jump-key state in a caller-owned Driver between steps, and StepsDue carries leftover
 * time in a StepClock. FollowCamera and OrbitCamera both aim through LookAt, and PreviewFlight
 * advances a copy of the ball with standin::StepBall.
 */
#include "playground/playground_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace playground {
namespace {

constexpr float kPi = 3.14159265f;
// Half a turn is 32768 units, so pi/2 radians rounds to 16384.
constexpr float kRotationUnitsPerRadian = 32768.0f / kPi;

float Length(Vector v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

} // namespace

bool HandsOff(const DriveInput& input)
{
    // Exact zero compares: any nonzero axis or either button held counts as input.
    return input.throttle == 0.0f && input.brake == 0.0f && input.steer == 0.0f && !input.jump && !input.dive;
}

bool OnGround(const standin::Body& car)
{
    // A car that is rising is never on the ground, so the step after a jump sets upward speed it
    // is airborne.
    return car.location.Z <= standin::kCarHalfExtentsUU.Z + kOnGroundSlackUU && car.velocity.Z <= 0.0f;
}

Vector Drive(const standin::Body& car, const DriveInput& input, float dt, Driver& driver)
{
    Vector velocity = car.velocity;
    const float horizontal = std::sqrt(velocity.X * velocity.X + velocity.Y * velocity.Y);
    // The stand-in's cars face their travel; a car at rest keeps the heading it had.
    if (horizontal > 1.0f) driver.yawRadians = std::atan2(velocity.Y, velocity.X);
    const bool jumpPressed = input.jump && !driver.jumpHeld;
    driver.jumpHeld = input.jump;
    if (HandsOff(input)) return velocity;

    if (OnGround(car)) {
        float speed = horizontal;
        speed += input.throttle * kDriveAccelerationUUps2 * dt;
        speed -= input.brake * kBrakeDecelerationUUps2 * dt;
        // The upper bound keeps a car already faster than the limit at its speed rather than
        // cutting it; at 2800 UU/s with full throttle it stays 2800. Braking stops at 0 and never
        // reverses.
        speed = std::clamp(speed, 0.0f, std::max(kMaxDriveSpeedUUps, horizontal));
        // Steering turns only a moving car.
        if (speed > 0.0f) driver.yawRadians += input.steer * kSteerRadiansPerSecond * dt;
        velocity.X = speed * std::cos(driver.yawRadians);
        velocity.Y = speed * std::sin(driver.yawRadians);
        if (jumpPressed) velocity.Z = kJumpSpeedUUps;
    } else if (input.dive) {
        // Dive only speeds up a fall: a car already falling faster than kDiveSpeedUUps keeps its
        // speed.
        velocity.Z = std::min(velocity.Z, -kDiveSpeedUUps);
    }
    return velocity;
}

int StepsDue(StepClock& clock, double elapsedSeconds)
{
    if (!clock.paused) clock.accumulator += elapsedSeconds * clock.timeScale;
    // Whole steps are taken from the accumulator, and the remainder carries to the next frame.
    int steps = static_cast<int>(clock.accumulator / standin::kPhysicsStepSeconds);
    clock.accumulator -= steps * double(standin::kPhysicsStepSeconds);
    // When more than kMaxStepsPerFrame are due, 12 are returned and all leftover time is dropped,
    // not carried.
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
        clock.accumulator = 0.0;
    }
    // While paused the accumulator does not grow, and stepOnce yields exactly one step; it is
    // cleared every call, so it never carries to a later frame.
    if (clock.paused && clock.stepOnce) steps = 1;
    clock.stepOnce = false;
    return steps;
}

Rotator LookAt(Vector from, Vector to)
{
    const float dx = to.X - from.X, dy = to.Y - from.Y, dz = to.Z - from.Z;
    // Pitch is positive when the target is above, measured against the horizontal distance.
    const float pitch = std::atan2(dz, std::sqrt(dx * dx + dy * dy));
    const float yaw = std::atan2(dy, dx);
    return Rotator{static_cast<int>(std::lround(pitch * kRotationUnitsPerRadian)),
                   static_cast<int>(std::lround(yaw * kRotationUnitsPerRadian)), 0};
}

CameraPose FollowCamera(Vector car, float yawRadians)
{
    const float cx = std::cos(yawRadians), cy = std::sin(yawRadians);
    // The camera sits 900 UU behind and 320 UU above the car, looking at a point 500 UU ahead at
    // car height.
    const Vector location{car.X - cx * kFollowDistanceUU, car.Y - cy * kFollowDistanceUU, car.Z + kFollowHeightUU};
    const Vector target{car.X + cx * kFollowLookAheadUU, car.Y + cy * kFollowLookAheadUU, car.Z};
    return CameraPose{location, LookAt(location, target)};
}

void TurnOrbit(Orbit& orbit, float dxPixels, float dyPixels)
{
    orbit.yawRadians -= dxPixels * kOrbitRadiansPerPixel;
    // Pitch is clamped to -0.1..1.45 radians; yaw wraps freely.
    orbit.pitchRadians = std::clamp(orbit.pitchRadians + dyPixels * kOrbitRadiansPerPixel, kOrbitMinPitch,
                                    kOrbitMaxPitch);
}

void ZoomOrbit(Orbit& orbit, float wheelSteps)
{
    // Each wheel step scales the distance by 0.9: 1800 UU after 2 steps becomes 1458 UU; negative
    // steps zoom out.
    orbit.distanceUU =
        std::clamp(orbit.distanceUU * std::pow(0.9f, wheelSteps), kOrbitMinDistanceUU, kOrbitMaxDistanceUU);
}

CameraPose OrbitCamera(const Orbit& orbit, Vector target)
{
    const float cp = std::cos(orbit.pitchRadians);
    const Vector location{target.X + orbit.distanceUU * cp * std::cos(orbit.yawRadians),
                          target.Y + orbit.distanceUU * cp * std::sin(orbit.yawRadians),
                          target.Z + orbit.distanceUU * std::sin(orbit.pitchRadians)};
    return CameraPose{location, LookAt(location, target)};
}

std::vector<Vector> PreviewFlight(standin::Body ball)
{
    std::vector<Vector> points{ball.location};
    const int maxSteps = standin::StepsFor(kMaxPreviewSeconds);
    bool airborne = ball.location.Z > standin::kBallRadiusUU || ball.velocity.Z > 0.0f;
    for (int step = 0; step < maxSteps; ++step) {
        const float heightBefore = ball.location.Z;
        ball = standin::StepBall(ball, standin::kPhysicsStepSeconds);
        points.push_back(ball.location);
        // Lands: back on the ground after having left it.
        const bool onGround = ball.location.Z <= standin::kBallRadiusUU;
        // Ends on the first grounded step after being airborne, provided the ball is not climbing.
        if (airborne && onGround && heightBefore > ball.location.Z - 1e-3f) break;
        airborne = airborne || !onGround;
        // A ball that starts and stays grounded stops after its second step, giving three points.
        if (!airborne && step > 0) break;  // a rolling ball: show where a short while takes it
    }
    return points;
}

// 2300 UU/s gives about 82.8 km/h.
float SpeedKph(Vector velocity) { return Length(velocity) / 27.777779f; }

const std::vector<Situation>& Situations()
{
    // Each line is a line of the host program's script language.
    static const std::vector<Situation> situations = {
        {"Reset", {"ball 0 0 92.75 0 0 0", "car 0 -1500 18 0 0 0", "camera 0 -2700 420 -1400 16384 0"}},
        // Above and a little behind the ball, drifting forward: dive (Shift) onto it.
        {"Pinch from above", {"ball 0 0 92.75 0 0 0", "car 0 -160 430 0 160 0", nullptr}},
        // Driving past beside the ball: a touch that is no pinch.
        {"Graze", {"ball 0 0 92.75 0 250 0", "car -100 900 18 0 -1200 0", nullptr}},
        {"Rolling ball", {"ball 0 0 92.75 0 -900 0", "car 0 -1500 18 0 0 0", nullptr}},
        // Dropping from high up: too high to pinch until it comes down.
        {"High ball", {"ball 0 0 1100 0 0 0", "car 0 -900 18 0 0 0", nullptr}},
    };
    return situations;
}

std::vector<std::string> CompletionsOf(const std::string& typed, const std::vector<std::string>& names)
{
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (name.compare(0, typed.size(), typed) == 0) found.push_back(name);
    std::sort(found.begin(), found.end());
    return found;
}

std::string SharedStart(const std::vector<std::string>& names, const std::string& typed)
{
    if (names.empty()) return typed;
    std::string shared = names.front();
    for (const std::string& name : names) {
        std::size_t n = 0;
        while (n < shared.size() && n < name.size() && shared[n] == name[n]) ++n;
        shared.resize(n);
    }
    return shared.size() >= typed.size() ? shared : typed;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    int w = 0, h = 0;
    char end = 0;
    // The trailing %c makes text after the height, as in "800x600px", give 3 and fail.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &end) != 2) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

FrameTimes Percentiles(std::vector<double> milliseconds)
{
    if (milliseconds.empty()) return FrameTimes{};
    std::sort(milliseconds.begin(), milliseconds.end());
    auto rank = [&](double share) {
        // Nearest rank on sorted times: with 10 samples 0.50 picks index 4 and 0.99 picks index 9;
        // the max guards an index of 0.
        const std::size_t index = static_cast<std::size_t>(std::ceil(share * milliseconds.size()));
        return milliseconds[std::max<std::size_t>(index, 1) - 1];
    };
    return FrameTimes{rank(0.50), rank(0.99)};
}

} // namespace playground
