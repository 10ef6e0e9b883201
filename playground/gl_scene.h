#pragma once

#include <cstring>
#include <vector>

#include "pictures/font.h"
#include "pictures/scene_description.h"
#include "playground/gl_text.h"

// The OpenGL 3.3 back end of the scene description, drawing straight into the window's
// framebuffer: the sky and ground per pixel, the floor's markings and the shadows, the
// walls, goals, cars and ball as meshes lit by the sun with a depth buffer, the trail,
// then the plugin's texts from the glyph atlas. The same look as the CPU pictures
// (pictures/scene_picture.h): the same colours, light and haze, per pixel.
namespace playground {

struct GlScene {
    unsigned int skyProgram = 0, solidProgram = 0, flatProgram = 0;
    unsigned int emptyArray = 0;                  // the sky's triangle needs no vertices, only an array
    unsigned int solidArray = 0, solidBuffer = 0;  // walls, cars, ball
    unsigned int flatArray = 0, flatBuffer = 0;    // markings, shadows, trail, glyphs
    GlyphAtlas atlas;
};

// On the current OpenGL context.
void StartGlScene(GlScene& gl);
void StopGlScene(GlScene& gl);

// The scene and its texts over the whole width x height framebuffer (cleared first).
void DrawGlScene(GlScene& gl, const standin::FrameScene& scene, const standin::Font& font, int width, int height);

// Samples per pixel for the window on the renderer GL_RENDERER names: 4 on a graphics
// card, none on Mesa's software renderers (llvmpipe, softpipe), where each sample costs a whole frame's work.
inline int MultisamplesFor(const char* renderer)
{
    if (renderer == nullptr) return 0;  // no context to ask
    return std::strstr(renderer, "llvmpipe") != nullptr || std::strstr(renderer, "softpipe") != nullptr ? 0 : 4;
}

} // namespace playground
