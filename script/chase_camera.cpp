#include "script/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "world/arena.h"
#include "world/rotation.h"

namespace hostscript {

CameraPose ChaseCamera(const ChaseRule& rule, Vector target, float headingX, float headingY)
{
    Vector location{target.X - headingX * rule.backUu, target.Y - headingY * rule.backUu, target.Z + rule.upUu};
    const float xLimit = world::kArenaHalfWidthUu - kChaseWallMarginUu;
    const float yLimit = world::kArenaHalfLengthUu - kChaseWallMarginUu;
    location.X = std::clamp(location.X, -xLimit, xLimit);
    location.Y = std::clamp(location.Y, -yLimit, yLimit);
    location.Z = std::clamp(location.Z, kChaseWallMarginUu, world::kArenaHeightUu - kChaseWallMarginUu);
    const Vector lookAt{target.X + headingX * rule.lookAheadUu, target.Y + headingY * rule.lookAheadUu, target.Z};
    return CameraPose{location, world::LookAt(location, lookAt)};
}

CameraPose FollowCamera(Follow follow, Vector target, int carYawUnits)
{
    if (follow == Follow::Ball) return ChaseCamera(kChaseBall, target, 0.0f, 1.0f);
    const float yaw = world::RadiansOf(carYawUnits);
    return ChaseCamera(kChaseCar, target, std::cos(yaw), std::sin(yaw));
}

} // namespace hostscript
