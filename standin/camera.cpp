#include "standin/camera.h"

#include <algorithm>
#include <cmath>

#include "standin/standin_host.h"

namespace standin {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerRotationUnit = kPi / 32768.0;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// From the camera to the point, in doubles: far-apart floats differ by more than a float holds.
void OffsetFromCamera(const ViewCamera& view, Vector point, double offset[3])
{
    offset[0] = double(point.X) - view.location.X;
    offset[1] = double(point.Y) - view.location.Y;
    offset[2] = double(point.Z) - view.location.Z;
}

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
    ViewCamera view;
    const ObjectAddress camera = host.Camera();
    if (camera == 0) return view;
    view.present = true;
    view.location = host.Location(camera);
    const CameraAxes axes = AxesOf(host.CameraRotation());
    std::copy(axes.forward, axes.forward + 3, view.forward);
    std::copy(axes.right, axes.right + 3, view.right);
    std::copy(axes.up, axes.up + 3, view.up);
    const Vector2 size = host.CanvasSize();
    view.centerX = size.X / 2.0;
    view.centerY = size.Y / 2.0;
    view.focal = FocalLength(size.X, host.CameraFovDegrees());
    return view;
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

double DepthOf(const ViewCamera& view, Vector point)
{
    double d[3];
    OffsetFromCamera(view, point, d);
    return Dot(d, view.forward);
}

bool ProjectToCanvas(const ViewCamera& view, Vector point, double nearDepthUu, Vector2F& screen)
{
    double d[3];
    OffsetFromCamera(view, point, d);
    const double depth = Dot(d, view.forward);
    if (!view.present || !(depth > nearDepthUu)) return false;
    screen.X = static_cast<float>(view.centerX + view.focal * Dot(d, view.right) / depth);
    screen.Y = static_cast<float>(view.centerY - view.focal * Dot(d, view.up) / depth);
    return true;
}

} // namespace standin
