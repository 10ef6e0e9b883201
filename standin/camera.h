#pragma once

#include "host/types.h"
#include "world/rotation.h"
#include "world/vector_math.h"

// The stand-in's one camera: its axes, its focal length and its projection of a world
// point onto the canvas. Host::ProjectF (what the plugin asks) and the pictures (what a
// frame shows) both see the world through it, so a text the plugin places at a world
// point stands over that point in the picture.
namespace standin {

class Host;

// The camera's axes for a rotation (a positive pitch looks up, a positive yaw turns from
// +X toward +Y) are world::CameraAxesOf.
using world::CameraAxes;
// Pixels per unit of (sideways / depth) on a canvas `width` pixels wide.
double FocalLength(int width, float fovDegrees);

// A camera as it sees a canvas: where it stands, its axes, its focal length and the
// canvas centre. Not present when the host has no camera.
struct ViewCamera {
    bool present = false;
    Vector location;
    double forward[3] = {1, 0, 0}, right[3] = {0, 1, 0}, up[3] = {0, 0, 1};
    double focal = 0.0;  // pixels: (width / 2) / tan(fov / 2)
    double centerX = 0.0, centerY = 0.0;
};
// A camera at `location` turned by `rotation`, seeing a canvas of `canvasSize` pixels.
inline ViewCamera MakeView(Vector location, Rotator rotation, float fovDegrees, Vector2 canvasSize)
{
    const CameraAxes axes = world::CameraAxesOf(rotation);
    ViewCamera view;
    view.present = true;
    view.location = location;
    for (int i = 0; i < 3; ++i) {
        view.forward[i] = axes.forward[i];
        view.right[i] = axes.right[i];
        view.up[i] = axes.up[i];
    }
    view.focal = FocalLength(canvasSize.X, fovDegrees);
    view.centerX = canvasSize.X / 2.0;
    view.centerY = canvasSize.Y / 2.0;
    return view;
}

// The host's active camera on its canvas; not present when the host has none.
ViewCamera ViewOf(const Host& host);

// A camera that can be seen through: present, every number finite, a positive focal
// length (a field of view of 0 or 180 degrees, or not a number, has none).
bool IsValidView(const ViewCamera& view);

// From the camera to the point, in doubles: far-apart floats differ by more than a float holds.
inline void OffsetFromCamera(const ViewCamera& view, Vector point, double offset[3])
{
    offset[0] = double(point.X) - view.location.X;
    offset[1] = double(point.Y) - view.location.Y;
    offset[2] = double(point.Z) - view.location.Z;
}

// Distance of a point in front of the camera, along its view direction (UU).
inline double DepthOf(const ViewCamera& view, Vector point)
{
    double d[3];
    OffsetFromCamera(view, point, d);
    return world::Dot3(d, view.forward);
}

// The canvas point of a world point further in front of the camera than nearDepthUu;
// false, with `screen` left as it is, for any other point and for a camera not present.
inline bool ProjectToCanvas(const ViewCamera& view, Vector point, double nearDepthUu, Vector2F& screen)
{
    double d[3];
    OffsetFromCamera(view, point, d);
    const double depth = world::Dot3(d, view.forward);
    if (!view.present || !(depth > nearDepthUu)) return false;
    screen.X = static_cast<float>(view.centerX + view.focal * world::Dot3(d, view.right) / depth);
    screen.Y = static_cast<float>(view.centerY - view.focal * world::Dot3(d, view.up) / depth);
    return true;
}

} // namespace standin
