// The arena as static boxes: floor, ceiling, side walls, back walls with a goal opening
// in each and a goal box behind it; and the four corners cut by 45-degree walls, as
// planes. Boxes rather than a triangle mesh: a ball rolling over a mesh's inner edge
// hops, and a fast ball can pass through a mesh wall. Every box is kWallThicknessUu
// thick, far more than anything moves in a step. Where the game's arena curves (the
// floor's edge rising into the walls) this one stays square.
#pragma once

#include <vector>

#include "host/types.h"

namespace world {

constexpr float kArenaHalfWidthUu = 4096.0f;    // side walls at X = +-this
constexpr float kArenaHalfLengthUu = 5120.0f;   // back walls at Y = +-this
constexpr float kArenaHeightUu = 2044.0f;       // ceiling; the floor is Z = 0
constexpr float kGoalHalfWidthUu = 892.755f;   // the opening is twice this wide...
constexpr float kGoalHeightUu = 642.775f;       // ...and this high
constexpr float kGoalDepthUu = 880.0f;          // the goal box behind it
constexpr float kWallThicknessUu = 1000.0f;
constexpr float kCornerReachUu = 8064.0f;       // the corner walls: |X| + |Y| <= this

struct ArenaBox {
    Vector centerUu;
    Vector halfExtentsUu;
};

constexpr int kArenaBoxCount = 12;
// The boxes, for the world and for pictures that draw the arena's edges and goal frames.
const ArenaBox* ArenaBoxes();

// A corner wall: the points p with Dot(normal, p) >= offset are on the room's side.
struct ArenaPlane {
    Vector normal;  // unit, into the room
    float offset;
};
constexpr int kArenaCornerCount = 4;
const ArenaPlane* ArenaCorners();

// The arena's outline as line segments, for pictures: the edges where the walls meet
// the floor, the ceiling and each other, and each goal's frame and box.
struct ArenaEdge {
    Vector fromUu;
    Vector toUu;
};
std::vector<ArenaEdge> ArenaOutline();

// True when `point` is in the open room or in one of the goal boxes.
bool InsideArena(Vector point);
// Where a ray from `from` along the unit `direction` first meets the arena's surface
// within `reach`: its distance and the surface's normal there. Exact, from the boxes'
// faces and the corner walls (a wheel's suspension ray, a lying car feeling around).
bool RayHitsArena(Vector from, Vector direction, float reach, float* distance, Vector* normal);
// How deep a sphere reaches past a corner wall (negative: the gap).
float SpherePlanePenetration(Vector center, float radius, const ArenaPlane& plane);
// How deep an oriented box (centre, half extents along the three unit axes) reaches
// past a corner wall (negative: the gap).
float OrientedBoxPlanePenetration(Vector center, Vector halfExtents, const Vector axes[3], const ArenaPlane& plane);
// How deep a sphere reaches into a box (negative: the gap between them).
float SphereBoxPenetration(Vector center, float radius, const ArenaBox& box);
// True when an oriented box (centre, half extents along the three given unit axes)
// and an arena box overlap by more than `slopUu` (separating axes).
bool OrientedBoxOverlaps(Vector center, Vector halfExtents, const Vector axes[3], const ArenaBox& box, float slopUu);

} // namespace world
