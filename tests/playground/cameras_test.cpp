// The playground's cameras: looking along a line, following the car, orbiting.
#include <cmath>

#include <gtest/gtest.h>

#include "playground/cameras.h"
#include "standin/camera.h"
#include "world/rotation.h"

namespace {

// The rotation LookAt gives must make the stand-in camera look along the line asked for.
TEST(Camera, LookAtAgreesWithTheStandInCameraAxes)
{
    const struct {
        Vector from, to;
    } cases[] = {
        {{0, 0, 0}, {0, 100, 0}},       {{0, 0, 0}, {100, 0, 0}},     {{0, 0, 500}, {0, 500, 0}},
        {{-900, -900, 400}, {0, 0, 93}}, {{10, 20, 30}, {-40, -50, 60}},
    };
    for (const auto& c : cases) {
        const Rotator rotation = playground::LookAt(c.from, c.to);
        const standin::CameraAxes axes = world::CameraAxesOf(rotation);
        const double d[3] = {c.to.X - c.from.X, c.to.Y - c.from.Y, c.to.Z - c.from.Z};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(axes.forward[i], d[i] / length, 2e-4) << "axis " << i;
        EXPECT_EQ(rotation.Roll, 0);
    }
}

TEST(Camera, FollowSitsBehindTheCarAndOrbitKeepsItsDistance)
{
    const Vector car{100.0f, 200.0f, 18.0f};
    const playground::CameraPose follow = playground::FollowPlayerCamera(car, 1.5707964f);  // heading +Y
    EXPECT_NEAR(follow.location.Y, car.Y - hostscript::kFollowPlayer.distanceUu, 1e-2f);
    EXPECT_GT(world::CameraAxesOf(follow.rotation).forward[1], 0.9);

    playground::Orbit orbit;
    playground::TurnOrbit(orbit, 50.0f, 1e6f);  // far past the top: held at the bound
    EXPECT_EQ(orbit.pitchRadians, playground::kOrbitMaxPitchRadians);
    const playground::CameraPose pose = playground::OrbitCamera(orbit, car);
    const float distance = std::sqrt((pose.location.X - car.X) * (pose.location.X - car.X) +
                                     (pose.location.Y - car.Y) * (pose.location.Y - car.Y) +
                                     (pose.location.Z - car.Z) * (pose.location.Z - car.Z));
    EXPECT_NEAR(distance, orbit.distanceUu, 0.5f);
}

} // namespace

namespace {

// A glide starts from the camera as placed: its place, a point along its look, its yaw.
TEST(Camera, AGlideStartsFromThePlacedCamera)
{
    const struct {
        Vector from, to;
    } cases[] = {{{0, 0, 500}, {0, 1000, 0}}, {{-900, 300, 200}, {100, 300, 200}}, {{10, 20, 30}, {-40, -50, 60}}};
    for (const auto& c : cases) {
        const Rotator rotation = playground::LookAt(c.from, c.to);
        const playground::CameraRig rig = playground::RigOfPose(c.from, rotation, 1000.0f);
        const float dx = c.to.X - c.from.X, dy = c.to.Y - c.from.Y, dz = c.to.Z - c.from.Z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        EXPECT_NEAR(rig.aim.X, c.from.X + 1000.0f * dx / length, 0.5f);
        EXPECT_NEAR(rig.aim.Y, c.from.Y + 1000.0f * dy / length, 0.5f);
        EXPECT_NEAR(rig.aim.Z, c.from.Z + 1000.0f * dz / length, 0.5f);
        EXPECT_NEAR(rig.headingRadians, std::atan2(dy, dx), 2e-4f);
        // Placed again from the rig, the camera looks the same way.
        const playground::CameraPose pose = hostscript::PoseOf(hostscript::kFollowPlayer, rig);
        EXPECT_NEAR(pose.rotation.Pitch, rotation.Pitch, 2);
        EXPECT_NEAR(pose.rotation.Yaw, rotation.Yaw, 2);
    }
}

// In view: in front of the camera and on the canvas, edges included.
TEST(Camera, InViewIsOnTheCanvasInFrontOfTheCamera)
{
    // At the origin looking along +X with a 90-degree view on 1000 x 500: the focal
    // length is 500 pixels, so a point at depth 1000 lands 0.5 pixels a UU from the centre.
    const standin::ViewCamera view = standin::MakeView({0, 0, 0}, Rotator{0, 0, 0}, 90.0f, Vector2{1000, 500});
    const struct {
        Vector point;
        bool inView;
    } cases[] = {
        {{1000, 0, 0}, true},      {{1000, 999, 0}, true},    // 499.5 pixels right of the centre
        {{1000, 1001, 0}, false},  {{1000, -1001, 0}, false}, // past the sides
        {{1000, 0, 499}, true},    {{1000, 0, 501}, false},   // the top edge: 250 pixels up
        {{-1000, 0, 0}, false},    {{0, 0, 0}, false},        // behind, and at the camera
    };
    for (const auto& c : cases)
        EXPECT_EQ(playground::InView(view, c.point, Vector2{1000, 500}), c.inView)
            << c.point.X << " " << c.point.Y << " " << c.point.Z;
}

} // namespace
