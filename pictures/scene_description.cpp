/*
 * Turns the host's state into a plain FrameScene each frame and projects that scene's flat parts
 * onto the picture. SceneOf reads the camera and cuts the arena boxes down to walls. It builds the
 * floor grid and turns the ball and each car into a ground shadow: a 32-point circle for the ball,
 * and for a car the convex hull of its corners flattened to Z = 0. ProjectFlats clears and refills
 * ProjectedFlats from a scene: floor lines cut at the near depth and fogged, shadows whose every
 * point projects, and trail pieces whose ends both project. The face helpers give the back ends
 * each box's six faces for drawing solids.
 */
#include "pictures/scene_description.h"

#include <algorithm>
#include <iterator>

#include "world/rotation.h"
#include "world/vector_math.h"

namespace pictures {
namespace {

// The six faces of a box with axes a[0..2] (length 1) and half extents h, each face's
// corners going round it.
void FacesOf(Vector center, const Vector axes[3], const float half[3], BoxFace faces[6])
{
    // A corner is the centre plus each unit axis times a sign (±1) scaled by that axis's half
    // extent.
    auto corner = [&](float s0, float s1, float s2) {
        const float s[3] = {s0 * half[0], s1 * half[1], s2 * half[2]};
        Vector p = center;
        for (int i = 0; i < 3; ++i) {
            p.X += axes[i].X * s[i];
            p.Y += axes[i].Y * s[i];
            p.Z += axes[i].Z * s[i];
        }
        return p;
    };
    for (int axis = 0; axis < 3; ++axis) {
        // u and v are the other two axes in cyclic order; the face for `axis` and `side` is stored
        // at axis * 2 + side, so faces 0 and 1 are the -/+ faces along axes[0].
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            BoxFace& face = faces[axis * 2 + side];
            // The sign pairs on (u, v) step to a neighbouring corner each time, so the four
            // corners go round the face instead of crossing it diagonally.
            static const float kRound[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                float s[3];
                s[axis] = sign;
                s[u] = kRound[k][0];
                s[v] = kRound[k][1];
                face.corners[k] = corner(s[0], s[1], s[2]);
            }
            // The normal is the face's axis times its side's sign, so it points away from the
            // centre.
            face.normal = Vector{axes[axis].X * sign, axes[axis].Y * sign, axes[axis].Z * sign};
        }
    }
}

// A wall is any arena box but the floor and the ceiling; it is cut where it runs under
// the floor or over the wall tops, where nothing of it is to be seen.
bool CutToWall(const world::ArenaBox& box, world::ArenaBox& wall)
{
    const float bottom = box.centerUu.Z - box.halfExtentsUu.Z, top = box.centerUu.Z + box.halfExtentsUu.Z;
    // A box lying wholly at or below Z = 0, or wholly at or above the wall tops, is dropped.
    if (top <= 0.0f || bottom >= world::kArenaHeightUu) return false;  // the floor, the ceiling
    const float cutBottom = std::max(bottom, 0.0f), cutTop = std::min(top, world::kArenaHeightUu);
    wall = box;
    // For example, a box spanning Z -100..300 under wall tops above 300 is cut to 0..300, giving
    // centre Z 150 and half extent 150.
    wall.centerUu.Z = (cutBottom + cutTop) * 0.5f;
    wall.halfExtentsUu.Z = (cutTop - cutBottom) * 0.5f;
    return true;
}

std::vector<FloorLine> FloorLines()
{
    std::vector<FloorLine> lines;
    // Lines along Y at each grid step across the width; a line exactly at either side edge is
    // drawn as a field line, wider and paler.
    for (float x = -kFieldHalfWidthUu; x <= kFieldHalfWidthUu; x += kGridSpacingUu) {
        const bool edge = std::fabs(x) == kFieldHalfWidthUu;
        lines.push_back(FloorLine{Vector{x, -kFieldHalfLengthUu, 0.0f}, Vector{x, kFieldHalfLengthUu, 0.0f},
                                  edge ? kFieldLineWidthPixels : kGridLineWidthPixels, edge ? kFieldLine : kGridLine});
    }
    for (float y = -kFieldHalfLengthUu; y <= kFieldHalfLengthUu; y += kGridSpacingUu) {
        const bool marked = std::fabs(y) == kFieldHalfLengthUu || y == 0.0f;  // the ends and the halfway line
        lines.push_back(FloorLine{Vector{-kFieldHalfWidthUu, y, 0.0f}, Vector{kFieldHalfWidthUu, y, 0.0f},
                                  marked ? kFieldLineWidthPixels : kGridLineWidthPixels,
                                  marked ? kFieldLine : kGridLine});
    }
    return lines;
}

Rgba ShadowAt(float height)
{
    // The fade is linear in height. At 1000 UU the alpha share is 0.5, so kShadow's alpha of 110
    // becomes 55; heights at or below 0 keep the full alpha.
    return WithAlpha(kShadow, 1.0f - std::clamp(height / kShadowFadeHeightUu, 0.0f, 1.0f));
}

GroundShadow BallShadow(Vector ball)
{
    GroundShadow shadow;
    for (int i = 0; i < kShadowSegments; ++i) {
        // Points go counter-clockwise round the ball's ground position at steps of 2π /
        // kShadowSegments.
        const double angle = 2.0 * world::kPi * i / kShadowSegments;
        shadow.outline.push_back(Vector{static_cast<float>(ball.X + world::kBallRadiusUu * std::cos(angle)),
                                        static_cast<float>(ball.Y + world::kBallRadiusUu * std::sin(angle)), 0.0f});
    }
    // The height used is that of the ball's lowest point, not its centre.
    shadow.colour = ShadowAt(ball.Z - world::kBallRadiusUu);
    return shadow;
}

// This is the Z part of (a - o) × (b - o): positive when o → a → b turns counter-clockwise in the
// XY plane, and zero when the three points are collinear.
float Cross2(Vector o, Vector a, Vector b) { return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X); }

// What the car covers on the ground: the hull of its corners seen from straight above
// (a turned box's shadow is not its bottom face).
GroundShadow CarShadow(const CarBox& box)
{
    Vector corners[8];
    CarBoxCorners(box, corners);
    float lowest = corners[0].Z;
    for (Vector& c : corners) {
        lowest = std::min(lowest, c.Z);
        c.Z = 0.0f;
    }
    // The monotone chain needs the points sorted by X, with ties broken by Y.
    std::sort(std::begin(corners), std::end(corners),
              [](Vector a, Vector b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    // 16 slots suffice: each pass pushes at most 8 points, and the second pass starts where the
    // first one left off.
    Vector hull[16];
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the lower chain, then the upper (monotone chain)
        const int start = count;
        for (int k = 0; k < 8; ++k) {
            const Vector& p = corners[pass == 0 ? k : 7 - k];
            while (count >= start + 2 && Cross2(hull[count - 2], hull[count - 1], p) <= 0.0f) --count;
            hull[count++] = p;
        }
        // Dropping each chain's last point keeps every hull vertex once after both passes.
        --count;  // the last point starts the other chain
    }
    GroundShadow shadow;
    // A hull of fewer than 3 points has no area; the outline stays empty, and SceneOf then skips
    // the shadow.
    if (count >= 3) shadow.outline.assign(hull, hull + count);
    // The fade uses the car's lowest corner, which may be below its centre by more than its half
    // height when the car is tilted.
    shadow.colour = ShadowAt(lowest);
    return shadow;
}

} // namespace

void CarBoxCorners(const CarBox& box, Vector corners[8])
{
    // The four signs go round the box, so each level's corners keep the order CarBoxCorners
    // promises.
    static const float kSigns[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    const world::Axes axes = world::AxesOf(box.rotation);
    for (int level = 0; level < 2; ++level) {
        const float z = level == 0 ? -box.halfExtents.Z : box.halfExtents.Z;
        for (int i = 0; i < 4; ++i) {
            const float x = kSigns[i][0] * box.halfExtents.X, y = kSigns[i][1] * box.halfExtents.Y;
            // Each corner is the centre plus forward * x + right * y + up * z, with the half
            // extents signed along the car's own axes.
            corners[level * 4 + i] = Vector{box.center.X + axes.forward.X * x + axes.right.X * y + axes.up.X * z,
                                            box.center.Y + axes.forward.Y * x + axes.right.Y * y + axes.up.Y * z,
                                            box.center.Z + axes.forward.Z * x + axes.right.Z * y + axes.up.Z * z};
        }
    }
}

void CarFaces(const CarBox& box, BoxFace faces[6])
{
    const world::Axes axes = world::AxesOf(box.rotation);
    const Vector axis[3] = {axes.forward, axes.right, axes.up};
    const float half[3] = {box.halfExtents.X, box.halfExtents.Y, box.halfExtents.Z};
    FacesOf(box.center, axis, half, faces);
}

void ArenaBoxFaces(const world::ArenaBox& box, BoxFace faces[6])
{
    // Arena boxes are not rotated, so their axes are the world's.
    const Vector axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float half[3] = {box.halfExtentsUu.X, box.halfExtentsUu.Y, box.halfExtentsUu.Z};
    FacesOf(box.centerUu, axis, half, faces);
}

bool ProjectPoint(const standin::ViewCamera& view, Vector point, Point2& screen)
{
    Vector2F onCanvas;
    if (!standin::ProjectToCanvas(view, point, kNearDepthUu, onCanvas)) return false;
    screen = Point2{onCanvas.X, onCanvas.Y};
    // A projection that succeeds can still yield a coordinate that is not a number or is infinite;
    // such a point is refused here.
    return IsValidPoint(screen);
}

bool ProjectOutline(const standin::ViewCamera& view, const Vector* points, std::size_t count, std::vector<Point2>& screen)
{
    // On a false return `screen` is left partly filled; callers then drop the whole outline.
    screen.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!ProjectPoint(view, points[i], screen[i])) return false;
    }
    return true;
}

namespace {

// Whether a line this wide between two picture points misses the picture (of the view's
// canvas) wholly: both ends past the same edge by more than its width and its soft rim.
bool OffThePicture(const standin::ViewCamera& view, Point2 a, Point2 b, float widthPixels)
{
    // The reach is the line's width plus 2 pixels for its anti-aliased rim.
    const float reach = widthPixels + 2.0f;
    // The canvas is twice the view's centre, in each direction.
    const float right = static_cast<float>(2.0 * view.centerX) + reach, bottom = static_cast<float>(2.0 * view.centerY) + reach;
    return (a.x < -reach && b.x < -reach) || (a.y < -reach && b.y < -reach) || (a.x > right && b.x > right) ||
           (a.y > bottom && b.y > bottom);
}

} // namespace

void ProjectFloorLine(const standin::ViewCamera& view, const FloorLine& line, std::vector<ScreenSegment>& segments)
{
    const Vector from = line.from, to = line.to;
    const float length = world::Length(world::Sub(to, from));
    // A 1500 UU line gives ceil(1500 / 512) = 3 pieces. Each piece is cut at the near depth on its
    // own, so a line that runs behind the camera keeps its visible pieces.
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / kGridSpacingUu)));
    // The cut uses a near depth slightly beyond kNearDepthUu, so that a point moved onto it still
    // passes ProjectPoint's near test.
    const double near = kNearDepthUu * 1.001;
    for (int i = 0; i < pieces; ++i) {
        Vector p = Lerp(from, to, double(i) / pieces), q = Lerp(from, to, double(i + 1) / pieces);
        const double dp = standin::DepthOf(view, p), dq = standin::DepthOf(view, q);
        if (dp <= near && dq <= near) continue;
        // Only one end is too near here, so the denominator is not zero. With dp = 5 and dq = 105,
        // t is about (10.01 - 5) / 100, or 0.05 of the way to q.
        if (dp <= near) p = Lerp(p, q, (near - dp) / (dq - dp));
        if (dq <= near) q = Lerp(q, p, (near - dq) / (dp - dq));
        ScreenSegment segment;
        if (!ProjectPoint(view, p, segment.from) || !ProjectPoint(view, q, segment.to)) continue;
        if (OffThePicture(view, segment.from, segment.to, line.widthPixels)) continue;
        // The haze comes from the mean depth of the piece's ends after they have been cut.
        const float fog = FogShare((standin::DepthOf(view, p) + standin::DepthOf(view, q)) * 0.5);
        segment.widthPixels = line.widthPixels;
        segment.colour = WithAlpha(line.colour, 1.0f - fog);
        segments.push_back(segment);
    }
}

void ProjectTrail(const standin::ViewCamera& view, const std::vector<Vector>& trail, std::vector<ScreenSegment>& segments)
{
    for (std::size_t i = 1; i < trail.size(); ++i) {
        // Every trail piece has the same width and colour; a piece is kept only if both its ends
        // project.
        ScreenSegment segment{{}, {}, kTrailWidthPixels, kTrailColour};
        if (ProjectPoint(view, trail[i - 1], segment.from) && ProjectPoint(view, trail[i], segment.to))
            segments.push_back(segment);
    }
}

FrameScene SceneOf(const standin::Host& host)
{
    FrameScene scene;
    scene.canvasSize = host.CanvasSize();
    scene.view = standin::ViewOf(host);
    scene.floorLines = FloorLines();
    const world::ArenaBox* boxes = world::ArenaBoxes();
    for (int i = 0; i < world::kArenaBoxCount; ++i) {
        world::ArenaBox wall;
        // The floor and the ceiling give no wall and are left out.
        if (CutToWall(boxes[i], wall)) scene.walls.push_back(wall);
    }
    scene.goals = {world::Goal::Blue, world::Goal::Orange};
    // An object address of 0 stands for no ball.
    scene.hasBall = host.Ball() != 0;
    if (scene.hasBall) {
        scene.ball = host.Location(host.Ball());
        scene.shadows.push_back(BallShadow(scene.ball));
    }
    for (standin::ObjectAddress car : host.Cars()) {
        CarBox box;
        // The box the world collides, not the car's origin: it sits forward and up of it.
        world::BodyState state;
        state.location = host.Location(car);
        state.rotation = host.Rotation(car);
        box.center = world::CarBoxCenter(state);
        box.rotation = state.rotation;
        // Colours are handed out in turn by the car's order in Cars(), wrapping round the list.
        box.colour = kCarColours[scene.cars.size() % std::size(kCarColours)];
        box.hasWheels = host.CarWheels(car, box.wheels);
        box.boosting = host.CarBoosting(car);
        scene.cars.push_back(box);
        GroundShadow shadow = CarShadow(box);
        // A shadow whose hull came out empty is not added.
        if (!shadow.outline.empty()) scene.shadows.push_back(std::move(shadow));
    }
    scene.calls = host.CanvasCalls();
    return scene;
}

void ProjectFlats(const FrameScene& scene, ProjectedFlats& flats)
{
    const standin::ViewCamera& view = scene.view;
    flats.floorLines.clear();  // emptied, their storage kept for the next frame
    flats.shadows.clear();
    flats.trail.clear();
    if (view.location.Z > 0.0f)  // seen from below the ground there is no field
        for (const FloorLine& line : scene.floorLines) ProjectFloorLine(view, line, flats.floorLines);
    for (const GroundShadow& shadow : scene.shadows) {
        ScreenPolygon polygon{{}, shadow.colour};
        // A shadow is kept only when every one of its outline points projects; otherwise the whole
        // shadow is skipped.
        if (ProjectOutline(view, shadow.outline.data(), shadow.outline.size(), polygon.points))
            flats.shadows.push_back(std::move(polygon));
    }
    ProjectTrail(view, scene.trail, flats.trail);
}

} // namespace pictures
