#pragma once

#include "pictures/picture.h"
#include "pictures/scene_description.h"
#include "standin/standin_host.h"

// The CPU back end of the scene description: the world as a frame picture shows it,
// through the camera (sky, the ground with the field's markings, the solid walls and
// goals, the shadows, the ball, the cars, the shot's trail). Exact, and the same on
// every machine: the reference the playground's OpenGL back end is held against.
namespace pictures {

// The world alone, with a plain background when there is no camera or no valid one.
void DrawScene(Picture& picture, const FrameScene& scene);
void DrawScene(Picture& picture, const standin::Host& host);

} // namespace pictures
