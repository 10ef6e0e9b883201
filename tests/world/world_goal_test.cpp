// Goals: the rule on positions worked by hand, and the world raising each goal once, in
// the step the whole ball has crossed the line, with the speed it crossed at.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/world/world_scene.h"
#include "world/arena.h"

namespace {

using namespace world;
using world_test::At;
using world_test::kDt;

// The line the ball's centre must pass: the back wall's line plus the radius.
constexpr float kScoreLine = 5120.0f + 91.25f;

TEST(GoalRule, TheWholeBallPastTheLineInsideTheMouth)
{
    struct Case {
        const char* what;
        Vector center;
        bool scored;
        Goal goal;
    };
    const Case cases[] = {
        {"orange, along the floor", {0.0f, 5212.0f, 93.15f}, true, Goal::Orange},
        {"blue, in the air", {-400.0f, -5600.0f, 500.0f}, true, Goal::Blue},
        {"exactly on the line: not yet whole", {0.0f, kScoreLine, 93.15f}, false, Goal::Blue},
        {"just short of the line", {0.0f, 5211.0f, 93.15f}, false, Goal::Blue},
        {"crossing the line, part of it still out", {0.0f, 5150.0f, 93.15f}, false, Goal::Blue},
        {"inside the post", {892.7f, 5300.0f, 93.15f}, true, Goal::Orange},
        {"wide of the post", {892.76f, 5300.0f, 93.15f}, false, Goal::Blue},
        {"under the crossbar", {0.0f, -5300.0f, 642.7f}, true, Goal::Blue},
        {"over the crossbar", {0.0f, -5300.0f, 642.8f}, false, Goal::Blue},
        {"in the field", {0.0f, 0.0f, 93.15f}, false, Goal::Blue},
    };
    for (const Case& c : cases) {
        Goal goal = Goal::Blue;
        EXPECT_EQ(BallInGoal(c.center, &goal), c.scored) << c.what;
        if (c.scored) {
            EXPECT_EQ(goal, c.goal) << c.what;
        }
    }
    EXPECT_STREQ(GoalName(Goal::Orange), "orange");
    EXPECT_STREQ(GoalName(Goal::Blue), "blue");
}

struct GoalLog {
    std::vector<GoalScored> goals;
    float minY = 1e9f, maxY = -1e9f;  // where the ball went after the first goal
};
GoalLog StepFor(World& w, int steps)
{
    GoalLog log;
    for (int i = 0; i < steps; ++i) {
        w.Step();
        for (const GoalScored& g : w.StepGoals()) log.goals.push_back(g);
        if (!log.goals.empty()) {
            log.minY = std::fmin(log.minY, w.Ball().location.Y);
            log.maxY = std::fmax(log.maxY, w.Ball().location.Y);
        }
    }
    return log;
}

// Thrown level into the orange goal: by hand, each step gravity, then drag (0.97 a second),
// then the move; the goal comes in the first step that ends past the line.
TEST(WorldGoals, ScoredInTheStepTheBallCrossesWithItsSpeed)
{
    World w;
    w.PlaceBall(At({0.0f, 5000.0f, 300.0f}, {0.0f, 1200.0f, 0.0f}));
    const double keep = std::pow(0.97, kDt);
    double vy = 1200.0, vz = 0.0, y = 5000.0;
    int steps = 0;
    while (y <= kScoreLine) {
        vz = (vz - 650.0 * kDt) * keep;
        vy *= keep;
        y += vy * kDt;
        ++steps;
    }
    ASSERT_EQ(steps, 22);  // 21 steps end at 5209.8, 22 at 5219.7
    const GoalLog log = StepFor(w, steps);
    ASSERT_EQ(log.goals.size(), 1u);
    EXPECT_EQ(log.goals[0].goal, Goal::Orange);
    EXPECT_EQ(log.goals[0].step, steps - 1);  // the steps taken before the one it was scored in
    EXPECT_NEAR(log.goals[0].ballSpeedUps, std::hypot(vy, vz), 0.5);
}

// Once per entry: a fast ball goes in, bounces off the back of the goal and comes out
// again, and the goal was one.
TEST(WorldGoals, ABallThatBouncesBackOutScoresOnce)
{
    World w;
    w.PlaceBall(At({0.0f, -4000.0f, kBallRestHeightUu}, {0.0f, -3000.0f, 0.0f}));
    const GoalLog log = StepFor(w, 3 * kStepsPerSecond);
    ASSERT_EQ(log.goals.size(), 1u);
    EXPECT_EQ(log.goals[0].goal, Goal::Blue);
    EXPECT_LT(log.minY, -kScoreLine - 500.0f) << "it reached the back of the goal";
    EXPECT_GT(log.maxY, -kScoreLine) << "and came back out over the line";
    EXPECT_GT(log.goals[0].ballSpeedUps, 2500.0f);
}

// Shots that meet the back wall: wide of the post, over the crossbar; and a ball that
// comes to rest just short of the line. None scores.
TEST(WorldGoals, NoneWideOverOrShort)
{
    struct Case {
        const char* what;
        BodyState ball;
    };
    const Case cases[] = {
        {"wide of the post", At({1100.0f, 4500.0f, kBallRestHeightUu}, {0.0f, 2500.0f, 0.0f})},
        {"over the crossbar", At({0.0f, 4500.0f, 900.0f}, {0.0f, 2500.0f, 300.0f})},
        {"resting just short of the line", At({0.0f, 5211.0f, kBallRestHeightUu})},
    };
    for (const Case& c : cases) {
        World w;
        ASSERT_EQ(w.PlaceBall(c.ball), Placement::Ok) << c.what;
        EXPECT_TRUE(StepFor(w, 3 * kStepsPerSecond).goals.empty()) << c.what;
    }
}

// A ball placed in a goal has not crossed the line: it scores when it has left the goal
// and come back. A copy of the world knows where the ball was.
TEST(WorldGoals, APlacedBallScoresOnlyByComingIn)
{
    World w;
    w.PlaceBall(At({0.0f, 5400.0f, kBallRestHeightUu}, {0.0f, -50.0f, 0.0f}));
    w.Step();
    EXPECT_TRUE(w.StepGoals().empty());
    const std::unique_ptr<World> copy = w.Copy();
    copy->Step();
    EXPECT_TRUE(copy->StepGoals().empty());

    w.PlaceBall(At({0.0f, 5100.0f, kBallRestHeightUu}, {0.0f, 800.0f, 0.0f}));
    EXPECT_EQ(StepFor(w, kStepsPerSecond).goals.size(), 1u);
}

} // namespace
