#include "playground/cameras.h"

#include <algorithm>
#include <cmath>

namespace playground {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRotationUnitsPerRadian = 32768.0f / kPi;

} // namespace

const char* CameraModeName(CameraMode mode) { return kCameraModeNames[static_cast<int>(mode)]; }

Rotator LookAt(Vector from, Vector to)
{
    const float dx = to.X - from.X, dy = to.Y - from.Y, dz = to.Z - from.Z;
    const float pitch = std::atan2(dz, std::sqrt(dx * dx + dy * dy));
    const float yaw = std::atan2(dy, dx);
    return Rotator{static_cast<int>(std::lround(pitch * kRotationUnitsPerRadian)),
                   static_cast<int>(std::lround(yaw * kRotationUnitsPerRadian)), 0};
}

CameraPose FollowCamera(Vector car, float yawRadians)
{
    const float cx = std::cos(yawRadians), cy = std::sin(yawRadians);
    const Vector location{car.X - cx * kFollowDistanceUu, car.Y - cy * kFollowDistanceUu, car.Z + kFollowHeightUu};
    const Vector target{car.X + cx * kFollowLookAheadUu, car.Y + cy * kFollowLookAheadUu, car.Z};
    return CameraPose{location, LookAt(location, target)};
}

void TurnOrbit(Orbit& orbit, float dxPixels, float dyPixels)
{
    orbit.yawRadians -= dxPixels * kOrbitRadiansPerPixel;
    orbit.pitchRadians = std::clamp(orbit.pitchRadians + dyPixels * kOrbitRadiansPerPixel, kOrbitMinPitchRadians,
                                    kOrbitMaxPitchRadians);
}

void ZoomOrbit(Orbit& orbit, float wheelSteps)
{
    orbit.distanceUu =
        std::clamp(orbit.distanceUu * std::pow(0.9f, wheelSteps), kOrbitMinDistanceUu, kOrbitMaxDistanceUu);
}

CameraPose OrbitCamera(const Orbit& orbit, Vector target)
{
    const float cp = std::cos(orbit.pitchRadians);
    const Vector location{target.X + orbit.distanceUu * cp * std::cos(orbit.yawRadians),
                          target.Y + orbit.distanceUu * cp * std::sin(orbit.yawRadians),
                          target.Z + orbit.distanceUu * std::sin(orbit.pitchRadians)};
    return CameraPose{location, LookAt(location, target)};
}

} // namespace playground
