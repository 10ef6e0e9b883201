#pragma once

#include "pictures/picture.h"

struct ImDrawData;
struct ImGuiContext;

// Dear ImGui's draw data as a picture: the draw lists' triangles filled with their
// vertex colours and the font atlas, each command cut to its clipping rectangle, as a
// renderer would draw them with "source alpha over" blending.
namespace pictures {

// What lies behind the GUI's windows.
constexpr Rgba kGuiBackground{24, 24, 28, 255};

// The font atlas of a context as a texture (RGBA, 4 bytes a texel), built if it is not
// yet; empty when there is no context. The pixels belong to the context's atlas.
Texture FontAtlasTexture(ImGuiContext* context);

// Draws the data's lists in order onto a picture of its display size times its
// framebuffer scale. Every command samples `atlas`: the font atlas is the only texture
// a settings page uses. Empty when there is no data or the size is not positive.
Picture RasteriseDrawData(const ImDrawData* data, const Texture& atlas, Rgba background = kGuiBackground);

// The frame a context last rendered, with its own font atlas.
Picture RenderGuiPicture(ImGuiContext* context, const ImDrawData* data);

} // namespace pictures
