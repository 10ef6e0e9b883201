#pragma once

#include <vector>

#include "host/types.h"
#include "pictures/picture.h"
#include "standin/camera.h"
#include "standin/standin_host.h"
#include "world/arena.h"
#include "world/world.h"

// The stand-in world as a frame picture shows it, through the host's camera: the sky,
// the ground with the field's grid, the arena's edges and goal frames, the ball, the
// cars and their shadows.
namespace standin {

// A car as the pictures draw it: a box turned by the car's rotation.
struct CarBox {
    Vector center;
    Vector halfExtents = world::kCarHalfExtentsUu;
    Rotator rotation;
};
// The box's eight corners: the four below the car's middle first (along its up axis),
// then the four above, each four going round the box.
void CarBoxCorners(const CarBox& box, Vector corners[8]);

// What a frame picture shows, taken from the host when the frame is drawn, so that the
// picture can be made later (making it takes far longer than drawing the frame): a
// plain list of what is there.
struct FrameScene {
    Vector2 canvasSize;
    ViewCamera view;
    std::vector<world::ArenaEdge> arena;  // lines: the arena's edges and goal frames
    bool hasBall = false;
    Vector ball;
    std::vector<CarBox> cars;
    std::vector<CanvasCall> calls;
};
FrameScene SceneOf(const Host& host);

// The picture point of a world point further in front of the camera than the near
// distance the pictures draw from; false for any other point, and for a point whose
// place is not a number.
bool ProjectPoint(const ViewCamera& view, Vector point, Point2& screen);

// The world alone, with a plain background when there is no camera or no valid one.
void DrawScene(Picture& picture, const FrameScene& scene);
void DrawScene(Picture& picture, const Host& host);

} // namespace standin
