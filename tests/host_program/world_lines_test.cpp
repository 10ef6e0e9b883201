// The script lines on the stand-in's physical world: cars driven and diving, held input
// (boost and the handbrake among it), spin, `state`, the values the world refuses, and the
// same bytes from the same lines.
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/run.h"
#include "script/steps.h"
#include "tests/host_program/script_run.h"
#include "world/world.h"
#include "tests/test_files.h"

namespace {

using ::testing::HasSubstr;

// The script without real time: what happens, not when.
RunResult RunInWorld(const std::string& script)
{
    hostscript::RunOptions options;
    options.pace = hostscript::Pace::None;
    return RunScriptWith(script, options);
}

// The numbers of the `state:` line that starts with `start` (e.g. "state: ball").
std::vector<float> StateNumbers(const std::string& out, const std::string& start, std::size_t which = 0)
{
    const std::vector<std::string> lines = LinesStartingWith(out, start + " ");
    std::vector<float> numbers;
    if (which >= lines.size()) return numbers;
    std::istringstream in(lines[which].substr(start.size()));
    for (float n; in >> n;) numbers.push_back(n);
    return numbers;
}

float Length3(const std::vector<float>& n, std::size_t first)
{
    return std::sqrt(n[first] * n[first] + n[first + 1] * n[first + 1] + n[first + 2] * n[first + 2]);
}

// The numbers of a `ball:` line.
std::vector<float> BallNumbers(const std::string& line)
{
    std::istringstream in(line.substr(std::string("ball: ").size()));
    std::vector<float> numbers;
    for (float n; in >> n;) numbers.push_back(n);
    return numbers;
}

// A state line's counts of numbers after its body: place, velocity and spin; a car's
// rotation among them.
constexpr std::size_t kBallStateNumbers = 9;
constexpr std::size_t kCarStateNumbers = 12;

// A car driven along the ground into a ball at rest: no pinch, so the plugin leaves
// the touch to the engine, which shoves the ball on. One touch, however long the car
// pushes, with the ball as it lay (at rest, only the step's gravity in its velocity);
// the same with the plugin on or off.
TEST(ScriptWorld, ACarDrivenIntoABallMovesItAndRaisesOneEvent)
{
    const std::string scene = "ball 0 0 93.15 0 0 0\n"
                              "car 0 -600 17.01 0 0 0 rotation 0 16384 0 hold throttle=1\n"
                              "simulate 1.5 1\nstate\n";
    const RunResult on = RunInWorld(scene);
    const RunResult off = RunInWorld("console sf_toggle\n" + scene);
    for (const RunResult* run : {&on, &off}) {
        ASSERT_EQ(run->status, hostscript::kExitOk) << run->err;
        const std::vector<std::string> touches = LinesStartingWith(run->out, "ball: ");
        ASSERT_EQ(touches.size(), 1u) << run->out;
        const std::vector<float> met = BallNumbers(touches[0]);
        ASSERT_EQ(met.size(), 3u) << touches[0];
        EXPECT_EQ(met[0], 0.0f) << touches[0];
        EXPECT_EQ(met[1], 0.0f) << touches[0];
        EXPECT_LE(met[2], 0.0f) << "a ball at rest never reads as rising: " << touches[0];
        EXPECT_GE(met[2], -world::kGravityUps2 * world::kStepSeconds) << touches[0];
        const std::vector<float> ball = StateNumbers(run->out, "state: ball");
        ASSERT_EQ(ball.size(), kBallStateNumbers) << run->out;
        EXPECT_GT(ball[1], 500.0f) << "the ball was pushed along +Y: " << run->out;
        EXPECT_GT(Length3(ball, 3), 300.0f) << run->out;
    }
    EXPECT_EQ(LinesStartingWith(on.out, "state: "), LinesStartingWith(off.out, "state: "));
}

// A car cruising at a ball resting on the floor jumps, and coming down from the jump's
// top dives (a forward dodge) onto it. With the plugin on, the ball leaves at the speed
// set with sf_setspeed; switched off, the engine's answer, which is no such shot.
TEST(ScriptWorld, ADiveOntoALowBallGetsTheConfiguredShotOnlyWithThePluginOn)
{
    const std::string dive = "ball 400 0 93.15 0 0 0\n"
                             "car -1000 0 17.01 920 0 0 hold throttle=0.4\n"
                             "hold car throttle=0.4 jump\nsimulate 0.3\n"
                             "hold car throttle=0.4\nsimulate 0.95\n"
                             "hold car throttle=0.4 dive\nsimulate 0.5\nstate\n";
    const RunResult on = RunInWorld("console sf_setspeed 150\n" + dive);
    ASSERT_EQ(on.status, hostscript::kExitOk) << on.err;
    const std::vector<std::string> shot = LinesStartingWith(on.out, "ball: ");
    ASSERT_EQ(shot.size(), 1u) << on.out;
    EXPECT_NEAR(Speed(shot[0]), 150.0f * 250.0f / 9.0f, 0.5f) << shot[0];

    const RunResult off = RunInWorld("console sf_toggle\n" + dive);
    ASSERT_EQ(off.status, hostscript::kExitOk) << off.err;
    const std::vector<std::string> left = LinesStartingWith(off.out, "ball: ");
    ASSERT_EQ(left.size(), 1u) << off.out;
    EXPECT_LT(Speed(left[0]), 200.0f) << "left as it came: " << left[0];
    const std::vector<float> after = StateNumbers(off.out, "state: ball");
    ASSERT_EQ(after.size(), kBallStateNumbers);
    EXPECT_GT(std::fabs(Length3(after, 3) - Speed(left[0])), 50.0f) << "the engine moved the ball: " << off.out;
    EXPECT_LT(Length3(after, 3), 3000.0f) << off.out;
}

// The same script twice in one process gives the same bytes: each load plays on a new
// world made from the bodies as they stand.
TEST(ScriptWorld, TheSameScriptTwiceGivesTheSameBytes)
{
    const std::string script = ReadFile(EXAMPLES_DIR "/pinch.sfs");
    ASSERT_FALSE(script.empty());
    const RunResult first = RunInWorld(script);
    const RunResult second = RunInWorld(script);
    ASSERT_EQ(first.status, hostscript::kExitOk) << first.err;
    EXPECT_EQ(first.out, second.out);
    // And within one run: a reload replays what the first load played.
    const std::string push = "ball 0 0 92.75 0 0 0\ncar 0 -600 18 0 0 0 rotation 0 16384 0 hold throttle=1\n";
    const RunResult twice = RunInWorld(push + "simulate 1\nstate\nunload\nload\n" + push + "simulate 1\nstate\n");
    ASSERT_EQ(twice.status, hostscript::kExitOk) << twice.err;
    const std::vector<std::string> states = LinesStartingWith(twice.out, "state: ");
    ASSERT_EQ(states.size(), 4u) << twice.out;
    EXPECT_EQ(states[0], states[2]);
    EXPECT_EQ(states[1], states[3]);
}

// `state` prints the world as it stands, each body's spin last; a body line's rotation,
// spin and held input are kept, and `hold` changes the input without placing the car
// again.
TEST(ScriptWorld, StateShowsTheBodiesAsTheyStand)
{
    const RunResult run = RunInWorld("state\n"
                                     "car2 100 -200 17.01 0 0 0 rotation 0 -16384 0\n"
                                     "state\n"
                                     "ball 0 0 400 10 0 0 spin 0.5 -1.25 3\n"
                                     "car -500 0 300 300 400 0 spin 0 -2 0.75\n"
                                     "state\n"
                                     "hold car2 throttle=1\n"
                                     "simulate 0.5\nstate\n");
    ASSERT_EQ(run.status, hostscript::kExitOk) << run.err;
    const std::vector<std::string> states = LinesStartingWith(run.out, "state: ");
    ASSERT_GE(states.size(), 4u) << run.out;
    // 17.01 is the float 17.0100002, all nine digits of it printed.
    EXPECT_EQ(states[0], "state: car 2 100 -200 17.0100002 0 0 0 0 -16384 0 0 0 0");
    EXPECT_EQ(states[1], "state: ball 0 0 400 10 0 0 0.5 -1.25 3");
    // Without a rotation the car faces its horizontal travel: atan2(400, 300) is 9672 units.
    EXPECT_EQ(states[2], "state: car 1 -500 0 300 300 400 0 0 9672 0 0 -2 0.75");
    EXPECT_EQ(states[3], "state: car 2 100 -200 17.0100002 0 0 0 0 -16384 0 0 0 0");
    // Half a second later the second car has driven off along -Y, where it faces.
    const std::vector<float> car2 = StateNumbers(run.out, "state: car 2", 2);
    ASSERT_EQ(car2.size(), kCarStateNumbers) << run.out;
    EXPECT_LT(car2[1], -300.0f) << run.out;
    // The ball flew untouched: the world takes none of its spin away.
    const std::vector<float> ball = StateNumbers(run.out, "state: ball", 1);
    ASSERT_EQ(ball.size(), kBallStateNumbers) << run.out;
    EXPECT_NEAR(ball[6], 0.5f, 1e-4f) << run.out;
    EXPECT_NEAR(ball[7], -1.25f, 1e-4f) << run.out;
    EXPECT_NEAR(ball[8], 3.0f, 1e-4f) << run.out;
}

// A spin up to the world's cap is placed as given: the ball's 6 rad/s, the car's 5.5,
// in any direction.
TEST(ScriptWorld, SpinsUpToTheWorldsCapsArePlacedAsGiven)
{
    const struct {
        const char* line;
        const char* state;
    } cases[] = {
        {"ball 0 0 400 0 0 0 spin 0 0 6", "state: ball 0 0 400 0 0 0 0 0 6"},
        {"ball 0 0 400 0 0 0 spin 0 -3.6 4.8", "state: ball 0 0 400 0 0 0 0 -3.5999999 4.80000019"},
        {"car 0 0 300 0 0 0 spin -5.5 0 0", "state: car 1 0 0 300 0 0 0 0 0 0 -5.5 0 0"},
        {"car 0 0 300 0 0 0 rotation 0 8192 0 spin 0 3.3 -4.4 hold boost",
         "state: car 1 0 0 300 0 0 0 0 8192 0 0 3.29999995 -4.4000001"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunInWorld(std::string(c.line) + "\nstate\n");
        ASSERT_EQ(run.status, hostscript::kExitOk) << c.line << ": " << run.err;
        EXPECT_EQ(LinesStartingWith(run.out, "state: "), std::vector<std::string>{c.state}) << c.line;
    }
}

// A car's state line's numbers: its speed along +Y, and how fast it slides across its
// nose (the velocity's part along the car's right, the yaw in rotation units).
float SpeedAlongY(const std::vector<float>& car) { return car[4]; }
float SlideAcrossNose(const std::vector<float>& car)
{
    const float yaw = car[7] * 3.14159265f / 32768.0f;
    return std::fabs(-car[3] * std::sin(yaw) + car[4] * std::cos(yaw));
}

// The held buttons of the game's car each change how it drives, against the same car
// without them: `boost` speeds it past what throttle alone gives, `handbrake` lets it
// slide sideways through a turn.
TEST(ScriptWorld, BoostAndHandbrakeChangeHowTheCarDrives)
{
    const struct {
        const char* place;  // the car line up to its input, then the input both runs hold
        const char* word;   // held as well by the first run
        const char* seconds;
        float (*figure)(const std::vector<float>& car);
        float least;        // how much more the figure is with the word
    } cases[] = {
        // From rest, a second of full throttle reaches 1001.6 UU/s; boost adds 991.67
        // UU/s² on top of it.
        {"car 0 -2000 17.01 0 0 0 rotation 0 16384 0 hold throttle=1", "boost", "1", SpeedAlongY, 400.0f},
        {"car 0 -2000 17.01 0 1000 0 rotation 0 16384 0 hold steer=1", "handbrake", "0.5", SlideAcrossNose, 100.0f},
        {"car 0 -2000 17.01 0 1000 0 rotation 0 16384 0 hold throttle=1 steer=1", "handbrake", "0.5", SlideAcrossNose,
         100.0f},
    };
    for (const auto& c : cases) {
        const std::string after = std::string("\nsimulate ") + c.seconds + "\nstate\n";
        const RunResult with = RunInWorld(std::string(c.place) + " " + c.word + after);
        const RunResult without = RunInWorld(c.place + after);
        ASSERT_EQ(with.status, hostscript::kExitOk) << with.err;
        ASSERT_EQ(without.status, hostscript::kExitOk) << without.err;
        const std::vector<float> carWith = StateNumbers(with.out, "state: car 1");
        const std::vector<float> carWithout = StateNumbers(without.out, "state: car 1");
        ASSERT_EQ(carWith.size(), kCarStateNumbers) << with.out;
        ASSERT_EQ(carWithout.size(), kCarStateNumbers) << without.out;
        EXPECT_GT(c.figure(carWith) - c.figure(carWithout), c.least)
            << c.place << " " << c.word << ":\n" << with.out << without.out;
    }
}

// A bad value names the line and changes nothing: the world never sees it.
TEST(ScriptWorld, BadBodiesAndInputsAreRefusedAndChangeNothing)
{
    const std::string before = "ball 0 0 93.15 0 0 0\ncar 0 -600 17.01 0 0 0\n";
    const std::string inputs = "(throttle=V steer=V pitch=V yaw=V roll=V jump boost handbrake dive)";
    const std::string carForm = "expected car X Y Z VX VY VZ [rotation PITCH YAW ROLL] [spin WX WY WZ] [hold INPUT...]";
    const struct {
        const char* line;
        std::string error;
    } cases[] = {
        {"car nan 0 17.01 0 0 0", "'nan' is not a finite number"},
        {"car 0 0 17.01 0 inf 0", "'inf' is not a finite number"},
        {"ball 0 0 -inf 0 0 0", "'-inf' is not a finite number"},
        {"ball 0 0 400 0 0 0 spin 0 nan 0", "'nan' is not a finite number"},
        {"car 0 0 17.01 0 0 0 spin 0 0 -inf", "'-inf' is not a finite number"},
        {"car 0 0 -5 0 0 0", "the car would be inside a wall"},
        {"car 4080 0 17.01 0 0 0", "the car would be inside a wall"},
        {"car 0 0 17.01 0 0 0 rotation 16384 0 0", "the car would be inside a wall"},  // nose down into the floor
        {"car 0 9000 17.01 0 0 0", "the car would be outside the arena"},
        {"car2 0 0 3000 0 0 0", "the car would be outside the arena"},
        {"ball 0 0 50 0 0 0", "the ball would be inside a wall"},
        {"ball 0 0 93.15 7000 0 0", "the ball would be faster than the world's 6000 UU/s"},
        {"ball 0 0 400 0 0 0 spin 0 0 6.01", "the ball would spin faster than the world's 6 rad/s"},
        {"ball 0 0 400 0 0 0 spin 3.5 -3.5 3.5", "the ball would spin faster than the world's 6 rad/s"},  // 6.06 rad/s
        {"car 0 0 300 0 0 0 spin 5.6 0 0", "the car would spin faster than the world's 5.5 rad/s"},
        {"car2 0 0 300 0 0 0 rotation 0 0 0 spin 0 -4 4 hold boost", "the car would spin faster than the world's 5.5 rad/s"},
        {"car 0 0 17.01 0 0 0 hold throttle=1.5", "'throttle=1.5' does not hold a value from -1 to 1"},
        {"car 0 0 17.01 0 0 0 hold steer=nan", "'steer=nan' does not hold a value from -1 to 1"},
        {"hold car yaw=-2", "'yaw=-2' does not hold a value from -1 to 1"},
        {"hold car nitro", "'nitro' is not an input " + inputs},
        {"hold car boost=1", "'boost=1' is not an input " + inputs},
        {"hold car throttle", "'throttle' is not an input " + inputs},
        {"car 0 0 17.01 0 0 0 hold boost handbrake brake", "'brake' is not an input " + inputs},
        {"hold car2 jump", "no car2 is placed; expected a car2 line before hold"},
        {"car 0 0 17.01 0 0 0 rotation 0 0", carForm},
        {"car 0 0 17.01 0 0 0 jump", carForm},
        {"car 0 0 17.01 0 0 0 spin 0 0", carForm},
        {"car 0 0 17.01 0 0 0 spin 0 0 1 rotation 0 0 0", carForm},  // rotation before spin
        {"ball 0 0 400 0 0 0 spin 1 2", "expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off"},
        {"ball 0 0 400 0 0 0 spin 1 2 3 4", "expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off"},
        {"ball 0 0 400 0 0 0 turn 1 2 3", "expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off"},
        {"hold", "expected hold car|car2 [INPUT...]"},
        {"hold car3", "expected hold car|car2 [INPUT...]"},
        {"state now", "expected state"},
    };
    // At a terminal a bad line does not end the session: what follows shows the world
    // as it would be without the line.
    hostscript::RunOptions terminal;
    terminal.pace = hostscript::Pace::None;
    terminal.interactive = true;
    const std::string after = "simulate 0.25\nstate\n";
    const RunResult good = RunScriptWith(before + after, terminal);
    ASSERT_EQ(LinesStartingWith(good.out, "state: ").size(), 2u) << good.out;
    for (const auto& c : cases) {
        const RunResult run = RunScriptWith(before + c.line + "\n" + after, terminal);
        EXPECT_EQ(run.status, hostscript::kExitBadInput) << c.line;
        EXPECT_THAT(run.err, HasSubstr("error: line 3: " + c.error)) << c.line;
        EXPECT_EQ(run.out, good.out) << c.line;
    }
}

// A `simulate` in the world's steps (the frames drawn among them are checked by the
// programs' runs: host_script_test and simulate_and_pictures_test).
TEST(ScriptSteps, SecondsInSteps)
{
    struct Case {
        float seconds;
        int steps;
    };
    const Case cases[] = {{1.0f, 120}, {0.5f, 60}, {2.25f, 270}, {0.0f, 0}, {-1.0f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0}, {1.0f / 240.0f + 1e-6f, 1}};
    for (const Case& c : cases) EXPECT_EQ(hostscript::StepsFor(c.seconds), c.steps) << c.seconds;
    EXPECT_EQ(hostscript::StepsFor(1e30f), std::numeric_limits<int>::max());
}

} // namespace
