#include "playground/drive.h"

#include <algorithm>
#include <cmath>

namespace playground {

bool HandsOff(const DriveInput& input)
{
    return input.throttle == 0.0f && input.brake == 0.0f && input.steer == 0.0f && !input.jump && !input.dive;
}

bool OnGround(const standin::Body& car)
{
    return car.location.Z <= standin::kCarHalfExtentsUu.Z + kOnGroundSlackUu && car.velocity.Z <= 0.0f;
}

Vector Drive(const standin::Body& car, const DriveInput& input, float dt, Driver& driver)
{
    Vector velocity = car.velocity;
    // The stand-in's cars face their travel; a car at rest keeps the heading it had.
    driver.yawRadians = standin::CarHeading(velocity, driver.yawRadians);
    const bool jumpPressed = input.jump && !driver.jumpHeld;
    driver.jumpHeld = input.jump;
    if (HandsOff(input)) return velocity;

    if (OnGround(car)) {
        const float horizontal = std::sqrt(velocity.X * velocity.X + velocity.Y * velocity.Y);
        float speed = horizontal;
        speed += input.throttle * kDriveAccelerationUps2 * dt;
        speed -= input.brake * kBrakeDecelerationUps2 * dt;
        speed = std::clamp(speed, 0.0f, std::max(kMaxDriveSpeedUps, horizontal));
        if (speed > 0.0f) driver.yawRadians += input.steer * kSteerRadiansPerSecond * dt;
        velocity.X = speed * std::cos(driver.yawRadians);
        velocity.Y = speed * std::sin(driver.yawRadians);
        if (jumpPressed) velocity.Z = kJumpSpeedUps;
    } else if (input.dive) {
        velocity.Z = std::min(velocity.Z, -kDiveSpeedUps);
    }
    return velocity;
}

} // namespace playground
