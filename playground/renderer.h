#pragma once

#include "pictures/font.h"
#include "pictures/picture.h"
#include "pictures/scene_description.h"
#include "playground/gl_scene.h"

// The renderer part: the scene drawn on the GPU straight into the window (gl_scene.h),
// Dear ImGui's OpenGL3 backend over it, and the frame read back for the screenshot.
namespace playground {

// On the current OpenGL context, after Dear ImGui's context is made.
void StartRenderer(GlScene& gl);
void StopRenderer(GlScene& gl);
void NewRendererFrame();

// The scene and its texts over the whole window, then the GUI over them; nothing is
// shown until the buffers are swapped.
void PresentFrame(GlScene& gl, const pictures::FrameScene& scene, const pictures::Font& font, int width, int height);
// The window's pixels as they are now, rows top down.
pictures::Picture ReadBackFrame(int width, int height);

} // namespace playground
