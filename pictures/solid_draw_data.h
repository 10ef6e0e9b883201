#pragma once

#include <cstdint>
#include <vector>

#include "host/types.h"
#include "pictures/picture.h"
#include "pictures/scene_description.h"

// The scene's solids as draw data, made once a frame for both back ends, as Dear ImGui
// hands its draw lists to a renderer: world-space vertices, flat convex faces as runs of
// indices into them (a smooth mesh shares its vertices between faces) and parts that say
// how a face is to be rasterised. Each back end only rasterises it:
// the CPU picture projects the faces and fills them (pictures/scene_picture.cpp), the
// playground uploads them as triangles (playground/gl_scene.cpp). What is seen from
// where is settled here once: the faces turned away from the camera are left out, and
// the parts come in the order a painter draws them.
namespace pictures {

// How a part's faces are rasterised.
enum class SolidLook : std::uint8_t {
    Hazy,    // walls and goals: lit by the sun, hazed by each pixel's depth, the nearest face kept
    Lit,     // cars and wheels: lit by the sun, no haze, drawn far to near over the hazy parts
    Glow,    // the boost's flame: its own colour, unlit, drawn far to near with the lit parts
    Glossy,  // the ball: a sphere lit and glossy per pixel (its faces a mesh of it)
};

struct SolidVertex {
    Vector position;
    Vector normal;  // length 1: the face's, or the sphere's at this point
    Rgba colour;    // before light
};

// A flat convex face: at most this many corners...
constexpr int kMaxSolidFaceCorners = 16;
// ...the vertices indices[first .. first + count), going round it.
struct SolidFace {
    std::uint32_t first = 0, count = 0;
};

struct SolidPart {
    SolidLook look = SolidLook::Hazy;
    std::uint32_t firstFace = 0, faceCount = 0;
    bool outlined = false;  // its faces' edges drawn, in their colour kCarEdgeLight dark
    Vector centre;        // a glossy sphere's centre...
    float radius = 0.0f;  // ...and radius
};

struct SolidDrawData {
    std::vector<SolidVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SolidFace> faces;
    std::vector<SolidPart> parts;  // the hazy parts first, then the others far to near
};

// A face's corner i (0 .. count - 1).
inline const SolidVertex& Corner(const SolidDrawData& solids, const SolidFace& face, std::uint32_t i)
{
    return solids.vertices[solids.indices[face.first + i]];
}

// A goal's frame as boxes: its two posts (-X first) and its crossbar.
void GoalFrameBoxes(world::Goal goal, world::ArenaBox boxes[3]);

// Whether the camera sees the outside of a flat face through which `normal` points out.
bool FacesCamera(const standin::ViewCamera& view, Vector corner, Vector normal);

// The solids of a scene whose view can be seen through (standin::IsValidView): the walls,
// the goals' frames and nets, the cars on their wheels with their flames, the ball. `solids` is emptied first; its storage is kept for the next frame.
void BuildSolids(const FrameScene& scene, SolidDrawData& solids);

} // namespace pictures
