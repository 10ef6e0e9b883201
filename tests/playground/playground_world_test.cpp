// The playground's world with the built module loaded: its situations, a script's last
// step, and a long free-play session, played through the same functions the window uses.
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
#include "playground/options.h"
#include "playground/situations.h"
#include "playground/step_clock.h"
#include "playground/touches.h"
#include "playground/transcript.h"
#include "world/arena.h"
#include "world/rotation.h"
#include "world/vector_math.h"
#include "world/world.h"
#include "standin/standin_host.h"
#include "tests/host_program/script_run.h"

namespace {

using playground::Control;
using playground::DriveInput;


// The playground's world with the built module loaded, played as the window plays it:
// situations placed as their buttons place them, free play's steps (the player's hands
// through CarInputFor, the step, the step looked at), and script lines step by step.
class PlaygroundWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        const hostscript::RunOptions options = UnpacedModuleOptions();
        run = std::make_unique<hostscript::ScriptRun>(scriptOut, options);
        observer = std::make_unique<playground::PlayObserver>(*run, watch, trail, transcript);
        run->SetObserver(observer.get());
        std::string error;
        ASSERT_TRUE(run->Load(error)) << error;
    }

    standin::Host& Host() { return run->Host(); }

    const playground::Situation& Named(const char* name)
    {
        for (const playground::Situation& situation : playground::Situations())
            if (std::string(situation.name) == name) return situation;
        ADD_FAILURE() << "no situation " << name;
        return playground::ResetSituation();
    }

    // One step of free play with the player's hands on the car; its touches.
    std::size_t Step(const DriveInput& hands)
    {
        const standin::ObjectAddress car = run->Car();
        if (!playground::HandsOff(hands)) Host().SetCarInput(car, playground::CarInputFor(hands, Host().CarOnWheels(car)));
        return run->Step().touches.size();
    }

    // Runs a script line whole, without waiting for real time to pass.
    void Line(const std::string& line)
    {
        std::string error;
        ASSERT_EQ(run->RunLine(line, 1, error), hostscript::kExitOk) << line << ": " << error;
    }

    long long TouchLines() const
    {
        const std::string text = log.str();
        long long count = 0;
        for (std::size_t at = text.find("touch: "); at != std::string::npos; at = text.find("touch: ", at + 1)) ++count;
        return count;
    }

    std::ostringstream scriptOut, log;
    playground::TouchWatch watch;
    std::vector<Vector> trail;
    playground::Transcript transcript{&log};
    std::unique_ptr<hostscript::ScriptRun> run;
    std::unique_ptr<playground::PlayObserver> observer;
};

// A situation's first touch: the plugin's pinch changes the ball, anything else it
// leaves, or none comes.
enum class FirstTouch { None, Kept, Changed };

// Each situation does what its name says, played with the hands a player would use:
// the first touch's outcome (the plugin's pinch changes the ball, anything else it
// leaves), when it comes, and where the ball is then.
TEST_F(PlaygroundWorld, EachSituationPlaysOutAsItsNameSays)
{
    constexpr float kWallContactXUu = world::kArenaHalfWidthUu - world::kBallRestHeightUu;
    const struct {
        const char* name;
        float throttleAtSeconds;  // throttle and boost held from then on; negative for hands off
        float withinSeconds;  // the first touch comes before this, or none does (FirstTouch::None)
        FirstTouch touch;
        std::function<void(const Vector& ball, const Vector& car)> where;  // ball and car at the touch
    } cases[] = {
        {"Pinch from above", -1.0f, 1.5f, FirstTouch::Changed,
         [](const Vector& ball, const Vector&) { EXPECT_LT(ball.Z, 150.0f) << "a low ball"; }},
        {"Graze", -1.0f, 1.5f, FirstTouch::Kept,
         [](const Vector& ball, const Vector& car) { EXPECT_GT(std::fabs(ball.X - car.X), 80.0f) << "beside the car"; }},
        {"Rolling ball", -1.0f, 3.0f, FirstTouch::Kept,
         [](const Vector& ball, const Vector& car) {
             EXPECT_LT(ball.Y, -1200.0f) << "it rolled to the car";
             EXPECT_NEAR(car.Y, -1500.0f, 20.0f) << "the car stood where it was put";
         }},
        {"Wall pinch", -1.0f, 1.5f, FirstTouch::Changed,
         [=](const Vector& ball, const Vector& car) {
             EXPECT_GT(ball.X, kWallContactXUu - 15.0f) << "the ball against the wall";
             EXPECT_LT(car.X, ball.X) << "the car on the field's side of it";
         }},
        {"High ball", -1.0f, 3.0f, FirstTouch::None, nullptr},
        // Full throttle and boost from the kickoff spot: straight into the resting ball on
        // the centre spot, a touch along the floor that the plugin leaves alone.
        {"Kickoff", 0.0f, 2.5f, FirstTouch::Kept,
         [](const Vector& ball, const Vector& car) {
             EXPECT_LT(std::hypot(ball.X, ball.Y), 150.0f) << "the ball on the centre spot";
             EXPECT_LT(car.Z, 40.0f) << "the car on its wheels";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playground::PlaceSituation(*run, Named(c.name));
        watch = playground::TouchWatch{};
        const float startZ = Host().Location(Host().Ball()).Z;
        float lowestZ = startZ;
        int steps = 0;
        for (; steps < c.withinSeconds * world::kStepsPerSecond && !watch.touched; ++steps) {
            const float now = static_cast<float>(steps) / world::kStepsPerSecond;
            DriveInput hands;
            if (c.throttleAtSeconds >= 0.0f && now >= c.throttleAtSeconds)
                hands.Hold(Control::Throttle).Hold(Control::Boost);
            Step(hands);
            lowestZ = std::min(lowestZ, Host().Location(Host().Ball()).Z);
        }
        if (c.touch == FirstTouch::None) {
            EXPECT_FALSE(watch.touched);
            // Too high to pinch (the plugin's highest is 150 UU) until it comes down.
            EXPECT_GT(startZ, 150.0f);
            EXPECT_NEAR(lowestZ, world::kBallRestHeightUu, 10.0f) << "it came down to the floor";
            continue;
        }
        ASSERT_TRUE(watch.touched) << "no touch within " << c.withinSeconds << " s";
        EXPECT_EQ(watch.lastChanged, c.touch == FirstTouch::Changed);
        c.where(Host().Location(Host().Ball()), Host().Location(run->Car()));
    }
}

// The kickoff as the game sets up its diagonal one: the ball at rest on the centre spot,
// the car at (-2048, -2560) standing on its wheels, its nose pointing at the ball.
TEST_F(PlaygroundWorld, TheKickoffStandsTheCarOnTheGamesSpotFacingTheBall)
{
    playground::PlaceSituation(*run, Named("Kickoff"));
    for (int i = 0; i < world::kStepsPerSecond / 4; ++i) Step(DriveInput{});
    const Vector ball = Host().Location(Host().Ball()), car = Host().Location(run->Car());
    EXPECT_NEAR(ball.X, 0.0f, 1e-3f);
    EXPECT_NEAR(ball.Y, 0.0f, 1e-3f);
    EXPECT_NEAR(ball.Z, world::kBallRestHeightUu, 0.1f);
    EXPECT_LT(world::Length(Host().Velocity(Host().Ball())), 1.0f) << "at rest";
    EXPECT_NEAR(car.X, -2048.0f, 1.0f);
    EXPECT_NEAR(car.Y, -2560.0f, 1.0f);
    EXPECT_NEAR(car.Z, world::kCarRestHeightUu, 0.5f);
    EXPECT_TRUE(Host().CarOnWheels(run->Car()));
    // Seen from above: the nose's heading against the line to the ball, within 0.1 degree.
    const Vector nose = world::AxesOf(Host().Rotation(run->Car())).forward;
    const float heading = std::atan2(nose.Y, nose.X), toBall = std::atan2(ball.Y - car.Y, ball.X - car.X);
    EXPECT_NEAR(heading, toBall, 0.1f * 3.14159265f / 180.0f) << "facing the ball";
}

// A script whose last step is a touch: the touch is told as the script's line ends,
// once, and free play after it tells no other.
TEST_F(PlaygroundWorld, AScriptsLastStepIsLookedAt)
{
    const char* const setUp[] = {"ball 0 0 93.15 0 0 0", "car 0 -300 17.01 0 300 0 rotation 0 16384 0 hold throttle=1"};
    // The step the car first touches the ball, found in a world of its own.
    int touchStep = 1;
    {
        standin::Host probe;
        probe.SetBall(Vector{0, 0, 93.15f}, Vector{});
        const standin::ObjectAddress car = probe.AddCar(Vector{0, -300, 17.01f}, Vector{0, 300, 0}, Rotator{0, 16384, 0});
        world::CarInput throttle;
        throttle.throttle = 1.0f;
        probe.SetCarInput(car, throttle);
        while (probe.Step().touches.empty()) ASSERT_LT(++touchStep, world::kStepsPerSecond) << "no touch in a second";
    }
    for (const char* line : setUp) Line(line);
    run->RenewWorld();
    Line("simulate " + std::to_string(touchStep / double(world::kStepsPerSecond)));
    ASSERT_EQ(Host().PhysicalWorld().StepCount(), touchStep);
    EXPECT_TRUE(watch.touched) << "the touch of the script's last step was not looked at";
    EXPECT_EQ(TouchLines(), 1);
    for (int i = 0; i < 10; ++i) Step(DriveInput{});
    EXPECT_EQ(TouchLines(), 1) << log.str();
}

// A long free-play session: thousands of touches through the playground's own touch
// path, the ball dropped onto the edge of the car's roof again and again (a touch left
// alone) and, every tenth time, the car coming down onto a rolling ball (the plugin's
// pinch, set to stop it dead, so that each coming flight is short to play). What the
// playground keeps stays as it was: the one last outcome, a trail no longer than a
// preview can be, no touch held over from a step, the host's objects and console lines;
// the transcript tells each touch once and keeps nothing of them.
TEST_F(PlaygroundWorld, TheTouchesKeepNothingThatGrowsInALongSession)
{
    for (const char* line : {"console sf_setspeed 0", "console sf_setlift 0", "car 0 0 17.01 0 0 0", "ball 0 0 400 0 0 0"})
        Line(line);
    const std::size_t objects = Host().ObjectCount();
    const std::size_t maxTrail = static_cast<std::size_t>(playground::kMaxPreviewSeconds * world::kStepsPerSecond) + 1;
    constexpr int kTouches = 2000;
    int touches = 0, changed = 0, placed = 0;
    std::size_t longestTrail = 0, mostTrailCapacity = 0, mostStepTouches = 0;
    while (touches < kTouches) {
        const bool pinch = placed++ % 10 == 9;
        if (pinch) {
            Host().Place(Host().Ball(), Vector{0, 0, world::kBallRestHeightUu}, Vector{0, 100, 0});
            Host().Place(run->Car(), Vector{0, -150, 260}, Vector{0, 300, -500}, Rotator{0, 16384, 0});
        } else {
            // Off the roof's edge (the car is 87 UU wide) and down to the floor: a short flight.
            Host().Place(Host().Ball(), Vector{95, 0, 150}, Vector{0, 0, -600});
            Host().Place(run->Car(), Vector{0, 0, world::kCarRestHeightUu}, Vector{}, Rotator{0, 16384, 0});
        }
        const int before = touches;
        for (int i = 0; i < world::kStepsPerSecond && touches == before; ++i) {
            const std::size_t stepTouches = Step(DriveInput{});
            mostStepTouches = std::max(mostStepTouches, stepTouches);
            touches += static_cast<int>(stepTouches);
            if (stepTouches > 0 && watch.lastChanged) ++changed;
        }
        ASSERT_GT(touches, before) << "placement " << placed << " gave no touch";
        longestTrail = std::max(longestTrail, trail.size());
        mostTrailCapacity = std::max(mostTrailCapacity, trail.capacity());
    }
    EXPECT_GE(changed, kTouches / 10 - 1) << "the pinches were pinches";
    EXPECT_LT(changed, kTouches / 5) << "the drops were left alone";
    EXPECT_EQ(TouchLines(), touches);
    EXPECT_LE(longestTrail, maxTrail);
    EXPECT_LE(mostTrailCapacity, 2 * maxTrail);
    EXPECT_EQ(mostStepTouches, 1u);
    EXPECT_EQ(Host().ObjectCount(), objects);
    EXPECT_LE(Host().ConsoleLines().size(), standin::kKeptConsoleLines);
}

} // namespace
