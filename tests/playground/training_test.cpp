// The drill trainer in the playground's logic with the built module, no window: attempts
// placed as the Training window places them, played from script lines, each ending as
// it should and told in the log and the history.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playground/history.h"
#include "playground/touches.h"
#include "playground/training.h"
#include "playground/transcript.h"
#include "tests/host_program/script_run.h"
#include "tests/test_files.h"

namespace {

using ::testing::HasSubstr;

class TrainingInWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = std::make_unique<hostscript::ScriptRun>(scriptOut, UnpacedModuleOptions());
        observer = std::make_unique<playground::PlayObserver>(*run, watch, trail, transcript);
        run->SetObserver(observer.get());
        observer->Train(&training);
        std::string error;
        ASSERT_TRUE(run->Load(error)) << error;
        training.KeepHistory(history.string(), "2026-12-14 10:00:00");
    }

    // The attempt's set-up placed as the window places it.
    void Place(const playground::Situation& setUp)
    {
        playground::PlaceSituation(*run, setUp);
        training.Placed(run->Host().PhysicalWorld().StepCount());
    }

    void Lines(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) {
            std::string error;
            ASSERT_EQ(run->RunLine(line, 1, error), hostscript::kExitOk) << line << ": " << error;
        }
    }

    std::string Log() const { return log.str(); }

    ScratchFolder scratch;
    const std::filesystem::path history = scratch / "slamforge" / playground::kHistoryFileName;
    std::ostringstream scriptOut, log;
    playground::TouchWatch watch;
    std::vector<Vector> trail;
    playground::Transcript transcript{&log};
    playground::Training training;
    std::unique_ptr<hostscript::ScriptRun> run;
    std::unique_ptr<playground::PlayObserver> observer;
};

// Three attempts of three kinds: a car coming down onto the ball (the plugin's pinch,
// shot along the car's heading into the orange goal), a drive into the ball along the
// floor (a touch the plugin leaves), and hands off (no touch).
TEST_F(TrainingInWorld, AttemptsEndAsTheyShouldAndAreKept)
{
    Place(training.Start(*playground::FindDrill("Resting ball"), 11));
    // The ball on the centre spot, the car just behind and above it, coming down.
    Lines({"ball 0 0 93.15 0 0 0", "car 0 -120 180 0 600 -400", "simulate 3"});
    ASSERT_EQ(training.Results().size(), 1u);
    const playground::AttemptResult pinch = training.Results()[0];
    EXPECT_TRUE(pinch.touched && pinch.pinched && pinch.goal);
    EXPECT_NEAR(pinch.shotKph, 200.0, 1.0);  // the plugin's default shot
    EXPECT_LT(pinch.offDegrees, 2.0);
    // 5120 UU at about 5550 UU/s, less what the ball and the goal's depth take.
    EXPECT_GT(pinch.goalSeconds, 0.85);
    EXPECT_LT(pinch.goalSeconds, 1.2);
    EXPECT_FALSE(training.InAttempt());

    Place(training.Next());
    EXPECT_EQ(training.Seed(), 12u);
    const Vector ball = run->Host().Location(run->Host().Ball());
    // The car 400 UU beside the ball, driving into it across the field, towards no goal.
    std::ostringstream car;
    car << "car " << ball.X - 400.0f << ' ' << ball.Y << " 17.01 800 0 0 rotation 0 0 0 hold throttle=1";
    Lines({car.str(), "simulate 3.2"});
    EXPECT_TRUE(training.InAttempt()) << "3 s after the touch have not passed";
    Lines({"simulate 0.3"});
    ASSERT_EQ(training.Results().size(), 2u);
    const playground::AttemptResult touch = training.Results()[1];
    EXPECT_TRUE(touch.touched);
    EXPECT_FALSE(touch.pinched);
    EXPECT_EQ(touch.shotKph, 0.0);

    Place(training.Next());
    Lines({"simulate 9.9"});
    EXPECT_TRUE(training.InAttempt()) << "10 s without a touch have not passed";
    Lines({"simulate 0.2"});
    ASSERT_EQ(training.Results().size(), 3u);
    EXPECT_FALSE(training.Results()[2].touched);

    EXPECT_THAT(Log(), HasSubstr("attempt: 1 Resting ball 11 touched=1 pinched=1 kph=2"));
    EXPECT_THAT(Log(), HasSubstr(" goal=1\n"));
    EXPECT_THAT(Log(), HasSubstr("attempt: 2 Resting ball 12 touched=1 pinched=0 kph=0.0 off=0.0 goal=0\n"));
    EXPECT_THAT(Log(), HasSubstr("attempt: 3 Resting ball 13 touched=0 pinched=0 kph=0.0 off=0.0 goal=0\n"));
    // The history: the header and the three rows, each as the line says.
    std::vector<std::string> rows;
    std::istringstream text(ReadFile(history));
    for (std::string row; std::getline(text, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], playground::kHistoryHeader);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i + 1], playground::HistoryRow("2026-12-14 10:00:00", training.Results()[i]));
}

// A history that cannot be written: said once in the console, every attempt still kept.
TEST_F(TrainingInWorld, AHistoryThatCannotBeWrittenLosesNothingElse)
{
    std::filesystem::create_directories(history);  // a folder where the file should be
    Place(training.Start(*playground::FindDrill("Kickoff"), 3));
    Lines({"simulate 10.1"});
    Place(training.Next());
    Lines({"simulate 10.1"});
    ASSERT_EQ(training.Results().size(), 2u);
    EXPECT_TRUE(training.HistoryFailed());
    int said = 0;
    for (const std::string& line : run->Host().ConsoleLines())
        if (line.rfind("history: cannot write " + history.string() + ": ", 0) == 0) ++said;
    EXPECT_EQ(said, 1);
    EXPECT_THAT(Log(), HasSubstr("attempt: 2 Kickoff 4 touched=0"));
}

} // namespace
