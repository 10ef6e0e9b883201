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
