#include "world/arena.h"

#include <cmath>

#include "world/vector_math.h"

namespace world {

namespace {

constexpr float kT = kWallThicknessUu;
constexpr float kHalfT = kWallThicknessUu * 0.5f;
constexpr float kHalfHeight = kArenaHeightUu * 0.5f;
// Floor and ceiling reach under and over the goals and past the walls.
constexpr float kSpanX = kArenaHalfWidthUu + kT;
constexpr float kSpanY = kArenaHalfLengthUu + kGoalDepthUu + kT;
// A back wall beside a goal runs from the goal's side to past the side wall.
constexpr float kBesideHalfX = (kArenaHalfWidthUu + kT - kGoalHalfWidthUu) * 0.5f;
constexpr float kBesideCenterX = kGoalHalfWidthUu + kBesideHalfX;
// The wall above a goal runs from the goal's top to past the ceiling; its underside
// is the goal box's roof, its sides are the goal box's side walls.
constexpr float kAboveHalfZ = (kArenaHeightUu + kT - kGoalHeightUu) * 0.5f;
constexpr float kAboveCenterZ = kGoalHeightUu + kAboveHalfZ;
constexpr float kBackY = kArenaHalfLengthUu + kHalfT;
constexpr float kGoalBackY = kArenaHalfLengthUu + kGoalDepthUu + kHalfT;

constexpr ArenaBox kBoxes[kArenaBoxCount] = {
    {{0.0f, 0.0f, -kHalfT}, {kSpanX, kSpanY, kHalfT}},                           // floor
    {{0.0f, 0.0f, kArenaHeightUu + kHalfT}, {kSpanX, kSpanY, kHalfT}},           // ceiling
    {{-(kArenaHalfWidthUu + kHalfT), 0.0f, kHalfHeight}, {kHalfT, kSpanY, kHalfHeight + kT}},  // side walls
    {{kArenaHalfWidthUu + kHalfT, 0.0f, kHalfHeight}, {kHalfT, kSpanY, kHalfHeight + kT}},
    {{-kBesideCenterX, -kBackY, kHalfHeight}, {kBesideHalfX, kHalfT, kHalfHeight + kT}},  // back wall -Y
    {{kBesideCenterX, -kBackY, kHalfHeight}, {kBesideHalfX, kHalfT, kHalfHeight + kT}},
    {{0.0f, -kBackY, kAboveCenterZ}, {kGoalHalfWidthUu, kHalfT, kAboveHalfZ}},
    {{0.0f, -kGoalBackY, kHalfHeight}, {kGoalHalfWidthUu, kHalfT, kHalfHeight + kT}},   // goal back -Y
    {{-kBesideCenterX, kBackY, kHalfHeight}, {kBesideHalfX, kHalfT, kHalfHeight + kT}},   // back wall +Y
    {{kBesideCenterX, kBackY, kHalfHeight}, {kBesideHalfX, kHalfT, kHalfHeight + kT}},
    {{0.0f, kBackY, kAboveCenterZ}, {kGoalHalfWidthUu, kHalfT, kAboveHalfZ}},
    {{0.0f, kGoalBackY, kHalfHeight}, {kGoalHalfWidthUu, kHalfT, kHalfHeight + kT}},    // goal back +Y
};

constexpr float kInvSqrt2 = 0.707106781f;
constexpr ArenaPlane kCorners[kArenaCornerCount] = {
    {{-kInvSqrt2, -kInvSqrt2, 0.0f}, -kCornerReachUu * kInvSqrt2},
    {{kInvSqrt2, -kInvSqrt2, 0.0f}, -kCornerReachUu * kInvSqrt2},
    {{-kInvSqrt2, kInvSqrt2, 0.0f}, -kCornerReachUu * kInvSqrt2},
    {{kInvSqrt2, kInvSqrt2, 0.0f}, -kCornerReachUu * kInvSqrt2},
};

// How far both ends of a ray's reach must lie beyond a box's face for the box to be
// passed over (RayHitsArena).
constexpr float kRayBoundsSlopUu = 1.0f;

float Component(Vector v, int axis) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; }

} // namespace

const ArenaBox* ArenaBoxes() { return kBoxes; }
const ArenaPlane* ArenaCorners() { return kCorners; }

std::vector<ArenaEdge> ArenaOutline()
{
    const float w = kArenaHalfWidthUu, l = kArenaHalfLengthUu, h = kArenaHeightUu;
    const float g = kGoalHalfWidthUu, gh = kGoalHeightUu, back = kArenaHalfLengthUu + kGoalDepthUu;
    std::vector<ArenaEdge> edges;
    auto edge = [&edges](Vector a, Vector b) { edges.push_back(ArenaEdge{a, b}); };
    // Where a corner wall meets the side and back walls.
    const float cx = kCornerReachUu - l, cy = kCornerReachUu - w;
    for (float z : {0.0f, h}) {  // round the floor and the ceiling
        edge({-cx, -l, z}, {cx, -l, z});
        edge({cx, -l, z}, {w, -cy, z});
        edge({w, -cy, z}, {w, cy, z});
        edge({w, cy, z}, {cx, l, z});
        edge({cx, l, z}, {-cx, l, z});
        edge({-cx, l, z}, {-w, cy, z});
        edge({-w, cy, z}, {-w, -cy, z});
        edge({-w, -cy, z}, {-cx, -l, z});
    }
    for (float x : {-w, w})
        for (float y : {-cy, cy}) edge({x, y, 0.0f}, {x, y, h});  // the corner walls' edges
    for (float x : {-cx, cx})
        for (float y : {-l, l}) edge({x, y, 0.0f}, {x, y, h});
    for (float side : {-1.0f, 1.0f}) {  // each goal: its frame in the back wall, then its box
        const float mouth = side * l, end = side * back;
        for (float x : {-g, g}) {
            edge({x, mouth, 0.0f}, {x, mouth, gh});
            edge({x, end, 0.0f}, {x, end, gh});
            edge({x, mouth, gh}, {x, end, gh});
            edge({x, mouth, 0.0f}, {x, end, 0.0f});
        }
        edge({-g, mouth, gh}, {g, mouth, gh});
        edge({-g, end, gh}, {g, end, gh});
        edge({-g, end, 0.0f}, {g, end, 0.0f});
    }
    return edges;
}

bool InsideArena(Vector p)
{
    const bool room = std::fabs(p.X) <= kArenaHalfWidthUu && std::fabs(p.Y) <= kArenaHalfLengthUu &&
                      std::fabs(p.X) + std::fabs(p.Y) <= kCornerReachUu && p.Z >= 0.0f && p.Z <= kArenaHeightUu;
    const bool goal = std::fabs(p.X) <= kGoalHalfWidthUu && std::fabs(p.Y) <= kArenaHalfLengthUu + kGoalDepthUu &&
                      p.Z >= 0.0f && p.Z <= kGoalHeightUu;
    return room || goal;
}

float SphereBoxPenetration(Vector center, float radius, const ArenaBox& box)
{
    const Vector d = Sub(center, box.centerUu);
    const Vector h = box.halfExtentsUu;
    const Vector outside{std::fmax(std::fabs(d.X) - h.X, 0.0f), std::fmax(std::fabs(d.Y) - h.Y, 0.0f),
                         std::fmax(std::fabs(d.Z) - h.Z, 0.0f)};
    const float gap = Length(outside);
    if (gap > 0.0f) return radius - gap;
    // Centre inside: the radius plus the way to the nearest face.
    const float depth = std::fmin(std::fmin(h.X - std::fabs(d.X), h.Y - std::fabs(d.Y)), h.Z - std::fabs(d.Z));
    return radius + depth;
}

bool RayHitsArena(Vector from, Vector direction, float reach, float* distance, Vector* normal)
{
    float nearest = reach;
    Vector nearestNormal{};
    bool hit = false;
    // Both ends of the ray's reach beyond one face of a box, by more than float rounding
    // could move them: the box cannot be met, and is passed over without the slab
    // arithmetic (every wheel of every car casts a ray each step). A number that is not
    // finite passes nothing over.
    const Vector to = Add(from, Scale(direction, reach));
    for (const ArenaBox& box : kBoxes) {
        bool beyond = false;
        for (int axis = 0; axis < 3 && !beyond; ++axis) {
            const float lowFace = Component(box.centerUu, axis) - Component(box.halfExtentsUu, axis) - kRayBoundsSlopUu;
            const float highFace = Component(box.centerUu, axis) + Component(box.halfExtentsUu, axis) + kRayBoundsSlopUu;
            const float a = Component(from, axis), b = Component(to, axis);
            beyond = (a < lowFace && b < lowFace) || (a > highFace && b > highFace);
        }
        if (beyond) continue;
        // Slabs: the ray is inside the box between its latest entry and earliest exit.
        float enter = -1e30f, leave = 1e30f;
        int enterAxis = -1;
        float enterSign = 0.0f;
        bool misses = false;
        for (int axis = 0; axis < 3 && !misses; ++axis) {
            const float o = Component(from, axis) - Component(box.centerUu, axis);
            const float d = Component(direction, axis);
            const float h = Component(box.halfExtentsUu, axis);
            if (d == 0.0f) {
                misses = std::fabs(o) > h;
                continue;
            }
            float t0 = (-h - o) / d, t1 = (h - o) / d;
            // Entering through the face the ray meets first, whose normal faces the ray.
            float sign = -1.0f;
            if (t0 > t1) {
                const float t = t0;
                t0 = t1;
                t1 = t;
                sign = 1.0f;
            }
            if (t0 > enter) {
                enter = t0;
                enterAxis = axis;
                enterSign = sign;
            }
            if (t1 < leave) leave = t1;
            misses = enter > leave;
        }
        // A ray starting inside a box meets nothing of it.
        if (misses || enterAxis < 0 || enter < 0.0f || enter >= nearest) continue;
        nearest = enter;
        nearestNormal = Vector{enterAxis == 0 ? enterSign : 0.0f, enterAxis == 1 ? enterSign : 0.0f,
                               enterAxis == 2 ? enterSign : 0.0f};
        hit = true;
    }
    for (const ArenaPlane& plane : kCorners) {
        const float height = Dot(plane.normal, from) - plane.offset;
        const float closing = -Dot(plane.normal, direction);
        if (height < 0.0f || closing <= 0.0f) continue;
        const float t = height / closing;
        if (t >= nearest) continue;
        nearest = t;
        nearestNormal = plane.normal;
        hit = true;
    }
    if (hit) {
        *distance = nearest;
        *normal = nearestNormal;
    }
    return hit;
}

float SpherePlanePenetration(Vector center, float radius, const ArenaPlane& plane)
{
    return radius - (Dot(plane.normal, center) - plane.offset);
}

float OrientedBoxPlanePenetration(Vector center, Vector halfExtents, const Vector axes[3], const ArenaPlane& plane)
{
    float reach = 0.0f;
    for (int i = 0; i < 3; ++i) reach += Component(halfExtents, i) * std::fabs(Dot(axes[i], plane.normal));
    return reach - (Dot(plane.normal, center) - plane.offset);
}

bool OrientedBoxOverlaps(Vector center, Vector halfExtents, const Vector axes[3], const ArenaBox& box, float slopUu)
{
    const Vector boxAxes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const Vector d = Sub(center, box.centerUu);
    // The fifteen candidate axes: each box's three, and their nine cross products.
    Vector candidates[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) candidates[count++] = axes[i];
    for (int i = 0; i < 3; ++i) candidates[count++] = boxAxes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) candidates[count++] = Cross(axes[i], boxAxes[j]);
    for (const Vector& axis : candidates) {
        const float length = Length(axis);
        if (length < 1e-6f) continue;  // parallel edges: covered by the face axes
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i) {
            reach += Component(halfExtents, i) * std::fabs(Dot(axes[i], axis));
            reach += Component(box.halfExtentsUu, i) * std::fabs(Component(axis, i));
        }
        if (std::fabs(Dot(d, axis)) >= reach - slopUu * length) return false;
    }
    return true;
}

} // namespace world
