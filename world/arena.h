// The arena as static boxes: floor, ceiling, side walls, back walls with a goal opening
// in each and a goal box behind it. Boxes rather than a triangle mesh: a ball rolling
// over a mesh's inner edge hops, and a fast ball can pass through a mesh wall. Every
// box is kWallThicknessUu thick, far more than anything moves in a step.
#pragma once

#include <vector>

#include "host/types.h"

namespace world {

constexpr float kArenaHalfWidthUu = 4096.0f;    // side walls at X = +-this
constexpr float kArenaHalfLengthUu = 5120.0f;   // back walls at Y = +-this
constexpr float kArenaHeightUu = 2044.0f;       // ceiling; the floor is Z = 0
constexpr float kGoalHalfWidthUu = 893.0f;      // the opening is 1786 wide...
constexpr float kGoalHeightUu = 642.0f;         // ...and 642 high
constexpr float kGoalDepthUu = 880.0f;          // the goal box behind it
constexpr float kWallThicknessUu = 1000.0f;

struct ArenaBox {
    Vector centerUu;
    Vector halfExtentsUu;
};

constexpr int kArenaBoxCount = 12;
// The boxes, for the world and for pictures that draw the arena's edges and goal frames.
const ArenaBox* ArenaBoxes();

// The arena's outline as line segments, for pictures: the edges where the walls meet
// the floor, the ceiling and each other, and each goal's frame and box.
struct ArenaEdge {
    Vector fromUu;
    Vector toUu;
};
std::vector<ArenaEdge> ArenaOutline();

// True when `point` is in the open room or in one of the goal boxes.
bool InsideArena(Vector point);
// How deep a sphere reaches into a box (negative: the gap between them).
float SphereBoxPenetration(Vector center, float radius, const ArenaBox& box);
// True when an oriented box (centre, half extents along the three given unit axes)
// and an arena box overlap by more than `slopUu` (separating axes).
bool OrientedBoxOverlaps(Vector center, Vector halfExtents, const Vector axes[3], const ArenaBox& box, float slopUu);

} // namespace world
