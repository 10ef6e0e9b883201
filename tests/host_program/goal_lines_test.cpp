// Goals as a script's reader reads them: a `goal:` line in step order with the seconds the
// run counts and the ball's speed in km/h as it crossed, the story's sentence with the
// same figures, nothing written in a lead-in, and the ball left where the goal took it.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/units.h"
#include "script/run.h"
#include "tests/host_program/script_run.h"
#include "world/arena.h"
#include "world/world.h"

namespace {

// The line the ball's centre must pass to score: the back wall plus the radius.
constexpr double kScoreLineUu = world::kArenaHalfLengthUu + world::kBallRadiusUu;

// A ball thrown level along Y worked by hand, step by step as the world moves it
// (gravity, then the air's drag of 3 % a second, then the move): the steps until the step
// that ends with it past the line, and its speed then.
struct Crossing {
    int steps = 0;
    double speedUps = 0.0;
};
Crossing ThrownLevel(double y, double vy)
{
    const double dt = 1.0 / world::kStepsPerSecond;
    const double keep = std::pow(0.97, dt);
    double vz = 0.0;
    Crossing crossing;
    while (std::fabs(y) <= kScoreLineUu) {
        vz = (vz - 650.0 * dt) * keep;
        vy *= keep;
        y += vy * dt;
        ++crossing.steps;
    }
    crossing.speedUps = std::hypot(vy, vz);
    return crossing;
}

struct Goal {
    const char* name;  // "orange" or "blue"
    double seconds;    // the run's seconds at the end of the step it was scored in
    double speedUps;
};

// A goal's line and its sentence, read back: the goal's name, the seconds and the km/h.
struct ToldGoal {
    std::string name;
    double seconds = 0.0;
    double kph = 0.0;
};
ToldGoal ReadGoalLine(const std::string& line)
{
    std::istringstream in(line.substr(std::string("goal: ").size()));
    ToldGoal told;
    in >> told.name >> told.seconds >> told.kph;
    return told;
}

RunResult RunWithStory(const std::string& script, std::ostringstream& story)
{
    hostscript::RunOptions options;
    options.pace = hostscript::Pace::None;
    options.story = &story;
    return RunScriptWith(script, options);
}

TEST(GoalLines, EachGoalIsWrittenAndToldWithTheRunsSecondsAndTheBallsSpeed)
{
    const Crossing level = ThrownLevel(5000.0, 1200.0);
    // The run's seconds after `steps` steps; the scripts wait a step (`simulate 0.01`) or
    // 61 (`simulate 0.51`) before the throw, so that a goal told a step early or late
    // shows in its two decimals.
    auto after = [](int steps) { return steps / double(world::kStepsPerSecond); };
    const double speed = level.speedUps;
    struct Case {
        const char* what;
        std::string script;
        std::vector<Goal> goals;
    };
    const Case cases[] = {
        {"into the orange goal", "simulate 0.51\nball 0 5000 300 0 1200 0\nsimulate 0.5\n",
         {{"orange", after(61 + level.steps), speed}}},
        {"into the blue goal", "simulate 0.01\nball 0 -5000 300 0 -1200 0\nsimulate 0.5\n",
         {{"blue", after(1 + level.steps), speed}}},
        {"none: wide of the post", "ball 1100 4500 93.15 0 2500 0\nsimulate 1\n", {}},
        {"two in one script, the ball placed again after the first",
         "simulate 0.01\nball 0 5000 300 0 1200 0\nsimulate 0.5\nball 0 -5000 300 0 -1200 0\nsimulate 0.5\n",
         {{"orange", after(1 + level.steps), speed}, {"blue", after(1 + 60 + level.steps), speed}}},
        {"counted from the cut; none in the lead-in",
         "lead-in\nball 0 -5000 300 0 -1200 0\nsimulate 0.5\ncut\nsimulate 0.01\nball 0 5000 300 0 1200 0\nsimulate 0.5\n",
         {{"orange", after(1 + level.steps), speed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream story;
        const RunResult run = RunWithStory(c.script, story);
        ASSERT_EQ(run.status, hostscript::kExitOk) << run.err;
        const std::vector<std::string> lines = LinesStartingWith(run.out, "goal: ");
        const std::vector<std::string> sentences = LinesStartingWith(story.str(), "goal at ");
        ASSERT_EQ(lines.size(), c.goals.size()) << run.out;
        ASSERT_EQ(sentences.size(), c.goals.size()) << story.str();
        for (std::size_t i = 0; i < c.goals.size(); ++i) {
            const ToldGoal told = ReadGoalLine(lines[i]);
            EXPECT_EQ(told.name, c.goals[i].name) << lines[i];
            // Two decimals of seconds and whole km/h: within half the last digit.
            EXPECT_NEAR(told.seconds, c.goals[i].seconds, 0.005 + 1e-9) << lines[i];
            EXPECT_NEAR(told.kph, c.goals[i].speedUps / host::kUpsPerKph, 0.5 + 0.02) << lines[i];
            // The story tells the same figures in its words.
            const std::string seconds = lines[i].substr(lines[i].find(' ', 6) + 1);
            const std::string secondsWord = seconds.substr(0, seconds.find(' '));
            const std::string kphWord = seconds.substr(seconds.find(' ') + 1);
            EXPECT_EQ(sentences[i], "goal at " + secondsWord + " s into the " + told.name + " goal, " + kphWord + " km/h");
        }
    }
}

// A goal puts nothing back: the ball goes on into the goal.
TEST(GoalLines, TheBallGoesOnInTheGoal)
{
    const RunResult run = RunScriptWith("ball 0 5000 300 0 1200 0\nsimulate 0.3\nstate\nsimulate 0.2\nstate\n",
                                        UnpacedModuleOptions());
    ASSERT_EQ(run.status, hostscript::kExitOk) << run.err;
    const std::vector<std::string> states = LinesStartingWith(run.out, "state: ball ");
    ASSERT_EQ(states.size(), 2u) << run.out;
    double y[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        std::istringstream in(states[i].substr(std::string("state: ball ").size()));
        double x = 0.0;
        in >> x >> y[i];
    }
    EXPECT_GT(y[0], kScoreLineUu) << run.out;
    EXPECT_GT(y[1], y[0]) << "the ball went on, deeper into the goal\n" << run.out;
    EXPECT_LT(y[1], world::kArenaHalfLengthUu + world::kGoalDepthUu) << run.out;
}

} // namespace
