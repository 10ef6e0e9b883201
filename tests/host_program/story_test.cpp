// The story of a run (--story): the console lines, each touch with what became of it,
// the banner from its first frame to its last, and a replay's lead-in left untold.
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/host_program/script_run.h"
#include "script/run.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs `in` on the built module with a story; true when every line ran.
::testing::AssertionResult RunTellingTheStory(std::istream& in, std::ostream& out, std::ostream& story, hostscript::Pace pace)
{
    std::ostringstream err;
    hostscript::RunOptions options;
    options.modulePath = SLAMFORGE_MODULE_PATH;
    options.story = &story;
    options.pace = pace;
    if (hostscript::RunScript(in, out, err, options) == hostscript::kExitOk) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << err.str();
}

// The story of a run: its console lines, each touch with what became of it and the
// ball's speed before and after, and the banner from its first frame to its last.
TEST(ScriptStory, TellsTouchesAndTheBanner)
{
    std::istringstream in("ball 0 0 93 0 250 0\n"
                          "car 0 -600 18 0 1500 0\n"  // on the ground: no pinch
                          "hit\n"
                          "car 0 -120 180 0 600 -400\n"
                          "hit\n"
                          "frame\nframe\nwait 2.1\nframe\npage\n");
    std::ostringstream out, story;
    ASSERT_TRUE(RunTellingTheStory(in, out, story, hostscript::Pace::WhileTheBannerMayShow));
    const std::string told = story.str();
    EXPECT_THAT(told, StartsWith("console: Slamforge loaded. F2 -> Plugins -> Slamforge for settings.\n"
                                 "touch 1 (hit) by the blue car: left alone, ball 9 km/h before, 9 km/h after\n"
                                 "touch 2 (hit) by the blue car: boosted, ball 9 km/h before, 200 km/h after\n"
                                 "banner: showed for "));
    EXPECT_THAT(told, ::testing::EndsWith(" s, frames 1 to 2\npage 1: the settings page\n"));
    const double shown = std::stod(told.substr(told.find("showed for ") + 11));
    EXPECT_GE(shown, 2.0) << told;
    // The full output is as without a story.
    EXPECT_THAT(out.str(), HasSubstr("\nball: 0 250 0\nball: 0 5554.41406 112.630959\n"));
    EXPECT_THAT(out.str(), ::testing::EndsWith("frame: 3\npage: 1\n"));
}

// A replay's lead-in: its lines run (a touch left alone, a boost, the world stepped, the
// frames drawn for the plugin) but write nothing, tell the story nothing and count no
// frame; from the cut on, all is shown, the banner of the boost before it among it.
TEST(ScriptStory, ALeadInIsPlayedUnshownAndTheShownPartStartsAtTheCut)
{
    std::istringstream in("lead-in\n"
                          "console sf_help\n"
                          "ball 0 0 93 0 250 0\n"
                          "car 0 -600 18 0 1500 0\n"
                          "hit\n"
                          "state\nframe\npage\n"
                          "ball 0 0 93 0 0 0\n"
                          "car 0 -120 180 0 600 -400\n"
                          "hit\n"
                          "simulate 0.5\n"
                          "cut\n"
                          "simulate 0.1\n"
                          "frame\n");
    std::ostringstream out, story;
    ASSERT_TRUE(RunTellingTheStory(in, out, story, hostscript::Pace::WhileTheBannerMayShow));
    const std::string shown = out.str();
    // The module's load, before any line, then the shown part's four frames alone.
    EXPECT_THAT(shown, StartsWith(kLoadedLine));
    EXPECT_EQ(LinesStartingWith(shown, "console: ").size(), 1u) << shown;  // sf_help's lines unshown
    EXPECT_THAT(LinesStartingWith(shown, "frame: "), ElementsAre("frame: 1", "frame: 2", "frame: 3", "frame: 4"));
    for (const char* unshown : {"ball: ", "state: ", "page: "})
        EXPECT_TRUE(LinesStartingWith(shown, unshown).empty()) << unshown << " in " << shown;
    // The boost 0.5 s before the cut still shows its banner after it.
    EXPECT_THAT(shown.substr(0, shown.find("frame: 1")), HasSubstr("Ball SF Activated! (200 KPH)")) << shown;
    const std::string told = story.str();
    EXPECT_EQ(told.find("touch "), std::string::npos) << told;
    EXPECT_EQ(told.find("page "), std::string::npos) << told;
    EXPECT_THAT(told, HasSubstr("banner: still showing at the end, frames 1 to 4\n")) << told;
}

// A touch the plugin leaves alone in the played-out world is the engine's: the story
// tells what the touch made of the ball, and only there (a `hit` moves nothing).
TEST(ScriptStory, TellsWhatTheEngineMadeOfATouchLeftAlone)
{
    std::istringstream in("console sf_toggle\n"
                          "ball 0 0 92.75 0 0 0\n"
                          "car 0 -600 18 0 0 0 rotation 0 16384 0 hold throttle=1\n"
                          "simulate 1 1\n");
    std::ostringstream out, story;
    ASSERT_TRUE(RunTellingTheStory(in, out, story, hostscript::Pace::None));
    const std::string told = story.str();
    const std::size_t at = told.find("touch 1 at ");
    ASSERT_NE(at, std::string::npos) << told;
    const std::string line = told.substr(at, told.find('\n', at) - at);
    EXPECT_THAT(line, HasSubstr("by the blue car: left alone, ball 0 km/h before, 0 km/h after; the touch sent it on at "));
    const double kph = std::stod(line.substr(line.rfind(" at ") + 4));
    EXPECT_GT(kph, 10.0) << line;
}

} // namespace
