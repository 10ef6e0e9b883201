#include "pictures/solid_draw_data.h"

#include <algorithm>
#include <cmath>

#include "world/vector_math.h"

namespace pictures {
namespace {

// The ball's mesh for back ends that draw triangles: rings from pole to pole, points
// round each ring.
constexpr int kBallRings = 16;
constexpr int kBallSegments = 32;

std::uint32_t Count(const std::vector<SolidVertex>& v) { return static_cast<std::uint32_t>(v.size()); }
std::uint32_t Count(const std::vector<SolidFace>& f) { return static_cast<std::uint32_t>(f.size()); }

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
        if (!FacesCamera(view, face.corners[0], face.normal)) continue;
        solids.faces.push_back(SolidFace{Count(solids.vertices), 4, colour});
        for (const Vector& corner : face.corners) solids.vertices.push_back(SolidVertex{corner, face.normal});
    }
}

void AddBall(SolidDrawData& solids, Vector centre)
{
    SolidPart& part = StartPart(solids, SolidLook::Glossy);
    part.centre = centre;
    part.radius = world::kBallRadiusUu;
    auto vertex = [&](int ring, int segment) {
        const double polar = world::kPi * ring / kBallRings, around = 2.0 * world::kPi * segment / kBallSegments;
        const Vector normal{static_cast<float>(std::sin(polar) * std::cos(around)),
                            static_cast<float>(std::sin(polar) * std::sin(around)), static_cast<float>(std::cos(polar))};
        return SolidVertex{Vector{centre.X + world::kBallRadiusUu * normal.X, centre.Y + world::kBallRadiusUu * normal.Y,
                                  centre.Z + world::kBallRadiusUu * normal.Z},
                           normal};
    };
    for (int ring = 0; ring < kBallRings; ++ring) {
        for (int segment = 0; segment < kBallSegments; ++segment) {
            solids.faces.push_back(SolidFace{Count(solids.vertices), 4, kBallColour});
            solids.vertices.push_back(vertex(ring, segment));
            solids.vertices.push_back(vertex(ring + 1, segment));
            solids.vertices.push_back(vertex(ring + 1, segment + 1));
            solids.vertices.push_back(vertex(ring, segment + 1));
        }
    }
    EndPart(solids);
}

void AddCar(SolidDrawData& solids, const standin::ViewCamera& view, const CarBox& car)
{
    BoxFace faces[6];
    CarFaces(car, faces);
    StartPart(solids, SolidLook::Lit).outlined = true;
    AddBoxFaces(solids, view, faces, car.colour);
    EndPart(solids);
}

} // namespace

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
    solids.faces.clear();
    solids.parts.clear();
    for (const world::ArenaBox& wall : scene.walls) {
        BoxFace faces[6];
        ArenaBoxFaces(wall, faces);
        StartPart(solids, SolidLook::Hazy);
        AddBoxFaces(solids, view, faces, kWallColour);
        EndPart(solids);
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
            AddBall(solids, scene.ball);
        } else {
            AddCar(solids, view, *thing.car);
        }
    }
}

} // namespace pictures
