// The ball camera through a dodge: the scripted dive onto the ball that the playground's
// real-X session plays with `--camera ball`, stepped here, the ball projected through
// the camera at every step.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playground/cameras.h"
#include "script/chase_camera.h"
#include "standin/camera.h"
#include "standin/standin_host.h"
#include "tests/host_program/script_run.h"
#include "world/rotation.h"
#include "world/world.h"

namespace {

using hostscript::CameraPose;
using hostscript::CameraRig;

constexpr Vector2 kCanvas{1280, 720};

// A camera placed after each step from the car and the ball (and what it placed last).
using StepCamera = std::function<CameraPose(const standin::Host& host, standin::ObjectAddress car)>;

// After each step of the run: the camera placed, the ball looked for through it, the
// car's turn and the camera's yaw noted.
class CameraWatch : public hostscript::StepObserver {
public:
    CameraWatch(hostscript::ScriptRun& run, StepCamera camera) : run_(run), camera_(std::move(camera)) {}

    void BeforeStep(const standin::Host&) override {}
    void AfterEvents(const standin::Host& host, const standin::StepEvents& events) override
    {
        touches_ += static_cast<int>(events.touches.size());
        if (events.hit) return;
        const standin::ObjectAddress car = run_.Car();
        if (car == 0 || host.Ball() == 0) return;
        ++steps_;
        const CameraPose pose = camera_(host, car);
        const standin::ViewCamera view = standin::MakeView(pose.location, pose.rotation, fov_, kCanvas);
        if (!playground::InView(view, host.Location(host.Ball()), kCanvas)) ++outOfView_;
        lowestCarUp_ = std::min(lowestCarUp_, world::AxesOf(host.Rotation(car)).up.Z);
        // How far off the camera's line of sight the ball is.
        double toBall[3];
        standin::OffsetFromCamera(view, host.Location(host.Ball()), toBall);
        const double cosine = world::Dot3(toBall, view.forward) / std::sqrt(world::Dot3(toBall, toBall));
        widestOffAxis_ = std::max(widestOffAxis_, static_cast<float>(std::acos(std::clamp(cosine, -1.0, 1.0))));
    }

    float fov_ = hostscript::kBallCameraDefaults.fovDegrees;
    int steps_ = 0, touches_ = 0, outOfView_ = 0;
    float lowestCarUp_ = 1.0f;  // the car's up axis, its lowest Z: below 0, it was upside down
    float widestOffAxis_ = 0.0f;  // radians: the ball's widest angle from the camera's line of sight

private:
    hostscript::ScriptRun& run_;
    StepCamera camera_;
};

// Plays the dodge's script line by line with the watch on the steps.
void PlayDodge(hostscript::ScriptRun& run, CameraWatch& watch)
{
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(run.Load(error)) << error;
    run.SetObserver(&watch);
    std::ifstream script(SLAMFORGE_PLAYGROUND_TESTS_DIR "/ball-camera-dodge.sfs");
    ASSERT_TRUE(script) << "no dodge script";
    std::string line;
    for (int number = 1; std::getline(script, line); ++number)
        ASSERT_EQ(run.RunLine(line, number, error), hostscript::kExitOk) << line << ": " << error;
}

// The ball camera with the game's defaults, gliding step by step from where it first stands.
StepCamera BallCameraOfTheDefaults()
{
    const hostscript::ChaseRule rule = hostscript::kBallCameraDefaults;
    return [rule, rig = CameraRig{}, placed = false](const standin::Host& host, standin::ObjectAddress car) mutable {
        const Vector carAt = host.Location(car), ballAt = host.Location(host.Ball());
        if (!placed) {
            float heading = world::RadiansOf(host.Rotation(car).Yaw);
            hostscript::BallCameraHeading(carAt, ballAt, heading);
            rig = hostscript::RigAt(rule, carAt, heading, ballAt);
            placed = true;
        }
        rig = hostscript::BallCameraRig(rule, rig, carAt, ballAt, world::kStepSeconds);
        return hostscript::PoseOf(rule, rig);
    };
}

// The script's `camera follow car`: behind the car along its heading.
StepCamera CarHeadingCamera()
{
    return [](const standin::Host& host, standin::ObjectAddress car) {
        return hostscript::FollowCamera(hostscript::Follow::Car, host.Location(car), host.Rotation(car).Yaw);
    };
}

// The ball camera keeps the ball on the canvas through the whole dodge (the car upside
// down on the way, the ball sent off sideways by the touch), near its line of sight (the
// angle's 4 degrees and the lag): it does not turn with the flip. The camera along the
// car's heading, on the same dodge, turns round with the flip and loses the ball, which
// shows the dodge is one a camera can fail.
TEST(BallCamera, KeepsTheBallInViewThroughADodge)
{
    constexpr float kDegree = 3.14159265f / 180.0f;
    const struct {
        const char* name;
        StepCamera (*camera)();
        bool keepsTheBall;
    } cases[] = {
        {"ball camera, the game's defaults", BallCameraOfTheDefaults, true},
        {"behind the car along its heading", CarHeadingCamera, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        hostscript::ScriptRun run(out, UnpacedModuleOptions());
        CameraWatch watch(run, c.camera());
        PlayDodge(run, watch);
        EXPECT_GT(watch.steps_, 200);
        EXPECT_GE(watch.touches_, 1) << "the dive did not reach the ball";
        EXPECT_LT(watch.lowestCarUp_, 0.0f) << "the car never turned over";
        if (c.keepsTheBall) {
            EXPECT_EQ(watch.outOfView_, 0) << "steps with the ball off the canvas";
            EXPECT_LT(watch.widestOffAxis_, 15.0f * kDegree) << "the camera looked away from the ball";
        } else {
            EXPECT_GT(watch.outOfView_, 0);
            EXPECT_GT(watch.widestOffAxis_, 45.0f * kDegree);
        }
    }
}

} // namespace
