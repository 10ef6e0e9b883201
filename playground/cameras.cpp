#include "playground/cameras.h"

#include <algorithm>
#include <cmath>

namespace playground {

const char* CameraModeName(CameraMode mode) { return kCameraModeNames[static_cast<int>(mode)]; }

CameraPose FollowPlayerCamera(Vector car, float yawRadians)
{
    return hostscript::ChaseCamera(hostscript::kFollowPlayer, car, std::cos(yawRadians), std::sin(yawRadians));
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
