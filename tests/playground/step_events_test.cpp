// What a step or a `hit` raised travels one way: the observer hears each in one call, and
// the transcript's `ball:` lines, the story's touches and the playground's `touch:` lines
// read the same touches in the same order; goals reach the playground's listener and its
// log, each goal written once.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/units.h"
#include "playground/touches.h"
#include "playground/transcript.h"
#include "script/grammar.h"
#include "script/run.h"
#include "tests/host_program/script_run.h"

namespace {

// Every call the run made, kept beside the playground's observer, which hears them too.
class KeepingObserver : public hostscript::StepObserver {
public:
    explicit KeepingObserver(playground::PlayObserver& play) : play_(play) {}
    void BeforeStep(const standin::Host& host) override { play_.BeforeStep(host); }
    void AfterEvents(const standin::Host& host, const standin::StepEvents& events) override
    {
        play_.AfterEvents(host, events);
        (events.hit ? hits : steps)++;
        if (events.hit) hitTouches.push_back(events.touches.size());
        for (const standin::BallTouch& touch : events.touches) touches.push_back(touch);
    }
    int steps = 0, hits = 0;
    std::vector<std::size_t> hitTouches;  // each hit's touches
    std::vector<standin::BallTouch> touches;

private:
    playground::PlayObserver& play_;
};

// A run on the built module as the playground makes it, with a story.
class EventPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostscript::RunOptions options = UnpacedModuleOptions();
        options.story = &story;
        run = std::make_unique<hostscript::ScriptRun>(out, options);
        play = std::make_unique<playground::PlayObserver>(*run, watch, trail, transcript);
        keeping = std::make_unique<KeepingObserver>(*play);
        run->SetObserver(keeping.get());
        std::string error;
        ASSERT_TRUE(run->Load(error)) << error;
    }
    void TearDown() override
    {
        std::string error;
        EXPECT_TRUE(run->Unload(error)) << error;
    }
    void Lines(const std::vector<std::string>& lines)
    {
        long long number = 0;
        for (const std::string& line : lines) {
            std::string error;
            ASSERT_EQ(run->RunLine(line, ++number, error), hostscript::kExitOk) << line << ": " << error;
        }
    }

    std::ostringstream out, story, log;
    playground::TouchWatch watch;
    std::vector<Vector> trail;
    playground::Transcript transcript{&log};
    std::unique_ptr<hostscript::ScriptRun> run;
    std::unique_ptr<playground::PlayObserver> play;
    std::unique_ptr<KeepingObserver> keeping;
};

std::string Numbers(const Vector& v)
{
    return hostscript::FormatG9(v.X) + ' ' + hostscript::FormatG9(v.Y) + ' ' + hostscript::FormatG9(v.Z);
}

// A step's touch (the car driven into the ball), a `hit` that boosts, and a `hit` with
// no ball: one call each, and every reader reads the same touches.
TEST_F(EventPath, AHitAndAStepsTouchAreReadTheSameByEveryReader)
{
    Lines({"ball 0 0 93.15 0 0 0", "car 0 -600 17.01 0 0 0 rotation 0 16384 0 hold throttle=1", "simulate 1",
           "hold car", "ball 0 0 93 0 0 0", "car 0 -120 180 0 600 -400", "hit", "ball off", "hit"});
    EXPECT_EQ(keeping->steps, world::kStepsPerSecond);
    EXPECT_EQ(keeping->hits, 2);
    ASSERT_EQ(keeping->hitTouches, (std::vector<std::size_t>{1, 0})) << "a hit is a list of one touch, none without a ball";
    const std::vector<standin::BallTouch>& touches = keeping->touches;
    ASSERT_GE(touches.size(), 2u) << "the car drove into the ball";
    EXPECT_FALSE(touches.front().changed) << "driven along the ground: no pinch";
    EXPECT_TRUE(touches.back().changed) << "the hit from above boosts";

    const std::vector<std::string> ballLines = LinesStartingWith(out.str(), "ball: ");
    const std::vector<std::string> touchLines = LinesStartingWith(log.str(), "touch: ");
    const std::vector<std::string> toldLines = LinesStartingWith(story.str(), "touch ");
    ASSERT_EQ(ballLines.size(), touches.size()) << out.str();
    ASSERT_EQ(touchLines.size(), touches.size()) << log.str();
    ASSERT_EQ(toldLines.size(), touches.size()) << story.str();
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const standin::BallTouch& touch = touches[i];
        const bool hit = i + 1 == touches.size();
        EXPECT_EQ(ballLines[i], "ball: " + Numbers(touch.ballAfter));
        EXPECT_EQ(touchLines[i], std::string("touch: ") + (touch.changed ? "changed " : "kept ") + Numbers(touch.ballAfter));
        EXPECT_EQ(toldLines[i].find(hit ? " (hit) by " : " s by ") != std::string::npos, true) << toldLines[i];
        EXPECT_EQ(toldLines[i].find(touch.changed ? ": boosted," : ": left alone,") != std::string::npos, true)
            << toldLines[i];
    }
    EXPECT_TRUE(watch.touched);
    EXPECT_TRUE(watch.lastChanged);
}

// Goals reach the watch from free play and from a script alike, with the run's seconds;
// the log writes free play's, a script's `simulate` its own, so each is written once.
TEST_F(EventPath, GoalsReachTheWatchAndAreWrittenOnce)
{
    Lines({"ball 0 5000 300 0 1200 0", "simulate 0.5"});
    ASSERT_EQ(watch.goals, 1);
    EXPECT_EQ(watch.lastGoal, world::Goal::Orange);
    EXPECT_EQ(LinesStartingWith(out.str(), "goal: ").size(), 1u) << out.str();
    EXPECT_TRUE(LinesStartingWith(log.str(), "goal: ").empty()) << log.str();

    Lines({"ball 0 -5000 300 0 -1200 0"});
    for (int i = 0; i < world::kStepsPerSecond / 2; ++i) run->Step();
    ASSERT_EQ(watch.goals, 2);
    EXPECT_EQ(watch.lastGoal, world::Goal::Blue);
    EXPECT_GT(watch.lastGoalSeconds, 0.5) << "free play's seconds go on from the script's";
    EXPECT_LT(watch.lastGoalSeconds, 1.0);
    EXPECT_GT(watch.lastGoalKph, 1000.0 / host::kUpsPerKph);
    const std::vector<std::string> logged = LinesStartingWith(log.str(), "goal: ");
    ASSERT_EQ(logged.size(), 1u) << log.str();
    EXPECT_EQ(logged[0], "goal: blue " + hostscript::FormatFixed(watch.lastGoalSeconds, 2) + ' ' +
                             hostscript::FormatFixed(watch.lastGoalKph, 0));
    EXPECT_EQ(LinesStartingWith(out.str(), "goal: ").size(), 1u) << "free play writes no script line";
}

} // namespace
