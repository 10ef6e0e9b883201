#include "standin/camera.h"

#include <cmath>

#include "standin/standin_host.h"

namespace standin {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerRotationUnit = kPi / 32768.0;

} // namespace

CameraAxes AxesOf(Rotator rotation)
{
    const double p = rotation.Pitch * kRadiansPerRotationUnit;
    const double y = rotation.Yaw * kRadiansPerRotationUnit;
    const double r = rotation.Roll * kRadiansPerRotationUnit;
    const double sp = std::sin(p), cp = std::cos(p), sy = std::sin(y), cy = std::cos(y), sr = std::sin(r),
                 cr = std::cos(r);
    return CameraAxes{{cp * cy, cp * sy, sp},
                      {sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp},
                      {-(cr * sp * cy + sr * sy), cy * sr - cr * sp * sy, cr * cp}};
}

double FocalLength(int width, float fovDegrees) { return (width / 2.0) / std::tan(fovDegrees * kPi / 360.0); }

ViewCamera ViewOf(const Host& host)
{
    const ObjectAddress camera = host.Camera();
    if (camera == 0) return ViewCamera{};
    return MakeView(host.Location(camera), host.CameraRotation(), host.CameraFovDegrees(), host.CanvasSize());
}

bool IsValidView(const ViewCamera& view)
{
    auto validAxis = [](const double axis[3]) {
        return std::isfinite(axis[0]) && std::isfinite(axis[1]) && std::isfinite(axis[2]);
    };
    return view.present && std::isfinite(view.location.X) && std::isfinite(view.location.Y) &&
           std::isfinite(view.location.Z) && validAxis(view.forward) && validAxis(view.right) && validAxis(view.up) &&
           std::isfinite(view.focal) && view.focal > 0.0 && std::isfinite(view.centerX) && std::isfinite(view.centerY);
}

} // namespace standin
