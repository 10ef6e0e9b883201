#pragma once

#include "host/types.h"

// The stand-in's one camera: its axes, its focal length and its projection of a world
// point onto the canvas. Host::ProjectF (what the plugin asks) and the pictures (what a
// frame shows) both see the world through it, so a text the plugin places at a world
// point stands over that point in the picture.
namespace standin {

class Host;

// The camera's axes for a rotation: a positive pitch looks up, a positive yaw turns from
// +X toward +Y.
struct CameraAxes {
    double forward[3], right[3], up[3];
};
CameraAxes AxesOf(Rotator rotation);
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
// The host's active camera on its canvas.
ViewCamera ViewOf(const Host& host);
// A camera that can be seen through: present, every number finite, a positive focal
// length (a field of view of 0 or 180 degrees, or not a number, has none).
bool IsValidView(const ViewCamera& view);
// Distance of a point in front of the camera, along its view direction (UU).
double DepthOf(const ViewCamera& view, Vector point);
// The canvas point of a world point further in front of the camera than nearDepthUu;
// false, with `screen` left as it is, for any other point and for a camera not present.
bool ProjectToCanvas(const ViewCamera& view, Vector point, double nearDepthUu, Vector2F& screen);

} // namespace standin
