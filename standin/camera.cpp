/*
 * Builds the host's active camera as a ViewCamera and checks whether that view can project points.
 */
#include "standin/camera.h"

#include <cmath>

#include "standin/standin_host.h"

namespace standin {

// The half angle in radians is fovDegrees·π/360, so a 1920-pixel canvas at 90 degrees gives 960 /
// tan(π/4) = 960.
double FocalLength(int width, float fovDegrees) { return (width / 2.0) / std::tan(fovDegrees * world::kPi / 360.0); }

ViewCamera ViewOf(const Host& host)
{
    const ObjectAddress camera = host.Camera();
    // Address 0 means no camera, which gives the default view, not present.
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
