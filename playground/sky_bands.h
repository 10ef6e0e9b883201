#pragma once

#include <vector>

#include "standin/camera.h"

// The sky and the ground as a few bands of triangles with a colour at each corner, in
// place of the pictures' formula worked out per pixel (pictures/scene_description.h:
// SkyShare, GroundHazeShare): a software OpenGL pays for every pixel's arithmetic, and
// the colours change smoothly across the horizon's bands, so most bands are tens of pixels
// deep and only those near the horizon, where the haze thickens fast, are thin. The bands
// run along the horizon (along the rows for a camera without roll) and are made thinner
// until the colours interpolated between their edges stray from the formula by at most
// kBandToleranceLevels; the horizon itself is an edge, the sky's colour on one side and
// the ground's on the other.
namespace playground {

constexpr float kBandToleranceLevels = 0.5f;  // of 255, at any point a band is checked

struct BackgroundVertex {
    float x, y;     // window pixels, y down, as the pictures count them
    float r, g, b;  // 0..255
};

// The triangles (three vertices each) covering the whole width x height window for this
// camera; appended to `triangles`.
void AddSkyAndGround(const standin::ViewCamera& view, int width, int height, std::vector<BackgroundVertex>& triangles);

} // namespace playground
