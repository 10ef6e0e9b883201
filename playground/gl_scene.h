#pragma once

#include <cstdint>
#include <vector>

#include "pictures/font.h"
#include "pictures/scene_description.h"
#include "pictures/solid_draw_data.h"
#include "playground/gl_text.h"
#include "playground/sky_bands.h"

// The OpenGL 3.3 back end of the scene description, drawing straight into the window's
// framebuffer: the sky and ground as bands coloured at their corners, the floor's markings
// and the shadows, the walls, goals, cars and ball as meshes lit by the sun with a depth
// buffer, the trail, then the plugin's texts from the glyph atlas. The same look as the
// CPU pictures (pictures/scene_picture.h): the same colours, light and haze, worked out at
// vertices where they change smoothly (within a level of the pictures' per-pixel values)
// and per pixel on the ball.
namespace playground {

// A vertex of the solids' mesh: a world point, its normal, its colour before light.
struct GlSolidVertex {
    float x, y, z, nx, ny, nz;
    std::uint8_t r, g, b, a;
};
// A frame's triangles: vertices, and three indices into them for each triangle.
struct SolidMesh {
    std::vector<GlSolidVertex> vertices;
    std::vector<std::uint32_t> indices;
};
struct FlatMesh {
    std::vector<FlatVertex> vertices;
    std::vector<std::uint32_t> indices;
};

struct GlScene {
    unsigned int backgroundProgram = 0, litProgram = 0, glossyProgram = 0, lineProgram = 0, atlasProgram = 0;
    unsigned int backgroundArray = 0, backgroundBuffer = 0;  // sky and ground
    unsigned int solidArray = 0, solidBuffer = 0, solidIndexBuffer = 0;  // walls, cars, ball
    unsigned int flatArray = 0, flatBuffer = 0, flatIndexBuffer = 0;     // markings, shadows, trail, glyphs
    GlyphAtlas atlas;
    // The frame's draw data and meshes, their storage kept for the next frame.
    pictures::ProjectedFlats projected;
    pictures::SolidDrawData solids;
    SolidMesh solid;
    FlatMesh flat;
    std::vector<BackgroundVertex> background;
};

// On the current OpenGL context.
void StartGlScene(GlScene& gl);
void StopGlScene(GlScene& gl);

// The scene and its texts over the whole width x height framebuffer (every pixel drawn).
void DrawGlScene(GlScene& gl, const pictures::FrameScene& scene, const pictures::Font& font, int width, int height);

} // namespace playground
