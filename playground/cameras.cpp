#include "playground/cameras.h"

#include <algorithm>
#include <cmath>

namespace playground {

const char* CameraModeName(CameraMode mode) { return kCameraModeNames[static_cast<int>(mode)]; }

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
