#include "pictures/solid_draw_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "world/rotation.h"
#include "world/vector_math.h"

namespace pictures {
namespace {

// The ball's mesh for back ends that draw triangles: rings from pole to pole, points
// round each ring.
constexpr int kBallRings = 16;
constexpr int kBallSegments = 32;

template <typename T>
std::uint32_t Count(const std::vector<T>& v)
{
    return static_cast<std::uint32_t>(v.size());
}

// A face of vertices of its own, their indices in order.
void AddOwnFace(SolidDrawData& solids, const Vector* corners, int count, Vector normal, Rgba colour)
{
    solids.faces.push_back(SolidFace{Count(solids.indices), static_cast<std::uint32_t>(count)});
    for (int i = 0; i < count; ++i) {
        solids.indices.push_back(Count(solids.vertices));
        solids.vertices.push_back(SolidVertex{corners[i], normal, colour});
    }
}

// A part's faces are the ones added after it starts.
SolidPart& StartPart(SolidDrawData& solids, SolidLook look)
{
    SolidPart part;
    part.look = look;
    part.firstFace = Count(solids.faces);
    solids.parts.push_back(part);
    return solids.parts.back();
}

void EndPart(SolidDrawData& solids)
{
    SolidPart& part = solids.parts.back();
    part.faceCount = Count(solids.faces) - part.firstFace;
    if (part.faceCount == 0) solids.parts.pop_back();  // nothing of it seen
}

// A box's faces the camera sees, in the box's face order.
void AddBoxFaces(SolidDrawData& solids, const standin::ViewCamera& view, const BoxFace faces[6], Rgba colour)
{
    for (int f = 0; f < 6; ++f) {
        const BoxFace& face = faces[f];
        if (FacesCamera(view, face.corners[0], face.normal)) AddOwnFace(solids, face.corners, 4, face.normal, colour);
    }
}

// The ball's points as directions from its centre, worked out once.
struct BallNormals {
    Vector at[kBallRings + 1][kBallSegments + 1];
};
const BallNormals& TheBallNormals()
{
    static const BallNormals normals = [] {
        BallNormals n;
        for (int ring = 0; ring <= kBallRings; ++ring) {
            for (int segment = 0; segment <= kBallSegments; ++segment) {
                const double polar = world::kPi * ring / kBallRings, around = 2.0 * world::kPi * segment / kBallSegments;
                n.at[ring][segment] = Vector{static_cast<float>(std::sin(polar) * std::cos(around)),
                                             static_cast<float>(std::sin(polar) * std::sin(around)),
                                             static_cast<float>(std::cos(polar))};
            }
        }
        return n;
    }();
    return normals;
}

void AddBall(SolidDrawData& solids, const standin::ViewCamera& view, Vector centre)
{
    SolidPart& part = StartPart(solids, SolidLook::Glossy);
    part.centre = centre;
    part.radius = world::kBallRadiusUu;
    const BallNormals& normals = TheBallNormals();
    // The grid of points, each shared by the pieces round it.
    const std::uint32_t first = Count(solids.vertices), row = kBallSegments + 1;
    for (int ring = 0; ring <= kBallRings; ++ring) {
        for (int segment = 0; segment <= kBallSegments; ++segment) {
            const Vector normal = normals.at[ring][segment];
            solids.vertices.push_back(SolidVertex{Vector{centre.X + world::kBallRadiusUu * normal.X,
                                                         centre.Y + world::kBallRadiusUu * normal.Y,
                                                         centre.Z + world::kBallRadiusUu * normal.Z},
                                                  normal, kBallColour});
        }
    }
    for (std::uint32_t ring = 0; ring < kBallRings; ++ring) {
        for (std::uint32_t segment = 0; segment < kBallSegments; ++segment) {
            const std::uint32_t corner = first + ring * row + segment;
            const std::uint32_t corners[4] = {corner, corner + row, corner + row + 1, corner + 1};
            // A piece turned wholly away lies on the ball's far side, behind its near side.
            if (std::none_of(std::begin(corners), std::end(corners), [&](std::uint32_t c) {
                    return FacesCamera(view, solids.vertices[c].position, solids.vertices[c].normal);
                }))
                continue;
            solids.faces.push_back(SolidFace{Count(solids.indices), 4});
            solids.indices.insert(solids.indices.end(), std::begin(corners), std::end(corners));
        }
    }
    EndPart(solids);
}

Vector Along(Vector a, float sa, Vector b, float sb) { return world::Add(world::Scale(a, sa), world::Scale(b, sb)); }

// A flat face the camera sees, its corners given going round it.
void AddFace(SolidDrawData& solids, const standin::ViewCamera& view, const Vector* corners, int count, Vector normal,
             Rgba colour)
{
    if (FacesCamera(view, corners[0], normal)) AddOwnFace(solids, corners, count, normal, colour);
}

// A wheel: a prism round its axle, which runs along the car's right turned by the
// wheel's steer about the car's up.
void AddWheel(SolidDrawData& solids, const standin::ViewCamera& view, const world::WheelPose& wheel,
              const world::Axes& car)
{
    const float c = std::cos(wheel.steerRadians), s = std::sin(wheel.steerRadians);
    const Vector rolling = Along(car.forward, c, car.right, s), axle = Along(car.right, c, car.forward, -s);
    Vector rim[2][kWheelSides];
    for (int side = 0; side < 2; ++side) {
        const Vector hub = world::Add(wheel.centerUu, world::Scale(axle, side == 0 ? -kWheelHalfWidthUu : kWheelHalfWidthUu));
        for (int k = 0; k < kWheelSides; ++k) {
            const double angle = 2.0 * world::kPi * k / kWheelSides;
            rim[side][k] = world::Add(hub, Along(rolling, static_cast<float>(wheel.radiusUu * std::cos(angle)), car.up,
                                                 static_cast<float>(wheel.radiusUu * std::sin(angle))));
        }
    }
    StartPart(solids, SolidLook::Lit);
    for (int k = 0; k < kWheelSides; ++k) {
        const int n = (k + 1) % kWheelSides;
        const double middle = 2.0 * world::kPi * (k + 0.5) / kWheelSides;
        const Vector tread[4] = {rim[0][k], rim[0][n], rim[1][n], rim[1][k]};
        AddFace(solids, view, tread, 4,
                Along(rolling, static_cast<float>(std::cos(middle)), car.up, static_cast<float>(std::sin(middle))),
                kWheelColour);
    }
    AddFace(solids, view, rim[0], kWheelSides, world::Scale(axle, -1.0f), kWheelColour);
    AddFace(solids, view, rim[1], kWheelSides, axle, kWheelColour);
    EndPart(solids);
}

// The boost's flame: a cone's sides from the middle of the car's back face to its tip
// behind the car.
void AddFlame(SolidDrawData& solids, const standin::ViewCamera& view, const CarBox& car, const world::Axes& axes)
{
    const Vector base = world::Sub(car.center, world::Scale(axes.forward, car.halfExtents.X));
    const Vector tip = world::Sub(base, world::Scale(axes.forward, kFlameLengthUu));
    // A side's outward normal leans back from the axis by the cone's half angle.
    const float slope = kFlameRadiusUu / kFlameLengthUu, across = 1.0f / std::sqrt(1.0f + slope * slope);
    StartPart(solids, SolidLook::Glow);
    for (int k = 0; k < kFlameSides; ++k) {
        auto round = [&](double angle, float reach) {
            return Along(axes.right, static_cast<float>(reach * std::cos(angle)), axes.up,
                         static_cast<float>(reach * std::sin(angle)));
        };
        const double from = 2.0 * world::kPi * k / kFlameSides, to = 2.0 * world::kPi * (k + 1) / kFlameSides;
        const Vector corners[3] = {world::Add(base, round(from, kFlameRadiusUu)), world::Add(base, round(to, kFlameRadiusUu)),
                                   tip};
        const Vector normal = world::Add(world::Scale(round((from + to) * 0.5, 1.0f), across),
                                         world::Scale(axes.forward, -slope * across));
        AddFace(solids, view, corners, 3, normal, kFlameColours[k % std::size(kFlameColours)]);
    }
    EndPart(solids);
}

// A car: its wheels (under and beside its box: before it), then its box and its flame,
// the farther first.
void AddCar(SolidDrawData& solids, const standin::ViewCamera& view, const CarBox& car)
{
    const world::Axes axes = world::AxesOf(car.rotation);
    if (car.hasWheels) {
        int order[world::kWheelCount];
        for (int i = 0; i < world::kWheelCount; ++i) order[i] = i;
        std::stable_sort(order, order + world::kWheelCount, [&](int a, int b) {
            return standin::DepthOf(view, car.wheels[a].centerUu) > standin::DepthOf(view, car.wheels[b].centerUu);
        });
        for (int i : order) AddWheel(solids, view, car.wheels[i], axes);
    }
    const bool flameFirst = car.boosting && standin::DepthOf(view, world::Sub(car.center, axes.forward)) >
                                                standin::DepthOf(view, car.center);
    if (flameFirst) AddFlame(solids, view, car, axes);
    BoxFace faces[6];
    CarFaces(car, faces);
    StartPart(solids, SolidLook::Lit).outlined = true;
    AddBoxFaces(solids, view, faces, car.colour);
    EndPart(solids);
    if (car.boosting && !flameFirst) AddFlame(solids, view, car, axes);
}

// A goal's net: strands across and up each of the goal box's sides and its back, just in
// front of them on the goal's inside.
void AddNet(SolidDrawData& solids, const standin::ViewCamera& view, float side)
{
    const float g = world::kGoalHalfWidthUu, h = world::kGoalHeightUu, mouth = world::kArenaHalfLengthUu;
    const float back = mouth + world::kGoalDepthUu, in = kNetInsetUu, w = kNetStrandUu * 0.5f;
    // Each surface: a corner, its two directions (length 1), their lengths, its normal.
    struct Surface {
        Vector origin, u, v;
        float uLength, vLength;
        Vector normal;
    };
    const Surface surfaces[3] = {
        {{-g + in, side * mouth, 0.0f}, {0, side, 0}, {0, 0, 1}, back - mouth - in, h, {1, 0, 0}},
        {{g - in, side * mouth, 0.0f}, {0, side, 0}, {0, 0, 1}, back - mouth - in, h, {-1, 0, 0}},
        {{-g + in, side * (back - in), 0.0f}, {1, 0, 0}, {0, 0, 1}, 2.0f * (g - in), h, {0, -side, 0}},
    };
    StartPart(solids, SolidLook::Hazy);
    for (const Surface& f : surfaces) {
        auto at = [&f](float u, float v) { return world::Add(f.origin, Along(f.u, u, f.v, v)); };
        for (float u = kNetMeshUu; u < f.uLength; u += kNetMeshUu) {
            const Vector strand[4] = {at(u - w, 0.0f), at(u + w, 0.0f), at(u + w, f.vLength), at(u - w, f.vLength)};
            AddFace(solids, view, strand, 4, f.normal, kNetColour);
        }
        for (float v = kNetMeshUu; v < f.vLength; v += kNetMeshUu) {
            const Vector strand[4] = {at(0.0f, v - w), at(f.uLength, v - w), at(f.uLength, v + w), at(0.0f, v + w)};
            AddFace(solids, view, strand, 4, f.normal, kNetColour);
        }
    }
    EndPart(solids);
}

} // namespace

void GoalFrameBoxes(world::Goal goal, world::ArenaBox boxes[3])
{
    const float side = goal == world::Goal::Blue ? -1.0f : 1.0f, r = kGoalPostThicknessUu * 0.5f;
    const float g = world::kGoalHalfWidthUu, h = world::kGoalHeightUu;
    const float y = side * (world::kArenaHalfLengthUu - r);  // on the field's side of the back wall
    const float postHalfHeight = (h + kGoalPostThicknessUu) * 0.5f;
    boxes[0] = world::ArenaBox{{-(g + r), y, postHalfHeight}, {r, r, postHalfHeight}};
    boxes[1] = world::ArenaBox{{g + r, y, postHalfHeight}, {r, r, postHalfHeight}};
    boxes[2] = world::ArenaBox{{0.0f, y, h + r}, {g, r, r}};
}

bool FacesCamera(const standin::ViewCamera& view, Vector corner, Vector normal)
{
    double d[3];
    standin::OffsetFromCamera(view, corner, d);
    return d[0] * normal.X + d[1] * normal.Y + d[2] * normal.Z < 0.0;
}

void BuildSolids(const FrameScene& scene, SolidDrawData& solids)
{
    const standin::ViewCamera& view = scene.view;
    solids.vertices.clear();
    solids.indices.clear();
    solids.faces.clear();
    solids.parts.clear();
    for (const world::ArenaBox& wall : scene.walls) {
        BoxFace faces[6];
        ArenaBoxFaces(wall, faces);
        StartPart(solids, SolidLook::Hazy);
        AddBoxFaces(solids, view, faces, kWallColour);
        EndPart(solids);
    }
    for (world::Goal goal : scene.goals) {
        world::ArenaBox frame[3];
        GoalFrameBoxes(goal, frame);
        StartPart(solids, SolidLook::Hazy);
        for (const world::ArenaBox& box : frame) {
            BoxFace faces[6];
            ArenaBoxFaces(box, faces);
            AddBoxFaces(solids, view, faces, kGoalFrameColours[goal == world::Goal::Blue ? 0 : 1]);
        }
        EndPart(solids);
        AddNet(solids, view, goal == world::Goal::Blue ? -1.0f : 1.0f);
    }
    // The ball and the cars far to near (the ball before a car as far away).
    struct Thing {
        double depth;
        const CarBox* car;  // none for the ball
    };
    std::vector<Thing> things;
    if (scene.hasBall) things.push_back(Thing{standin::DepthOf(view, scene.ball), nullptr});
    for (const CarBox& box : scene.cars) things.push_back(Thing{standin::DepthOf(view, box.center), &box});
    std::stable_sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.depth > b.depth; });
    for (const Thing& thing : things) {
        if (thing.car == nullptr) {
            AddBall(solids, view, scene.ball);
        } else {
            AddCar(solids, view, *thing.car);
        }
    }
}

} // namespace pictures
