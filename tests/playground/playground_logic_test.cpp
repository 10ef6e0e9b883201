#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playground/cameras.h"
#include "playground/completion.h"
#include "playground/console_rows.h"
#include "playground/drive.h"
#include "playground/flight.h"
#include "playground/frame_times.h"
#include "playground/gl_scene.h"
#include "playground/options.h"
#include "playground/platform.h"
#include "playground/situations.h"
#include "playground/sky_bands.h"
#include "playground/step_clock.h"
#include "playground/touches.h"
#include "playground/transcript.h"
#include "pictures/scene_picture.h"
#include "standin/camera.h"
#include "world/arena.h"
#include "world/world.h"
#include "standin/standin_host.h"

namespace {

using playground::DriveInput;

// The player's hands as the car's held input: on the wheels the keys and triggers drive
// and steer; in the air the same keys, the sticks and the shoulders turn the car; the
// buttons go as they are.
TEST(Drive, TheHandsBecomeTheCarsHeldInputOnTheWheelsAndInTheAir)
{
    auto keys = [](const char* down) {
        DriveInput input;
        for (const char* c = down; *c != '\0'; ++c) {
            switch (*c) {
            case 'W': input.forward = true; break;
            case 'S': input.back = true; break;
            case 'A': input.left = true; break;
            case 'D': input.right = true; break;
            case 'Q': input.rollLeft = true; break;
            case 'E': input.rollRight = true; break;
            case ' ': input.jump = true; break;
            case '^': input.dive = true; break;
            }
        }
        return input;
    };
    auto pad = [](playground::PadAxes axes) {
        DriveInput input;
        input.pad = axes;
        return input;
    };
    const struct {
        const char* name;
        DriveInput hands;
        bool onWheels;
        world::CarInput held;  // throttle, steer, pitch, yaw, roll, jump, dive
    } cases[] = {
        {"hands off", {}, true, {}},
        {"W on the wheels: throttle", keys("W"), true, {1, 0, 0, 0, 0, false, false}},
        {"S on the wheels: brake, reversing past a standstill", keys("S"), true, {-1, 0, 0, 0, 0, false, false}},
        {"W and S together", keys("WS"), true, {}},
        {"A on the wheels: steer left", keys("A"), true, {0, -1, 0, 0, 0, false, false}},
        {"D and Q, E on the wheels: steer right, no roll", keys("DQE"), true, {0, 1, 0, 0, 0, false, false}},
        {"W in the air: the nose down, no throttle", keys("W"), false, {0, 0, -1, 0, 0, false, false}},
        {"S in the air: the nose up", keys("S"), false, {0, 0, 1, 0, 0, false, false}},
        {"A and D in the air: yaw", keys("D"), false, {0, 0, 0, 1, 0, false, false}},
        {"Q in the air: roll left", keys("AQ"), false, {0, 0, 0, -1, -1, false, false}},
        {"E in the air: roll right", keys("E"), false, {0, 0, 0, 0, 1, false, false}},
        {"jump on the wheels", keys(" W"), true, {1, 0, 0, 0, 0, true, false}},
        {"jump off the wheels (the world rights a car on its roof)", keys(" "), false, {0, 0, 0, 0, 0, true, false}},
        {"dive in the air, the nose held down", keys("^W"), false, {0, 0, -1, 0, 0, false, true}},
        {"triggers on the wheels", pad({0.8f, 0.3f}), true, {0.5f, 0, 0, 0, 0, false, false}},
        {"the right trigger in the air still throttles", pad({0.8f}), false, {0.8f, 0, 0, 0, 0, false, false}},
        {"left stick across on the wheels: steer", pad({0, 0, 0.6f, 0.9f}), true, {0, 0.6f, 0, 0, 0, false, false}},
        {"left stick in the air: forward lowers the nose", pad({0, 0, 0.6f, 0.9f}), false, {0, 0, -0.9f, 0.6f, 0, false, false}},
        {"right stick in the air", pad({0, 0, 0, 0, -0.5f, -0.7f}), false, {0, 0, 0.7f, -0.5f, 0, false, false}},
        {"both sticks add up to at most full", pad({0, 0, 0.9f, 0.9f, 0.9f, 0.9f}), false, {0, 0, -1, 1, 0, false, false}},
        {"sticks and triggers within the dead zone", pad({0.1f, 0.1f, 0.1f, -0.1f, 0.1f, 0.1f}), false, {}},
    };
    for (const auto& c : cases) {
        const world::CarInput held = playground::CarInputFor(c.hands, c.onWheels);
        EXPECT_FLOAT_EQ(held.throttle, c.held.throttle) << c.name;
        EXPECT_FLOAT_EQ(held.steer, c.held.steer) << c.name;
        EXPECT_FLOAT_EQ(held.pitch, c.held.pitch) << c.name;
        EXPECT_FLOAT_EQ(held.yaw, c.held.yaw) << c.name;
        EXPECT_FLOAT_EQ(held.roll, c.held.roll) << c.name;
        EXPECT_EQ(held.jump, c.held.jump) << c.name;
        EXPECT_EQ(held.dive, c.held.dive) << c.name;
        const bool handsOff = std::string(c.name) == "hands off" || std::string(c.name).find("dead zone") != std::string::npos;
        EXPECT_EQ(playground::HandsOff(c.hands), handsOff) << c.name;
    }
}

// The keys through the world, as free play sends them (CarInputFor with the car's
// wheels as the world last found them): A turns the car left on the wheels (facing +Y,
// towards +X, the game's axes putting +X on a car's left), and in the air W lowers the
// nose, D turns it right, E rolls it right.
TEST(Drive, TheKeysTurnTheCarAsTheyShould)
{
    const struct {
        const char* name;
        DriveInput keys;
        Vector location, velocity;
        std::int32_t Rotator::*turned;  // the rotation that changes, and which way
        int sign;
    } cases[] = {
        {"A on the wheels", [] { DriveInput k; k.forward = k.left = true; return k; }(), {0, 0, 18}, {0, 800, 0},
         &Rotator::Yaw, -1},
        {"W in the air", [] { DriveInput k; k.forward = true; return k; }(), {0, 0, 800}, {0, 1, 0}, &Rotator::Pitch, -1},
        {"D in the air", [] { DriveInput k; k.right = true; return k; }(), {0, 0, 800}, {0, 1, 0}, &Rotator::Yaw, 1},
        {"E in the air", [] { DriveInput k; k.rollRight = true; return k; }(), {0, 0, 800}, {0, 1, 0}, &Rotator::Roll, 1},
    };
    for (const auto& c : cases) {
        standin::Host host;
        const standin::ObjectAddress car = host.AddCar(c.location, c.velocity);
        const Rotator start = host.Rotation(car);
        for (int i = 0; i < world::kStepsPerSecond / 4; ++i) {
            host.SetCarInput(car, playground::CarInputFor(c.keys, host.CarOnWheels(car)));
            host.Step();
        }
        const int turned = host.Rotation(car).*c.turned - start.*c.turned;
        EXPECT_GT(turned * c.sign, 1000) << c.name;  // over 5 degrees the right way
        EXPECT_EQ(host.CarOnWheels(car), c.location.Z < 100.0f) << c.name << ": where it was meant to be";
    }
}

// A car lying on its roof is righted by the jump key, the world's rule reached through
// the same mapping free play uses (the car is not on its wheels).
TEST(Drive, TheJumpKeyRightsACarOnItsRoof)
{
    standin::Host host;
    const standin::ObjectAddress car = host.AddCar(Vector{0, 0, 18}, Vector{}, Rotator{0, 0, 32768});
    DriveInput none, space;
    space.jump = true;
    for (int i = 0; i < world::kStepsPerSecond / 2; ++i) host.Step();  // settled on its roof
    ASSERT_FALSE(host.CarOnWheels(car));
    for (int i = 0; i < 3 * world::kStepsPerSecond; ++i) {
        host.SetCarInput(car, playground::CarInputFor(i < 10 ? space : none, host.CarOnWheels(car)));
        host.Step();
    }
    EXPECT_TRUE(host.CarOnWheels(car));
    EXPECT_LT(std::abs(host.Rotation(car).Roll), 1000);
    EXPECT_NEAR(host.Location(car).Z, 18.0f, 3.0f);
}

TEST(StepClock, FixedStepsUnderPauseSingleStepAndSlowMotion)
{
    const struct {
        bool paused, stepOnce;
        float timeScale;
        double seconds;
        int steps;
    } cases[] = {
        {false, false, 1.0f, 0.051, 6},  {false, false, 0.5f, 0.101, 6}, {false, false, 0.25f, 0.101, 3},
        {true, false, 1.0f, 0.1, 0},     {true, true, 1.0f, 0.1, 1},    {false, true, 1.0f, 0.0, 0},
        {false, false, 1.0f, 5.0, playground::kMaxStepsPerFrame},  // a stalled frame: the rest is dropped
    };
    for (const auto& c : cases) {
        playground::StepClock clock;
        clock.paused = c.paused;
        clock.stepOnce = c.stepOnce;
        clock.timeScale = c.timeScale;
        EXPECT_EQ(playground::StepsDue(clock, c.seconds), c.steps) << c.seconds << " s at " << c.timeScale;
        EXPECT_FALSE(clock.stepOnce);
    }
    // One simulated second at half speed takes two real seconds of 60 frames each.
    playground::StepClock half;
    half.timeScale = 0.5f;
    int steps = 0;
    for (int frame = 0; frame < 120; ++frame) steps += playground::StepsDue(half, 1.0 / 60.0);
    EXPECT_NEAR(steps, world::kStepsPerSecond, 1);
}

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
    const playground::CameraPose follow = playground::FollowCamera(car, 1.5707964f);  // heading +Y
    EXPECT_NEAR(follow.location.Y, car.Y - playground::kFollowDistanceUu, 1e-2f);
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

// The trail is the ball's flight in a copy of the world: a shot at the side wall comes
// back off it and ends where it first lands; the world itself is left as it was.
TEST(Preview, FlightBouncesOffTheWallAndEndsWhereTheBallLands)
{
    world::World w;
    world::BodyState shot;
    shot.location = Vector{3000.0f, 0.0f, world::kBallRadiusUu};
    shot.velocity = Vector{3000.0f, 0.0f, 650.0f};
    ASSERT_EQ(w.PlaceBall(shot), world::Placement::Ok);
    const std::vector<Vector> flight = playground::PreviewFlight(w);
    ASSERT_GT(flight.size(), 2u);
    EXPECT_EQ(flight.front().X, shot.location.X);
    float farthest = 0.0f, top = 0.0f;
    for (const Vector& p : flight) {
        farthest = std::max(farthest, p.X);
        top = std::max(top, p.Z);
    }
    EXPECT_LE(farthest, world::kArenaHalfWidthUu - world::kBallRadiusUu + 30.0f);  // sunk in for a step at most
    EXPECT_GT(farthest, world::kArenaHalfWidthUu - world::kBallRadiusUu - 5.0f) << "it reached the wall";
    EXPECT_LT(flight.back().X, farthest - 1000.0f) << "it came back off the wall";
    EXPECT_NEAR(flight.back().Z, world::kBallRadiusUu, 1.0f);
    EXPECT_GT(top, world::kBallRadiusUu + 200.0f);
    EXPECT_EQ(w.StepCount(), 0);
    EXPECT_EQ(w.Ball().location.X, shot.location.X);

    // A ball that stays on the floor shows where a short while takes it.
    shot.location = Vector{0.0f, 0.0f, world::kBallRadiusUu};
    shot.velocity = Vector{0.0f, 500.0f, 0.0f};
    w.PlaceBall(shot);
    EXPECT_EQ(playground::PreviewFlight(w).size(),
              static_cast<std::size_t>(playground::kRollingPreviewSeconds * world::kStepsPerSecond) + 1);
    EXPECT_TRUE(playground::PreviewFlight(world::World()).empty());
}

TEST(Console, CompletesTheRegisteredNames)
{
    const std::vector<std::string> names = {"sf_toggle", "sf_setspeed", "sf_setlift", "sf_setheight",
                                            "sf_setblend", "sf_help"};
    const struct {
        const char* typed;
        std::size_t found;
        const char* completed;
    } cases[] = {
        {"sf_t", 1, "sf_toggle"}, {"sf_set", 4, "sf_set"}, {"sf_seth", 1, "sf_setheight"},
        {"s", 6, "sf_"},          {"x", 0, "x"},           {"", 6, "sf_"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = playground::CompletionsOf(c.typed, names);
        EXPECT_EQ(found.size(), c.found) << c.typed;
        EXPECT_EQ(playground::SharedStart(found, c.typed), c.completed) << c.typed;
    }
}

// A row draws at most kRowBytes of its line, up to a line break, never half a character.
TEST(Console, ARowDrawsWhatFitsOfItsLine)
{
    const std::string x1023(1023, 'x');
    const struct {
        std::string line;
        std::size_t drawn;
    } cases[] = {
        {"", 0},
        {"Slamforge DISABLED", 18},
        {std::string(1024, 'x'), 1024},
        {std::string(17000, 'x'), 1024},
        {"first\nsecond", 5},
        {"first\r\nsecond", 5},
        {x1023 + "\xc3\xa9" + x1023, 1023},                // an e-acute across the edge
        {x1023 + "y\xe2\x82\xac" + x1023, 1024},           // a euro sign just past it
        {std::string(1022, 'x') + "\xe2\x82\xac", 1022},  // a euro sign across it
        {std::string(2000, '\x80'), 1021},                  // no UTF-8: cut near the edge
    };
    for (const auto& c : cases) EXPECT_EQ(playground::RowBytes(c.line), c.drawn) << c.line.substr(0, 40);
}

// Up to the largest common display, 7680 x 4320; past it, or not a size, the reason.
TEST(Options, WindowSizes)
{
    const char* const kNotASize = "--size needs WxH in whole pixels, e.g. 1280x720, not ";
    const struct {
        const char* text;
        int width, height;  // 0 when refused
        std::string error;
    } cases[] = {
        {"1280x720", 1280, 720, ""},
        {"64x64", 64, 64, ""},
        {"7680x4320", 7680, 4320, ""},
        {"63x720", 0, 0, "--size 63x720: a window is at least 64x64 pixels"},
        {"7681x720", 0, 0, "--size 7681x720: a window is at most 7680x4320 pixels, the largest common display (8K UHD)"},
        {"1280x4321", 0, 0, "--size 1280x4321: a window is at most 7680x4320 pixels, the largest common display (8K UHD)"},
        {"16384x16384", 0, 0,
         "--size 16384x16384: a window is at most 7680x4320 pixels, the largest common display (8K UHD)"},
        {"99999999999999999999x720", 0, 0, std::string(kNotASize) + "'99999999999999999999x720'"},
        {"-64x64", 0, 0, std::string(kNotASize) + "'-64x64'"},
        {" 64x64", 0, 0, std::string(kNotASize) + "' 64x64'"},
        {"1280x", 0, 0, std::string(kNotASize) + "'1280x'"},
        {"1280x720x", 0, 0, std::string(kNotASize) + "'1280x720x'"},
        {"abc", 0, 0, std::string(kNotASize) + "'abc'"},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        std::string error;
        EXPECT_EQ(playground::ParseSize(c.text, width, height, error), c.error.empty()) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST(Options, CommandLines)
{
    const struct {
        std::vector<const char*> args;
        bool good;
        int width, height;
        double quitAfter;
        int benchFrames;
        bool log;
    } cases[] = {
        {{}, true, 1280, 720, -1.0, 0, false},
        {{"--size", "800x600", "--log"}, true, 800, 600, -1.0, 0, true},
        {{"--quit-after", "0.5", "--bench", "600"}, true, 1280, 720, 0.5, 600, false},
        {{"--quit-after", "0"}, true, 1280, 720, 0.0, 0, false},
        {{"--quit-after", "-1"}, false, 1280, 720, -1.0, 0, false},
        {{"--quit-after", "86401"}, false, 1280, 720, -1.0, 0, false},
        {{"--quit-after", "nan"}, false, 1280, 720, -1.0, 0, false},
        {{"--bench", "0"}, false, 1280, 720, -1.0, 0, false},
        {{"--bench", "many"}, false, 1280, 720, -1.0, 0, false},
        {{"--size", "10x10"}, false, 1280, 720, -1.0, 0, false},
        {{"--module"}, false, 1280, 720, -1.0, 0, false},  // no value
        {{"--frames", "out"}, false, 1280, 720, -1.0, 0, false},  // slamforge-host's, not the playground's
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"slamforge-playground"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        playground::Options options;
        std::string error;
        const std::string line = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(playground::ReadOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.good) << line;
        if (!c.good) continue;
        EXPECT_EQ(options.width, c.width) << line;
        EXPECT_EQ(options.height, c.height) << line;
        EXPECT_EQ(options.quitAfterSeconds, c.quitAfter) << line;
        EXPECT_EQ(options.benchFrames, c.benchFrames) << line;
        EXPECT_EQ(options.log, c.log) << line;
    }
    const char* const paths[] = {"slamforge-playground", "--module", "m.so", "--script", "s.sfs", "--screenshot", "p.png"};
    playground::Options options;
    std::string error;
    ASSERT_TRUE(playground::ReadOptions(7, paths, options, error));
    EXPECT_EQ(options.modulePath, "m.so");
    EXPECT_EQ(options.scriptPath, "s.sfs");
    EXPECT_EQ(options.screenshotPath, "p.png");
}

TEST(Benchmark, PercentilesByNearestRank)
{
    std::vector<double> times;
    for (int i = 100; i >= 1; --i) times.push_back(i);
    const playground::FrameTimes t = playground::Percentiles(times);
    EXPECT_EQ(t.medianMs, 50.0);
    EXPECT_EQ(t.p99Ms, 99.0);
    EXPECT_EQ(playground::Percentiles({7.0}).p99Ms, 7.0);
    EXPECT_EQ(playground::Percentiles({}).medianMs, 0.0);
}

// The loop waits only where the display did not: a swap that waited for the refresh
// makes the frame last about a refresh, one that did not leaves it far shorter.
TEST(FramePacing, WaitsOnlyWhereTheDisplayDidNot)
{
    constexpr double k60Hz = 1.0 / 60.0, k144Hz = 1.0 / 144.0;
    const struct {
        const char* name;
        double frameSeconds, refreshSeconds, wait;
    } cases[] = {
        {"a 144 Hz display that waited", 0.0069, k144Hz, 0.0},
        {"a 60 Hz display that waited", 0.0166, k60Hz, 0.0},
        {"a frame slower than the refresh", 0.030, k60Hz, 0.0},
        {"no wait for the refresh (Xvfb): the rest of it", 0.004, k60Hz, k60Hz - 0.004},
        {"just under half a refresh", 0.49 * k144Hz, k144Hz, 0.51 * k144Hz},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(playground::WaitAfterFrame(c.frameSeconds, c.refreshSeconds), c.wait, 1e-12) << c.name;
}

TEST(Situations, TheResetFirstAndEachButtonNamedApart)
{
    EXPECT_STREQ(playground::ResetSituation().name, "Reset");
    const struct {
        const char* name;
        const char* button;
    } cases[] = {{"Reset", "situation-reset"}, {"Pinch from above", "situation-pinch-from-above"},
                 {"High ball", "situation-high-ball"}};
    for (const auto& c : cases) EXPECT_EQ(playground::ButtonName(playground::Situation{c.name, {}}), c.button);

    std::set<std::string> buttons;
    for (const playground::Situation& situation : playground::Situations()) {
        buttons.insert(playground::ButtonName(situation));
        // Each places both the ball and the car: the touches are judged afresh after it.
        std::set<std::string> kinds;
        for (const char* line : situation.lines) kinds.insert(std::string(line).substr(0, std::string(line).find(' ')));
        EXPECT_EQ(kinds.count("ball"), 1u) << situation.name;
        EXPECT_EQ(kinds.count("car"), 1u) << situation.name;
    }
    EXPECT_EQ(buttons.size(), playground::Situations().size());
}

// The transcript the playground's tests read: a place once per control, the overlay only
// when its calls change, the state only when it changes.
TEST(Transcript, WritesEachChangeOnce)
{
    std::ostringstream out;
    playground::Transcript transcript(&out);
    transcript.Place("page-checkbox", 27.9f, 46.5f);
    transcript.Place("page-checkbox", 100.0f, 100.0f);

    standin::CanvasCall colour;
    colour.kind = standin::CanvasCall::Kind::Color;
    colour.green = 220;
    colour.alpha = 255;
    standin::CanvasCall text;
    text.kind = standin::CanvasCall::Kind::Text;
    text.text = "Ball SF Activated! (200 KPH)";
    text.xScale = text.yScale = 1.4f;
    transcript.Frame({colour, text}, 1);
    transcript.Frame({colour, text}, 2);
    text.position.Y = 403;
    transcript.Frame({colour, text}, 3);
    transcript.Frame({}, 4);

    transcript.State(false, 0, playground::CameraMode::Follow);
    transcript.State(true, 1, playground::CameraMode::Script);
    transcript.State(true, 1, playground::CameraMode::Script);
    transcript.State(false, 0, playground::CameraMode::Orbit);
    transcript.Touch(true, Vector{0.0f, 5548.25146f, 284.789642f});
    transcript.Touch(false, Vector{0.0f, 250.0f, 0.0f});

    EXPECT_EQ(out.str(), "ui: page-checkbox 27 46\n"
                         "draw: color 0 220 0 255\n"
                         "draw: text 1.39999998 1.39999998 Ball SF Activated! (200 KPH)\n"
                         "view: frame 1\n"
                         "draw: color 0 220 0 255\n"
                         "draw: text 1.39999998 1.39999998 Ball SF Activated! (200 KPH)\n"
                         "view: frame 3\n"
                         "view: frame 4\n"
                         "world: paused\n"
                         "world: slow motion 1/2\n"
                         "camera: as placed\n"
                         "world: running\n"
                         "world: slow motion 1\n"
                         "camera: orbit\n"
                         "touch: changed 0 5548.25146 284.789642\n"
                         "touch: kept 0 250 0\n");
}

} // namespace

// Multisampling where the renderer is a graphics card; none on Mesa's software renderers,
// named as GL_RENDERER names them, nor when there is no renderer to ask.
TEST(Renderer, MultisamplesOnlyOnAGraphicsCard)
{
    const struct {
        const char* renderer;
        int samples;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {"softpipe", 0},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 4},
        {nullptr, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(playground::MultisamplesFor(c.renderer), c.samples) << (c.renderer ? c.renderer : "none");
}

namespace {

// The bands' colour at each pixel centre of a width x height window, as a renderer
// interpolates it across their triangles (all at one depth: linear on the window);
// a negative red for a pixel no triangle covers.
std::vector<playground::BackgroundVertex> RasteriseBands(const std::vector<playground::BackgroundVertex>& triangles,
                                                         int width, int height)
{
    std::vector<playground::BackgroundVertex> pixels(static_cast<std::size_t>(width) * height,
                                                     playground::BackgroundVertex{0, 0, -1, 0, 0});
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const playground::BackgroundVertex& a = triangles[t];
        const playground::BackgroundVertex& b = triangles[t + 1];
        const playground::BackgroundVertex& c = triangles[t + 2];
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area == 0.0) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                const double wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                const double wc = 1.0 - wa - wb;
                if (wa < -1e-9 || wb < -1e-9 || wc < -1e-9) continue;
                auto mix = [&](float playground::BackgroundVertex::*channel) {
                    return static_cast<float>(wa * (a.*channel) + wb * (b.*channel) + wc * (c.*channel));
                };
                pixels[static_cast<std::size_t>(y) * width + x] =
                    playground::BackgroundVertex{0, 0, mix(&playground::BackgroundVertex::r),
                                                 mix(&playground::BackgroundVertex::g), mix(&playground::BackgroundVertex::b)};
            }
        }
    }
    return pixels;
}

} // namespace

// The sky and ground as bands coloured at their corners cover the whole window and, at
// every pixel, stay within a level of the CPU picture's per-pixel sky and ground (its
// rounding included), for cameras level, pitched, rolled, below the ground and looking
// straight down; a level camera's bands are whole rows, a few dozen of them.
TEST(SkyBands, CoverTheWindowWithThePicturesColours)
{
    constexpr int kWidth = 320, kHeight = 180;
    constexpr float kAllowedLevels = 1.0f + 0.05f;  // the bands' tolerance and the picture's rounding, and a float's slack
    const struct {
        const char* name;
        Vector location;
        Rotator rotation;
    } cases[] = {
        {"level, 300 UU up", {0, -3000, 300}, {0, 16384, 0}},
        {"pitched down", {0, -3000, 300}, {-3641, 16384, 0}},
        {"pitched up, the horizon low", {0, -3000, 300}, {5461, 16384, 0}},
        {"near the ground, the haze steep", {0, -3000, 20}, {0, 16384, 0}},
        {"rolled 30 degrees", {0, -3000, 300}, {-1820, 16384, 5461}},
        {"rolled 90 degrees", {0, -3000, 300}, {-1820, 0, 16384}},
        {"below the ground", {0, -3000, -200}, {1820, 16384, 0}},
        {"straight down", {0, 0, 1500}, {-16384, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standin::FrameScene scene;
        scene.view = standin::MakeView(c.location, c.rotation, 90.0f, Vector2{kWidth, kHeight});
        standin::Picture picture(kWidth, kHeight);
        standin::DrawScene(picture, scene);
        std::vector<playground::BackgroundVertex> triangles;
        playground::AddSkyAndGround(scene.view, kWidth, kHeight, triangles);
        const std::vector<playground::BackgroundVertex> bands = RasteriseBands(triangles, kWidth, kHeight);

        int uncovered = 0, strayed = 0;
        float worst = 0.0f;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const playground::BackgroundVertex& band = bands[static_cast<std::size_t>(y) * kWidth + x];
                if (band.r < 0.0f) {
                    ++uncovered;
                    continue;
                }
                const standin::Rgba exact = picture.At(x, y);
                const float off = std::max({std::fabs(band.r - exact.r), std::fabs(band.g - exact.g), std::fabs(band.b - exact.b)});
                worst = std::max(worst, off);
                if (off > kAllowedLevels) ++strayed;
            }
        }
        EXPECT_EQ(uncovered, 0);
        EXPECT_EQ(strayed, 0) << "worst " << worst << " levels";
        if (c.rotation.Roll == 0 && c.rotation.Pitch != -16384) {
            EXPECT_LE(triangles.size(), 3u * 2u * 64u) << "a level camera's bands are rows, most of them deep";
            for (const playground::BackgroundVertex& v : triangles) EXPECT_TRUE(v.x == 0.0f || v.x == kWidth);
        }
    }
}
