#include "script/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "world/arena.h"
#include "world/rotation.h"

namespace hostscript {

ChasePose ChaseCamera(Follow follow, Vector target, int carYawUnits)
{
    Vector location = target;
    if (follow == Follow::Ball) {
        location.Y -= kChaseBallDistanceUu;
        location.Z += kChaseBallHeightUu;
    } else {
        const float yaw = world::RadiansOf(carYawUnits);
        location.X -= std::cos(yaw) * kChaseCarDistanceUu;
        location.Y -= std::sin(yaw) * kChaseCarDistanceUu;
        location.Z += kChaseCarHeightUu;
    }
    const float xLimit = world::kArenaHalfWidthUu - kChaseWallMarginUu;
    const float yLimit = world::kArenaHalfLengthUu - kChaseWallMarginUu;
    location.X = std::clamp(location.X, -xLimit, xLimit);
    location.Y = std::clamp(location.Y, -yLimit, yLimit);
    location.Z = std::clamp(location.Z, kChaseWallMarginUu, world::kArenaHeightUu - kChaseWallMarginUu);
    return ChasePose{location, world::LookAt(location, target)};
}

} // namespace hostscript
