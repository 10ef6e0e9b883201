// The drills' set-ups, the attempts' rule, what a run of them comes to, and the history
// file: each on its own, against figures worked by hand.
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "playground/attempts.h"
#include "playground/drills.h"
#include "playground/history.h"
#include "tests/test_files.h"
#include "world/arena.h"
#include "world/rotation.h"
#include "world/vector_math.h"

namespace {

using namespace playground;

// Each drill's set-up is drawn for every seed from 0 to 1999, so a rare bad draw has many chances
// to show.
constexpr int kSeeds = 2000;

double Degrees(double radians) { return radians * 180.0 / 3.14159265358979323846; }

// How far the car's heading is from pointing at `target` (degrees, 0..180).
double HeadingOff(const world::BodyState& car, Vector target)
{
    // The heading is the yaw turned to radians, compared with the floor direction from the car to
    // the target.
    const double heading = world::RadiansOf(car.rotation.Yaw);
    const double toward = std::atan2(target.Y - car.location.Y, target.X - car.location.X);
    // std::remainder by a full turn brings the difference into -pi to pi, so the absolute value is
    // 0 to 180 degrees: a heading of 350 degrees against a target at 10 gives 340, brought to -20,
    // read as 20.
    return std::fabs(Degrees(std::remainder(heading - toward, 2.0 * 3.14159265358979323846)));
}

// Only X and Y count, so a height difference between car and ball does not change the distance.
double FloorDistance(Vector a, Vector b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Every drill's set-ups for many seeds: where its name says, each body placeable, the car
// still on its wheels, the orange goal attacked.
TEST(Drills, EachSetUpIsWhatItsNameSaysForManySeeds)
{
    // The order of names is fixed here, and the branches below cover exactly these four; a new
    // drill lands in ADD_FAILURE until it gets its own checks.
    ASSERT_EQ(DrillNames(), "Resting ball, Rolling ball, Wall, Kickoff");
    for (const Drill& drill : Drills()) {
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            const DrillSetUp s = DrawSetUp(drill, seed);
            const std::string what = std::string(drill.name) + " seed " + std::to_string(seed);
            // ASSERT rather than EXPECT, so the first body that cannot be placed stops the test
            // instead of repeating the failure for thousands of seeds.
            ASSERT_EQ(world::CheckBallPlacement(s.ball), world::Placement::Ok) << what;
            ASSERT_EQ(world::CheckCarPlacement(s.car), world::Placement::Ok) << what;
            EXPECT_EQ(s.attacks, world::Goal::Orange) << what;
            EXPECT_EQ(s.car.location.Z, world::kCarRestHeightUu) << what;
            EXPECT_EQ(world::Length(s.car.velocity), 0.0f) << what;
            EXPECT_EQ(s.ball.location.Z, world::kBallRestHeightUu) << what;
            const Vector ball = s.ball.location;
            const std::string name = drill.name;
            if (name == "Resting ball") {
                EXPECT_EQ(world::Length(s.ball.velocity), 0.0f) << what;
                EXPECT_LE(std::fabs(ball.X), 2500.0f) << what;
                EXPECT_TRUE(ball.Y >= 1000.0f && ball.Y <= 3800.0f) << what;
                const double d = FloorDistance(s.car.location, ball);
                // The bounds are widened by 0.01 so float rounding at the exact limits of 1200 and
                // 2200 still passes.
                EXPECT_TRUE(d >= 1199.99 && d <= 2200.01) << what << ": " << d;
                // Behind it on the line to the goal: the ball lies between the car and the goal.
                const double viaBall = d + FloorDistance(ball, GoalCentre(world::Goal::Orange));
                // The car-to-goal distance equals car-to-ball plus ball-to-goal only when the ball
                // sits on the straight segment between them; any sideways offset makes the direct
                // path shorter than the path through the ball.
                EXPECT_NEAR(FloorDistance(s.car.location, GoalCentre(world::Goal::Orange)), viaBall, 0.05) << what;
                EXPECT_LE(HeadingOff(s.car, ball), 10.01) << what;
            } else if (name == "Rolling ball") {
                const float speed = world::Length(s.ball.velocity);
                EXPECT_TRUE(speed >= 300.0f && speed <= 900.0f) << what;
                // A zero Y velocity means the ball rolls straight across the half, parallel to the
                // goal line.
                EXPECT_EQ(s.ball.velocity.Y, 0.0f) << what << ": across the half";
                // X and its velocity having opposite signs means the ball is moving back towards X
                // = 0, from whichever side it started.
                EXPECT_LT(ball.X * s.ball.velocity.X, 0.0f) << what << ": from a side towards the middle";
                EXPECT_TRUE(ball.Y >= 1500.0f && ball.Y <= 3500.0f) << what;
                // Facing a point on the ball's path 1.5 s on.
                const Vector meet{ball.X + s.ball.velocity.X * 1.5f, ball.Y, ball.Z};
                EXPECT_LE(HeadingOff(s.car, meet), 0.01) << what;
                const double d = FloorDistance(s.car.location, meet);
                EXPECT_TRUE(d >= 1099.9 && d <= 1500.1) << what;
            } else if (name == "Wall") {
                EXPECT_EQ(world::Length(s.ball.velocity), 0.0f) << what;
                // The ball sits against a side wall, off it by the ball's rest height, on either
                // side since only the absolute X is checked.
                EXPECT_FLOAT_EQ(std::fabs(ball.X), world::kArenaHalfWidthUu - world::kBallRestHeightUu) << what;
                EXPECT_TRUE(ball.Y >= 1000.0f && ball.Y <= 3500.0f) << what;
                const double d = FloorDistance(s.car.location, ball);
                EXPECT_TRUE(d >= 799.9 && d <= 1600.1) << what;
                EXPECT_LE(HeadingOff(s.car, ball), 0.01) << what;
            } else if (name == "Kickoff") {
                EXPECT_EQ(ball.X, 0.0f) << what;
                EXPECT_EQ(ball.Y, 0.0f) << what;
                const Vector c = s.car.location;
                // Five spots are accepted: two at Y -2560, two at Y -3840 (one each side of X =
                // 0), and one centred at Y -4608.
                const bool spot = (std::fabs(c.X) == 2048.0f && c.Y == -2560.0f) ||
                                  (std::fabs(c.X) == 256.0f && c.Y == -3840.0f) || (c.X == 0.0f && c.Y == -4608.0f);
                EXPECT_TRUE(spot) << what << ": " << c.X << ", " << c.Y;
                EXPECT_LE(HeadingOff(s.car, ball), 0.01) << what;
            } else {
                ADD_FAILURE() << "a drill without a check: " << name;
            }
        }
    }
}

// The same seed, the same set-up to the bit; the seeds cover the drill's range.
TEST(Drills, TheSameSeedGivesTheSameSeries)
{
    for (const Drill& drill : Drills()) {
        std::vector<std::string> first, again;
        for (std::uint32_t seed = 40; seed < 60; ++seed) {
            for (const std::string& line : SetUpLines(DrawSetUp(drill, seed))) first.push_back(line);
            // Drawing twice from the same seed and comparing the script lines checks that a draw
            // depends on the seed alone.
            for (const std::string& line : SetUpLines(DrawSetUp(drill, seed))) again.push_back(line);
        }
        EXPECT_EQ(first, again) << drill.name;
    }
    // Kickoff: every spot comes up.
    int spots[5] = {};
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const Vector c = DrawSetUp(*FindDrill("Kickoff"), seed).car.location;
        // The index maps the five spots: Y -2560 gives 0 or 1 by side, Y -3840 gives 2 or 3, and
        // any other Y, which the first test limits to the back spot, gives 4.
        spots[c.Y == -2560.0f ? (c.X < 0.0f ? 0 : 1) : c.Y == -3840.0f ? (c.X < 0.0f ? 2 : 3) : 4]++;
    }
    // Each of the five spots must come up more than 10 times in 200 seeds.
    for (int count : spots) EXPECT_GT(count, 10);
    // The lines are the script's: a resting ball's and a still car's.
    const DrillSetUp s = DrawSetUp(*FindDrill("Kickoff"), 3);
    const std::vector<std::string> lines = SetUpLines(s);
    ASSERT_EQ(lines.size(), 2u);
    // The kickoff ball line has the ball at the centre, at 93.15 high, with three zero velocity
    // figures.
    EXPECT_EQ(lines[0], "ball 0 0 93.15 0 0 0");
    EXPECT_EQ(lines[1].rfind("car ", 0), 0u);
    // An unknown drill name gives a null pointer rather than a default drill.
    EXPECT_EQ(FindDrill("Nothing"), nullptr);
}

TEST(DegreesOffGoal, TheShotsHorizontalTurnFromTheGoalsCentre)
{
    const struct {
        Vector from, direction;
        world::Goal goal;
        double degrees;
    } cases[] = {
        {{0.0f, 0.0f, 93.0f}, {0.0f, 5000.0f, 300.0f}, world::Goal::Orange, 0.0},
        {{0.0f, 0.0f, 93.0f}, {5000.0f, 5000.0f, 0.0f}, world::Goal::Orange, 45.0},
        {{0.0f, 0.0f, 93.0f}, {-1.0f, 0.0f, 0.0f}, world::Goal::Orange, 90.0},
        {{0.0f, 0.0f, 93.0f}, {0.0f, 1.0f, 0.0f}, world::Goal::Blue, 180.0},
        // From (5120, 0) the goal's centre lies 45 degrees off the Y axis.
        {{5120.0f, 0.0f, 93.0f}, {0.0f, 1.0f, 0.0f}, world::Goal::Orange, 45.0},
        {{0.0f, 0.0f, 93.0f}, {0.0f, 0.0f, 5.0f}, world::Goal::Orange, 0.0},  // straight up: no direction
    };
    // Only the horizontal part of the shot's direction counts, so a direction straight up has no
    // turn and reads as 0.
    for (const auto& c : cases) EXPECT_NEAR(DegreesOffGoal(c.from, c.direction, c.goal), c.degrees, 1e-9);
}

standin::BallTouch Touch(std::int64_t step, bool changed, Vector after)
{
    standin::BallTouch touch;
    touch.step = step;
    // In the cases below, a touch with `changed` set carries the fast shot as the ball's velocity
    // afterwards and counts as a pinch.
    touch.changed = changed;
    touch.ballAfter = after;
    return touch;
}

// The attempt's rule, step by step from a start at step 100: a goal ends it (into the
// attacked goal: a goal), 3 s after the first touch, or 10 s without one.
TEST(Attempts, EndOnAGoalAfterATouchOrAfterTenSeconds)
{
    const Drill& drill = *FindDrill("Resting ball");
    // 5555.56 UU/s is 55.56 m/s at 100 UU a metre, which is 200 km/h.
    const Vector shot{0.0f, 2777.7778f * 2.0f, 0.0f};  // 200 km/h at the goal
    struct Event {
        std::int64_t stepBefore;
        bool touch, changed, goal;
        world::Goal which;
    };
    const struct {
        const char* what;
        std::vector<Event> events;
        // 1200 steps are the 10 s with no touch, so a second is 120 steps; 360 steps are the 3 s
        // after the touch.
        std::int64_t endsAfter;  // the world's steps after the step it ends with
        AttemptResult result;
    } cases[] = {
        {"nothing: 10 s", {}, 100 + 1200, {}},
        {"a touch that is no pinch: 3 s after it", {{160, true, false, false, world::Goal::Orange}}, 161 + 360, {}},
        {"a pinch that scores",
         {{160, true, true, false, world::Goal::Orange}, {279, false, false, true, world::Goal::Orange}},
         280,
         {}},
        {"a pinch into the own goal", {{160, true, true, false, world::Goal::Orange}, {200, false, false, true, world::Goal::Blue}}, 201, {}},
    };
    // These rows are indexed by `i` in the same order as the cases above.
    const bool touched[] = {false, true, true, true}, pinched[] = {false, false, true, true}, goal[] = {false, false, true, false};
    int i = 0;
    for (const auto& c : cases) {
        Attempt attempt;
        // The attempt is number 4, seed 77, attacking the orange goal and starting at world step
        // 100.
        attempt.Start(4, drill, 77, world::Goal::Orange, 100);
        std::int64_t ended = -1;
        // The 3000-step cap lies well past the longest case at 1300, so a rule that never ends
        // fails as a wrong `ended` value rather than as a hang.
        for (std::int64_t step = 100; step < 3000 && ended < 0; ++step) {
            std::vector<standin::BallTouch> touches;
            std::vector<world::GoalScored> goals;
            for (const Event& e : c.events) {
                if (e.stepBefore != step) continue;
                if (e.touch) touches.push_back(Touch(step, e.changed, e.changed ? shot : Vector{0.0f, 10.0f, 0.0f}));
                if (e.goal) goals.push_back(world::GoalScored{e.which, step, 5000.0f});
            }
            // OnStep gets the ball's place, this step's touches and goals, and the step count
            // after it; it returns true on the step that ends the attempt.
            if (attempt.OnStep({0.0f, 2000.0f, 93.15f}, touches, goals, step + 1)) ended = step + 1;
        }
        EXPECT_EQ(ended, c.endsAfter) << c.what;
        const AttemptResult& r = attempt.Result();
        EXPECT_EQ(r.number, 4) << c.what;
        EXPECT_EQ(r.seed, 77u) << c.what;
        EXPECT_EQ(r.touched, touched[i]) << c.what;
        EXPECT_EQ(r.pinched, pinched[i]) << c.what;
        EXPECT_EQ(r.goal, goal[i]) << c.what;
        EXPECT_NEAR(r.shotKph, pinched[i] ? 200.0 : 0.0, 1e-3) << c.what;
        // A goal at step 279 ends the attempt at 280, 180 steps after the start at 100, which is
        // 1.5 s at 120 steps a second.
        EXPECT_NEAR(r.goalSeconds, goal[i] ? 180.0 / 120.0 : 0.0, 1e-12) << c.what;
        ++i;
    }
}

TEST(Attempts, TheLineAndTheSummary)
{
    AttemptResult r;
    r.number = 3, r.drill = "Resting ball", r.seed = 42, r.touched = true, r.pinched = true;
    r.shotKph = 198.04, r.offDegrees = 2.96, r.goal = true, r.goalSeconds = 1.25;
    // The line rounds to one decimal: 198.04 shows as 198.0 and 2.96 as 3.0.
    EXPECT_EQ(AttemptLine(r), "attempt: 3 Resting ball 42 touched=1 pinched=1 kph=198.0 off=3.0 goal=1");
    // The history row keeps the time, number, drill, seed, flags, speed, angle and goal flag, with
    // goal seconds to two decimals.
    EXPECT_EQ(HistoryRow("2026-12-14 09:00:00", r), "2026-12-14 09:00:00,3,Resting ball,42,1,1,198.0,3.0,1,1.25");

    EXPECT_EQ(Summarise({}).attempts, 0);
    // With no results every figure stays 0, with no division by a zero count.
    EXPECT_EQ(Summarise({}).medianKph, 0.0);
    std::vector<AttemptResult> results(5);
    const double kph[] = {0.0, 180.0, 0.0, 200.0, 150.0};
    const bool goals[] = {false, true, false, true, false};
    for (int k = 0; k < 5; ++k) {
        results[k].touched = k != 0;
        results[k].pinched = kph[k] > 0.0;
        results[k].shotKph = kph[k];
        results[k].goal = goals[k];
    }
    AttemptSummary s = Summarise(results);
    EXPECT_EQ(s.attempts, 5);
    EXPECT_EQ(s.touches, 4);
    EXPECT_EQ(s.pinches, 3);
    EXPECT_EQ(s.goals, 2);
    EXPECT_DOUBLE_EQ(s.pinchRate, 0.6);
    EXPECT_DOUBLE_EQ(s.goalRate, 0.4);
    // The rates are over all 5 attempts (3 pinches, 2 goals), but the median takes only the three
    // pinches' speeds.
    EXPECT_DOUBLE_EQ(s.medianKph, 180.0);  // of the pinches only: 150, 180, 200
    EXPECT_DOUBLE_EQ(s.bestKph, 200.0);
    results.pop_back();
    // With the 150 removed, the pinches are 180 and 200, so the median is their mean, 190.
    EXPECT_DOUBLE_EQ(Summarise(results).medianKph, 190.0);  // an even count: the middle two's mean
}

AttemptResult Result(int number, bool pinched, bool goal)
{
    AttemptResult r;
    // Here touched always equals pinched.
    r.number = number, r.drill = "Wall", r.seed = 9, r.touched = pinched, r.pinched = pinched, r.goal = goal;
    return r;
}

// Rows appended under one header; a folder where the file should be, or a disk that
// fills part-way through a row: said, and the rows before left whole.
TEST(History, RowsAppendedWholeOrNotAtAll)
{
    const ScratchFolder scratch;
    const std::string path = (scratch / "data" / kHistoryFileName).string();
    std::string error;
    ASSERT_TRUE(AppendHistoryRow(path, HistoryRow("s1", Result(1, true, true)), error)) << error;
    ASSERT_TRUE(AppendHistoryRow(path, HistoryRow("s1", Result(2, false, false)), error)) << error;
    const std::string two = ReadFile(path);
    // The header is written once, above the first row only.
    EXPECT_EQ(two, std::string(kHistoryHeader) + "\ns1,1,Wall,9,1,1,0.0,0.0,1,0.00\ns1,2,Wall,9,0,0,0.0,0.0,0,0.00\n");

    // The disk full 10 bytes into the next row: the part written is cut off again.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    // The file-size limit allows 10 bytes more than the two rows, so the next append fails
    // part-way through.
    small.rlim_cur = two.size() + 10;
    // SIGXFSZ is ignored so that passing the limit fails the write with EFBIG instead of ending
    // the process.
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = AppendHistoryRow(path, HistoryRow("s2", Result(1, true, false)), error);
    setrlimit(RLIMIT_FSIZE, &before);
    // The limit and the handler are put back before any expectation, so a failure below does not
    // leave them set for later tests.
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::strerror(EFBIG));
    // The file must be back to exactly the two rows, with the 10 bytes written cut off again.
    EXPECT_EQ(ReadFile(path), two);

    // A folder in the file's place.
    const std::string blocked = (scratch / "blocked.csv").string();
    std::filesystem::create_directories(blocked);
    EXPECT_FALSE(AppendHistoryRow(blocked, HistoryRow("s1", Result(1, true, true)), error));
    EXPECT_EQ(error, std::strerror(EISDIR));
    // A failed append leaves the folder standing where the file would go.
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

TEST(History, EachSessionsRatesReadBack)
{
    const std::string text = std::string(kHistoryHeader) + "\n" + HistoryRow("a", Result(1, true, true)) + "\n" +
                             HistoryRow("a", Result(2, true, false)) + "\n" + HistoryRow("b", Result(1, false, false)) +
                             "\nnot a row\n" + HistoryRow("a", Result(3, false, false)) + "\na,4,Wall,9,1,2,0,0,1,0\n";
    const std::vector<SessionRates> sessions = ReadSessionRates(text);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].session, "a");
    EXPECT_EQ(sessions[0].attempts, 3);
    EXPECT_DOUBLE_EQ(sessions[0].pinchRate, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(sessions[0].goalRate, 1.0 / 3.0);
    EXPECT_EQ(sessions[1].session, "b");
    EXPECT_EQ(sessions[1].attempts, 1);
    EXPECT_DOUBLE_EQ(sessions[1].pinchRate, 0.0);
    // An empty text yields no sessions, not one empty session.
    EXPECT_TRUE(ReadSessionRates("").empty());
}

} // namespace
