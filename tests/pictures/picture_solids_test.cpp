// The solids' draw data against figures worked by hand (a box's faces the camera sees,
// a steered wheel's axle, the flame only while boosting and behind the car, the goals'
// frames where the arena's mouths are), and the CPU picture showing the wheels, the flame
// and the goal frames at their projected points.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/scene_picture.h"
#include "pictures/solid_draw_data.h"
#include "standin/standin_host.h"
#include "tests/vector_matchers.h"
#include "world/arena.h"
#include "world/vector_math.h"
#include "world/world.h"

namespace {

using pictures::Picture;
using pictures::Rgba;
using pictures::SolidDrawData;
using pictures::SolidLook;
using pictures::SolidPart;

constexpr std::int32_t kQuarterTurn = 16384;

standin::ViewCamera View(Vector location, Rotator rotation)
{
    return standin::MakeView(location, rotation, 90.0f, Vector2{640, 360});
}

std::vector<const SolidPart*> PartsOf(const SolidDrawData& solids, SolidLook look, Rgba colour)
{
    std::vector<const SolidPart*> found;
    for (const SolidPart& part : solids.parts)
        if (part.look == look && pictures::Corner(solids, solids.faces[part.firstFace], 0).colour == colour)
            found.push_back(&part);
    return found;
}

bool SameDirection(Vector a, Vector b) { return world::Length(world::Sub(a, b)) < 1e-4f; }

// A level car's box seen from four sides: exactly the faces turned towards the camera
// are drawn, and the front one has the corners worked by hand.
TEST(SolidDrawData, ACarsBoxHasTheFacesTheCameraSees)
{
    const Vector h = world::kCarHalfExtentsUu;
    const Vector plusX{1, 0, 0}, minusX{-1, 0, 0}, minusY{0, -1, 0}, plusZ{0, 0, 1};
    const struct {
        const char* name;
        Vector camera;
        Rotator rotation;
        std::vector<Vector> normals;
    } cases[] = {
        {"in front at its height", {1000, 0, 100}, {0, 2 * kQuarterTurn, 0}, {plusX}},
        {"in front and above", {1000, 0, 1000}, {-6000, 2 * kQuarterTurn, 0}, {plusX, plusZ}},
        {"on its left", {0, -1000, 100}, {0, kQuarterTurn, 0}, {minusY}},
        {"behind, left and above", {-1000, -1000, 1000}, {-6000, kQuarterTurn / 2, 0}, {minusX, minusY, plusZ}},
    };
    for (const auto& c : cases) {
        pictures::FrameScene scene;
        scene.view = View(c.camera, c.rotation);
        pictures::CarBox car;
        car.center = Vector{0, 0, 100};
        scene.cars.push_back(car);
        SolidDrawData solids;
        pictures::BuildSolids(scene, solids);
        const std::vector<const SolidPart*> parts = PartsOf(solids, SolidLook::Lit, car.colour);
        ASSERT_EQ(parts.size(), 1u) << c.name;
        EXPECT_TRUE(parts[0]->outlined) << c.name;
        ASSERT_EQ(parts[0]->faceCount, c.normals.size()) << c.name;
        for (std::uint32_t f = parts[0]->firstFace; f < parts[0]->firstFace + parts[0]->faceCount; ++f) {
            const pictures::SolidFace& face = solids.faces[f];
            ASSERT_EQ(face.count, 4u);
            const Vector normal = pictures::Corner(solids, face, 0).normal;
            EXPECT_TRUE(std::any_of(c.normals.begin(), c.normals.end(), [&](Vector n) { return SameDirection(n, normal); }))
                << c.name << ": a face along " << normal.X << "," << normal.Y << "," << normal.Z;
            if (!SameDirection(normal, plusX)) continue;
            for (std::uint32_t i = 0; i < 4; ++i) {
                const Vector p = pictures::Corner(solids, face, i).position;
                EXPECT_NEAR(p.X, h.X, 1e-3f) << c.name;
                EXPECT_NEAR(std::fabs(p.Y), h.Y, 1e-3f) << c.name;
                EXPECT_NEAR(std::fabs(p.Z - 100.0f), h.Z, 1e-3f) << c.name;
            }
        }
    }
}

// A wheel is a prism round its centre: its sides' hubs lie half its width either way
// along its axle, which is the car's right turned by the steer (at full steer standing,
// 0.53356 rad towards the car's right: the axle along (-sin, cos, 0) for a level car
// facing +X); the back wheels' axles along the car's right.
TEST(SolidDrawData, AWheelTurnsAboutItsCentreWithTheSteer)
{
    pictures::FrameScene scene;
    scene.view = View(Vector{60, 1000, 60}, Rotator{-1500, -kQuarterTurn, 0});  // on the car's right
    pictures::CarBox car;
    world::BodyState state;
    state.location = Vector{0, 0, world::kCarRestHeightUu};
    car.center = world::CarBoxCenter(state);
    world::WheelPosesOf(state, 1.0f, false, car.wheels);
    car.hasWheels = true;
    scene.cars.push_back(car);
    SolidDrawData solids;
    pictures::BuildSolids(scene, solids);
    const std::vector<const SolidPart*> wheels = PartsOf(solids, SolidLook::Lit, pictures::kWheelColour);
    ASSERT_EQ(wheels.size(), 4u);

    const float a = 0.53356f;
    int hubsSeen = 0;
    for (const SolidPart* part : wheels) {
        for (std::uint32_t f = part->firstFace; f < part->firstFace + part->faceCount; ++f) {
            const pictures::SolidFace& face = solids.faces[f];
            if (face.count != static_cast<std::uint32_t>(pictures::kWheelSides)) continue;  // a tread
            Vector hub{};
            for (std::uint32_t i = 0; i < face.count; ++i) hub = world::Add(hub, pictures::Corner(solids, face, i).position);
            hub = world::Scale(hub, 1.0f / face.count);
            const Vector normal = pictures::Corner(solids, face, 0).normal;
            // Which wheel: the nearest centre.
            int wheel = 0;
            for (int i = 1; i < world::kWheelCount; ++i)
                if (world::Length(world::Sub(hub, car.wheels[i].centerUu)) <
                    world::Length(world::Sub(hub, car.wheels[wheel].centerUu)))
                    wheel = i;
            const Vector axle = wheel < world::kSteeredWheels ? Vector{-std::sin(a), std::cos(a), 0} : Vector{0, 1, 0};
            const float side = world::Dot(normal, axle) > 0.0f ? 1.0f : -1.0f;
            EXPECT_THAT(normal, VectorNear(world::Scale(axle, side), 1e-4f)) << "wheel " << wheel;
            EXPECT_THAT(hub, VectorNear(world::Add(car.wheels[wheel].centerUu, world::Scale(axle, side * pictures::kWheelHalfWidthUu)),
                                        1e-3f))
                << "wheel " << wheel;
            ++hubsSeen;
        }
    }
    EXPECT_EQ(hubsSeen, 4) << "from the car's right, each wheel's outer or inner side";
}

// The flame is drawn only while the car boosts, glowing, wholly behind the car's back
// (from it to 70 UU behind it along -forward, its tip on the car's middle line), and seen
// from behind, not through the car from the front.
TEST(SolidDrawData, AFlameBehindABoostingCarOnly)
{
    const Vector center{0, 0, 100};
    const float back = center.X - world::kCarHalfExtentsUu.X;
    const struct {
        const char* name;
        Vector camera;
        Rotator rotation;
        bool boosting;
        std::uint32_t faces;  // of the flame
    } cases[] = {
        {"boosting, seen from behind", {-1000, 0, 150}, {0, 0, 0}, true, std::uint32_t(pictures::kFlameSides)},
        {"boosting, seen from the front", {1000, 0, 100}, {0, 2 * kQuarterTurn, 0}, true, 0},
        {"not boosting", {-1000, 0, 150}, {0, 0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        pictures::FrameScene scene;
        scene.view = View(c.camera, c.rotation);
        pictures::CarBox car;
        car.center = center;
        car.boosting = c.boosting;
        scene.cars.push_back(car);
        SolidDrawData solids;
        pictures::BuildSolids(scene, solids);
        std::uint32_t faces = 0;
        bool tip = false;
        for (const SolidPart& part : solids.parts) {
            if (part.look != SolidLook::Glow) continue;
            faces += part.faceCount;
            for (std::uint32_t f = part.firstFace; f < part.firstFace + part.faceCount; ++f) {
                const pictures::SolidFace& face = solids.faces[f];
                const Rgba colour = pictures::Corner(solids, face, 0).colour;
                EXPECT_TRUE(colour == pictures::kFlameColours[0] || colour == pictures::kFlameColours[1]);
                for (std::uint32_t i = 0; i < face.count; ++i) {
                    const Vector p = pictures::Corner(solids, face, i).position;
                    EXPECT_LE(p.X, back + 1e-3f) << c.name;
                    EXPECT_GE(p.X, back - pictures::kFlameLengthUu - 1e-3f) << c.name;
                    tip = tip || world::Length(world::Sub(p, Vector{back - pictures::kFlameLengthUu, 0, 100})) < 1e-3f;
                }
            }
        }
        EXPECT_EQ(faces, c.faces) << c.name;
        EXPECT_EQ(tip, c.faces > 0) << c.name;
    }
}

// The stand-in hands the scene what the world says of its car: a boosting car on its
// wheels has its flame and its four wheels where the world has them.
TEST(SolidDrawData, TheHostPassesTheWorldsWheelsAndBoost)
{
    standin::Host host;
    const standin::ObjectAddress car = host.AddCar(Vector{0, 0, world::kCarRestHeightUu}, Vector{}, Rotator{});
    EXPECT_FALSE(pictures::SceneOf(host).cars[0].boosting);
    world::CarInput input;
    input.boost = true;
    input.steer = -1.0f;
    ASSERT_TRUE(host.SetCarInput(car, input));
    host.Step();
    const pictures::FrameScene scene = pictures::SceneOf(host);
    ASSERT_EQ(scene.cars.size(), 1u);
    EXPECT_TRUE(scene.cars[0].boosting);
    ASSERT_TRUE(scene.cars[0].hasWheels);
    world::WheelPose expected[world::kWheelCount];
    ASSERT_TRUE(host.CarWheels(car, expected));
    for (int i = 0; i < world::kWheelCount; ++i) {
        EXPECT_THAT(scene.cars[0].wheels[i].centerUu, VectorNear(expected[i].centerUu, 1e-4f)) << i;
        EXPECT_EQ(scene.cars[0].wheels[i].steerRadians, expected[i].steerRadians) << i;
    }
    EXPECT_LT(scene.cars[0].wheels[0].steerRadians, -0.3f) << "turned left";
}

// Each goal's posts stand either side of its mouth (inner faces at x = +-892.755) and its
// crossbar over it (its underside at 642.775), on the field's side of the back wall
// (y = -+5120), 32 UU thick.
TEST(SolidDrawData, GoalFramesRoundTheArenasMouths)
{
    const float g = world::kGoalHalfWidthUu, h = world::kGoalHeightUu, t = pictures::kGoalPostThicknessUu;
    for (world::Goal goal : {world::Goal::Blue, world::Goal::Orange}) {
        const float wall = goal == world::Goal::Blue ? -world::kArenaHalfLengthUu : world::kArenaHalfLengthUu;
        const float field = goal == world::Goal::Blue ? wall + t : wall - t;
        world::ArenaBox boxes[3];
        pictures::GoalFrameBoxes(goal, boxes);
        const struct {
            float x0, x1, z0, z1;
        } expected[3] = {{-g - t, -g, 0, h + t}, {g, g + t, 0, h + t}, {-g, g, h, h + t}};
        for (int i = 0; i < 3; ++i) {
            const world::ArenaBox& b = boxes[i];
            EXPECT_NEAR(b.centerUu.X - b.halfExtentsUu.X, expected[i].x0, 1e-3f) << world::GoalName(goal) << i;
            EXPECT_NEAR(b.centerUu.X + b.halfExtentsUu.X, expected[i].x1, 1e-3f) << world::GoalName(goal) << i;
            EXPECT_NEAR(b.centerUu.Z - b.halfExtentsUu.Z, expected[i].z0, 1e-3f) << world::GoalName(goal) << i;
            EXPECT_NEAR(b.centerUu.Z + b.halfExtentsUu.Z, expected[i].z1, 1e-3f) << world::GoalName(goal) << i;
            EXPECT_NEAR(std::min(b.centerUu.Y - b.halfExtentsUu.Y, b.centerUu.Y + b.halfExtentsUu.Y), std::min(wall, field),
                        1e-3f);
            EXPECT_NEAR(std::max(b.centerUu.Y - b.halfExtentsUu.Y, b.centerUu.Y + b.halfExtentsUu.Y), std::max(wall, field),
                        1e-3f);
        }
    }
}

// --- In the CPU picture ---

bool DarkGrey(Rgba p) { return std::max({p.r, p.g, p.b}) < 80 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) <= 10; }
bool FlameLike(Rgba p) { return p.r > 200 && p.g > 100 && p.b < 110; }
bool TeamBlue(Rgba p) { return p.b > 2 * p.r; }  // not the sky's nor the walls' blue
bool TeamOrange(Rgba p) { return p.r > 2 * p.b; }

Rgba PixelAt(const Picture& picture, const standin::ViewCamera& view, Vector point)
{
    pictures::Point2 screen;
    EXPECT_TRUE(pictures::ProjectPoint(view, point, screen));
    return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// A car at rest seen from its left at wheel height: each left wheel where the world has
// it, under the box; boosting, seen from behind and above: the flame's middle behind it.
TEST(SolidsPicture, WheelsAndFlameWhereTheWorldHasThem)
{
    standin::Host host;
    host.SetCanvasSize(640, 360);
    const standin::ObjectAddress car = host.AddCar(Vector{0, 0, world::kCarRestHeightUu}, Vector{}, Rotator{});
    host.SetCamera(Vector{0, -500, 14}, Rotator{0, kQuarterTurn, 0});
    world::WheelPose wheels[world::kWheelCount];
    ASSERT_TRUE(host.CarWheels(car, wheels));
    pictures::FrameScene scene = pictures::SceneOf(host);
    Picture picture(640, 360);
    pictures::DrawScene(picture, scene);
    for (int left : {1, 3}) EXPECT_TRUE(DarkGrey(PixelAt(picture, scene.view, wheels[left].centerUu))) << left;
    scene.cars[0].hasWheels = false;
    pictures::DrawScene(picture, scene);
    for (int left : {1, 3}) EXPECT_FALSE(DarkGrey(PixelAt(picture, scene.view, wheels[left].centerUu))) << left;

    host.SetCamera(Vector{-600, 0, 250}, Rotator{-3000, 0, 0});
    scene = pictures::SceneOf(host);
    const Vector flame = world::Sub(scene.cars[0].center,
                                    Vector{world::kCarHalfExtentsUu.X + pictures::kFlameLengthUu * 0.3f, 0, 0});
    pictures::DrawScene(picture, scene);
    EXPECT_FALSE(FlameLike(PixelAt(picture, scene.view, flame))) << "not boosting";
    scene.cars[0].boosting = true;
    pictures::DrawScene(picture, scene);
    EXPECT_TRUE(FlameLike(PixelAt(picture, scene.view, flame)));
}

// From the field, each goal's posts and crossbar show in its team's colour where the
// arena's mouth is, the net's strands over the goal's back.
TEST(SolidsPicture, GoalFramesInTheirTeamsColours)
{
    const float g = world::kGoalHalfWidthUu, h = world::kGoalHeightUu, r = pictures::kGoalPostThicknessUu * 0.5f;
    for (world::Goal goal : {world::Goal::Blue, world::Goal::Orange}) {
        const float side = goal == world::Goal::Blue ? -1.0f : 1.0f;
        standin::Host host;
        host.SetCanvasSize(640, 360);
        host.SetCamera(Vector{0, side * (world::kArenaHalfLengthUu - 1000.0f), 300}, Rotator{0, static_cast<std::int32_t>(side * kQuarterTurn), 0});
        const pictures::FrameScene scene = pictures::SceneOf(host);
        Picture picture(640, 360);
        pictures::DrawScene(picture, scene);
        const float y = side * (world::kArenaHalfLengthUu - r);
        const Vector frame[] = {{-(g + r), y, 300}, {g + r, y, 300}, {0, y, h + r}, {400, y, h + r}};
        for (const Vector& p : frame) {
            const Rgba seen = PixelAt(picture, scene.view, p);
            EXPECT_TRUE(goal == world::Goal::Blue ? TeamBlue(seen) : TeamOrange(seen))
                << world::GoalName(goal) << " at " << p.X << "," << p.Z << ": " << int(seen.r) << "," << int(seen.g)
                << "," << int(seen.b);
        }
        // The net: a strand up the goal's back (every 96 UU from its side) is lighter than
        // the wall behind it, halfway between two strands.
        const float back = side * (world::kArenaHalfLengthUu + world::kGoalDepthUu - pictures::kNetInsetUu);
        const Rgba strand = PixelAt(picture, scene.view, Vector{-g + pictures::kNetInsetUu + 4 * pictures::kNetMeshUu, back, 260});
        const Rgba between = PixelAt(picture, scene.view, Vector{-g + pictures::kNetInsetUu + 4.5f * pictures::kNetMeshUu, back, 260});
        EXPECT_GT(strand.r + strand.g + strand.b, between.r + between.g + between.b + 60) << world::GoalName(goal);
    }
}

} // namespace
