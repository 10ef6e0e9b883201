#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/host_program/script_run.h"
#include "tests/test_files.h"

// The Linux suite and the Windows stage both run this: the example runs on the real
// clock, so what it shows is checked here rather than line for line.
namespace {

using ::testing::HasSubstr;

// The played-out example as written. The orange car grazes the rolling ball first, on
// the ground: no pinch, so the plugin leaves the ball as it came, and the engine knocks
// it off its line. Then the blue car, driving along +X, jumps and dives onto it: the ball
// leaves at the target speed along the car's travel, and the frame drawn next shows the
// banner. How long the banner then stays up runs on the real clock and the machine's
// load, so the later frames are not compared here.
TEST(ScriptExample, ThePlayedOutPinch)
{
    const std::string script = ReadFile(EXAMPLES_DIR "/pinch.sfs");
    ASSERT_FALSE(script.empty()) << EXAMPLES_DIR "/pinch.sfs";
    const RunResult run = RunScriptText(script);
    ASSERT_EQ(run.status, hostscript::kExitOk) << run.err;

    const std::vector<std::string> balls = LinesStartingWith(run.out, "ball: ");
    ASSERT_EQ(balls.size(), 2u) << run.out;
    EXPECT_LT(Speed(balls[0]), 250.0f) << "the graze leaves the rolling ball as it came: " << balls[0];
    // After the graze the ball is off the line it rolled along (X = 0).
    const std::vector<std::string> states = LinesStartingWith(run.out, "state: ball ");
    ASSERT_EQ(states.size(), 1u) << run.out;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::istringstream(states[0].substr(std::string("state: ball ").size())) >> x;
    EXPECT_GT(x, 100.0f) << states[0];

    const float speed = Speed(balls[1]);
    EXPECT_NEAR(speed, 5555.5557f, 0.5f) << balls[1];
    std::istringstream(balls[1].substr(std::string("ball: ").size())) >> x >> y >> z;
    EXPECT_GT(x, 0.9f * speed) << "the shot runs along the blue car's travel (+X): " << balls[1];

    const std::string banner = "draw: text 1.39999998 1.39999998 Ball SF Activated! (200 KPH)\n";
    const std::size_t pinch = run.out.find(balls[1]);
    const std::string before = run.out.substr(0, pinch), after = run.out.substr(pinch);
    EXPECT_THAT(before, ::testing::Not(HasSubstr("Activated")));
    EXPECT_THAT(after.substr(0, after.find("frame: ")), HasSubstr(banner));

    // Five simulated seconds at 30 frames a second, then the settings page.
    EXPECT_EQ(LinesStartingWith(run.out, "frame: ").size(), 150u);
    EXPECT_THAT(run.out, ::testing::EndsWith("frame: 150\npage: 1\n"));
}

} // namespace
