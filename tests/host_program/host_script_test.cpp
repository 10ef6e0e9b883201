// The script runner in-process: reading words and numbers, running lines, errors, the
// transcript and the pictures' progress. Its cases share the run helpers at its top, and
// each group is a table of cases; the story (story_test.cpp), completion
// (completion_test.cpp) and the played-out world (world_lines_test.cpp) have files of
// their own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <streambuf>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/comma_locale.h"
#include "tests/host_program/script_run.h"
#include "script/grammar.h"
#include "script/pictures.h"
#include "script/run.h"
#include "script/script_file.h"
#include "script/transcript.h"
#include "script/words.h"
#include "world/world.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

RunResult RunText(const std::string& script, bool interactive = false)
{
    hostscript::RunOptions options;
    options.interactive = interactive;
    return RunScriptWith(script, options);
}

// The "ball:" lines of a run's output.
std::vector<std::string> BallLines(const std::string& out) { return LinesStartingWith(out, "ball: "); }


// --- Reading a line ---

TEST(ScriptWords, SplitOnBlanksAndStopAtAComment)
{
    const struct {
        const char* line;
        std::vector<std::string_view> words;
    } cases[] = {
        {"ball 0 0 93 0 0 0", {"ball", "0", "0", "93", "0", "0", "0"}},
        {"  \tcar\t1  2 3\r", {"car", "1", "2", "3"}},
        {"console sf_setspeed 150 # a slower shot", {"console", "sf_setspeed", "150"}},
        {"frame#no blank before the comment", {"frame"}},
        {"# a whole line of comment", {}},
        {"", {}},
        {" \t \r", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(hostscript::SplitScriptLine(c.line), c.words) << c.line;
}

TEST(ScriptNumbers, ReadWholeDecimalWordsOnly)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* word;
        float value;
    } good[] = {
        {"93", 93.0f},     {"-120", -120.0f}, {"+5", 5.0f},   {"0.85", 0.85f},     {".5", 0.5f},
        {"1e3", 1000.0f},  {"-2.5E-1", -0.25f}, {"inf", inf},  {"-Infinity", -inf}, {"3.4e38", 3.4e38f},
        // Too small for a float: the nearest one, as strtof reads it.
        {"1e-40", 1e-40f}, {"-1e-45", -1e-45f}, {"1e-50", 0.0f}, {"-1e-50", -0.0f}, {"1e-400", 0.0f},
        {"0.000001e-999999999999999999999", 0.0f},
    };
    for (const auto& c : good) {
        float value = 0.0f;
        EXPECT_TRUE(hostscript::ParseScriptFloat(c.word, value)) << c.word;
        EXPECT_EQ(value, c.value) << c.word;
    }
    float value = 0.0f;
    EXPECT_TRUE(hostscript::ParseScriptFloat("nan", value));
    EXPECT_TRUE(std::isnan(value));

    for (const char* word : {"", "abc", "12abc", "1,5", "0x10", "+-1", "++1", "--1", "+", "1e40", "-1e40", "1 2"}) {
        float untouched = 7.0f;
        EXPECT_FALSE(hostscript::ParseScriptFloat(word, untouched)) << word;
        EXPECT_EQ(untouched, 7.0f) << word;
    }
}

TEST(ScriptNumbers, ReadWholeNumbersThatFitThirtyTwoBits)
{
    const struct {
        const char* word;
        int value;
    } good[] = {{"16384", 16384}, {"-16384", -16384}, {"+7", 7}, {"2147483647", 2147483647}, {"0", 0}};
    for (const auto& c : good) {
        int value = 0;
        EXPECT_TRUE(hostscript::ParseScriptInt(c.word, value)) << c.word;
        EXPECT_EQ(value, c.value) << c.word;
    }
    for (const char* word : {"", "1.5", "1e3", "2147483648", "-2147483649", "nan", "12abc", "+-1"}) {
        int untouched = 7;
        EXPECT_FALSE(hostscript::ParseScriptInt(word, untouched)) << word;
        EXPECT_EQ(untouched, 7) << word;
    }
}

TEST(ScriptNumbers, PrintLikePercentNineGInTheCLocale)
{
    const float values[] = {0.0f, -0.0f, 1.4f, 0.05f, 5555.5557f, -123456789.0f, 1e-45f, 3.4e38f, 0.1f, 1.0f / 3.0f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float value : values) {
        char expected[64];
        std::snprintf(expected, sizeof(expected), "%.9g", double(value));
        EXPECT_EQ(hostscript::FormatG9(value), expected);
    }
    EXPECT_EQ(hostscript::FormatG9(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(ScriptNumbers, ReadAndPrintTheSameUnderACommaLocale)
{
    CommaLocale locale;
    if (!locale.active) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    float value = 0.0f;
    EXPECT_TRUE(hostscript::ParseScriptFloat("0.85", value));
    EXPECT_EQ(value, 0.85f);
    EXPECT_FALSE(hostscript::ParseScriptFloat("0,85", value));
    EXPECT_EQ(hostscript::FormatG9(1.4f), "1.39999998");
}

// --- Running a script ---

TEST(ScriptRun, LoadsTheModuleAndShowsEveryConsoleLine)
{
    const RunResult run = RunText("console sf_setspeed\nconsole sf_nothing at all\n");
    EXPECT_EQ(run.status, hostscript::kExitOk);
    EXPECT_EQ(run.out, kLoadedLine + "console: Usage: sf_setspeed <KPH>\nconsole: Unknown command: sf_nothing\n");
    EXPECT_EQ(run.err, "");
}

// The runner a program with a loop of its own drives a line at a time: the output of a
// whole run, the console's lines kept for the program's window, and the time `wait` and
// `simulate` take left to the program's loop, which advances them as their moments come.
TEST(LineByLineRun, PrintsAsAWholeRunKeepsTheConsoleAndWaitsThroughTheProgram)
{
    const std::string script = "console sf_setspeed 100\nball 0 0 93 0 0 0\ncar 0 -120 180 0 600 -400\nhit\nframe\n";
    // The module is loaded once at a time: the whole run first, then the runner's.
    const std::string wholeRun = RunText(script).out;
    std::ostringstream out;
    hostscript::RunOptions options;
    options.modulePath = SLAMFORGE_MODULE_PATH;
    hostscript::ScriptRun run(out, options);
    std::string error;
    ASSERT_TRUE(run.Load(error)) << error;
    std::istringstream in(script);
    long long number = 1;
    for (std::string line; std::getline(in, line); ++number)
        ASSERT_EQ(run.RunLine(line, number, error), hostscript::kExitOk) << error;
    EXPECT_EQ(out.str(), wholeRun);
    EXPECT_THAT(run.Host().ConsoleLines(), ElementsAre("Slamforge loaded. F2 -> Plugins -> Slamforge for settings."));

    // A wait ends only when the program's clock reaches its end.
    const auto started = hostscript::Clock::now();
    EXPECT_EQ(run.StartLine("wait 60", number++, error), hostscript::kExitOk);
    ASSERT_TRUE(run.Busy());
    const hostscript::Clock::time_point waitEnd = run.NextDue();
    EXPECT_GE(waitEnd - started, std::chrono::seconds(60));
    run.Advance(waitEnd - std::chrono::seconds(1));
    EXPECT_TRUE(run.Busy());
    run.Advance(waitEnd);
    EXPECT_FALSE(run.Busy());

    // A simulate runs the steps due by the time it is advanced to, one step-time apart,
    // drawing a frame every fourth (30 a second); the program can end it early.
    EXPECT_EQ(run.StartLine("simulate 600", number++, error), hostscript::kExitOk);
    ASSERT_TRUE(run.Busy());
    const hostscript::Clock::time_point firstStep = run.NextDue();
    const auto steps = [firstStep](double count) {
        return firstStep + std::chrono::duration_cast<hostscript::Clock::duration>(
                               std::chrono::duration<double>(count / 120.0));
    };
    run.Advance(steps(2.5));  // the first three steps, no frame yet
    EXPECT_EQ(LinesStartingWith(out.str(), "frame: "), std::vector<std::string>{"frame: 1"});
    EXPECT_GT(run.NextDue(), steps(2.5));
    EXPECT_LT(run.NextDue(), steps(3.5));
    run.Advance(run.NextDue());  // the fourth
    EXPECT_EQ(LinesStartingWith(out.str(), "frame: "), (std::vector<std::string>{"frame: 1", "frame: 2"}));
    run.Stop();
    EXPECT_FALSE(run.Busy());
    EXPECT_EQ(run.RunLine("ball 0 0", number, error), hostscript::kExitBadInput);
    EXPECT_EQ(error, "line 8: expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off");
    EXPECT_TRUE(run.Unload(error)) << error;
    EXPECT_EQ(run.Plugin(), nullptr);
}

// Each bad line stops the run with its line number and what was expected; nothing of
// it or after it runs.
TEST(ScriptRun, ABadLineStopsTheRunWithWhatWasExpected)
{
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"bounce\n",
         "error: line 1: unknown command 'bounce'; expected one of console ball car car2 hold camera server canvas hit "
         "frame page simulate state wait unload load lead-in cut\n"},
        {"# set-up\n\nball 1 2 3\n", "error: line 3: expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off\n"},
        {"ball 1 2 3 4 5 6 7\n", "error: line 1: expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off\n"},
        {"ball off now\n", "error: line 1: expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off\n"},
        {"ball 1 2 3 4 5 1,5\n", "error: line 1: '1,5' is not a number; expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off\n"},
        // Control bytes and the backslash are shown escaped, as they were read.
        {"ball 1 2 3 4 5 \x1b[31m\n",
         "error: line 1: '\\x1b[31m' is not a number; expected ball X Y Z VX VY VZ [spin WX WY WZ] or ball off\n"},
        {"h\x7f\\t\n",
         "error: line 1: unknown command 'h\\x7f\\\\t'; expected one of console ball car car2 hold camera server canvas hit "
         "frame page simulate state wait unload load lead-in cut\n"},
        {"car 0 -120 180 0 600\n", "error: line 1: expected car X Y Z VX VY VZ [rotation PITCH YAW ROLL] [spin WX WY WZ] [hold INPUT...]\n"},
        {"car 0 -120 180 0 600 1e40\n",
         "error: line 1: '1e40' is too large for a 32-bit float; expected car X Y Z VX VY VZ [rotation PITCH YAW ROLL] "
         "[spin WX WY WZ] [hold INPUT...]\n"},
        {"car2 0 120 18 0 600 0 0\n", "error: line 1: expected car2 X Y Z VX VY VZ [rotation PITCH YAW ROLL] [spin WX WY WZ] [hold INPUT...]\n"},
        {"camera 0 0 300 0 16384\n",
         "error: line 1: expected camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off or camera follow "
         "ball|car|car2\n"},
        {"camera 0 0 300 0 16384.5 0\n",
         "error: line 1: '16384.5' is not a whole number; expected camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera "
         "off or camera follow ball|car|car2\n"},
        {"camera 0 0 300 0 16384 0 fov\n",
         "error: line 1: expected camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off or camera follow "
         "ball|car|car2\n"},
        {"camera 0 0 300 0 16384 0 zoom 90\n",
         "error: line 1: expected camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off or camera follow "
         "ball|car|car2\n"},
        {"camera 0 0 300 0 16384 0 fov wide\n",
         "error: line 1: 'wide' is not a number; expected camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off or camera follow "
         "ball|car|car2\n"},
        {"camera follow\n", "error: line 1: expected camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off or camera "
                             "follow ball|car|car2\n"},
        {"camera follow goal\n", "error: line 1: 'goal' is not a body to follow (ball car car2); expected camera X Y Z "
                                  "PITCH YAW ROLL [fov DEGREES] or camera off or camera follow ball|car|car2\n"},
        {"server\n", "error: line 1: expected server on or server off\n"},
        {"server yes\n", "error: line 1: expected server on or server off\n"},
        {"canvas 1920\n", "error: line 1: expected canvas W H\n"},
        {"canvas 1920 -1\n", "error: line 1: a canvas size is never negative; expected canvas W H\n"},
        {"canvas 1920.5 1080\n", "error: line 1: '1920.5' is not a whole number; expected canvas W H\n"},
        {"hit hard\n", "error: line 1: expected hit\n"},
        {"frame 2\n", "error: line 1: expected frame\n"},
        {"page 2\n", "error: line 1: expected page\n"},
        {"wait\n", "error: line 1: expected wait SECONDS\n"},
        {"wait -1\n", "error: line 1: '-1' is not a time from 0 to 86400 seconds; expected wait SECONDS\n"},
        {"wait inf\n", "error: line 1: 'inf' is not a time from 0 to 86400 seconds; expected wait SECONDS\n"},
        {"wait nan\n", "error: line 1: 'nan' is not a time from 0 to 86400 seconds; expected wait SECONDS\n"},
        {"console\n", "error: line 1: expected console WORDS...\n"},
        {"unload now\n", "error: line 1: expected unload\n"},
        {"load\n", "error: line 1: the module is already loaded; expected unload before load\n"},
        {"unload\nunload\n", "error: line 2: the module is unloaded; expected load\n"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunText(std::string(c.script) + "console sf_help\n");
        EXPECT_EQ(run.status, hostscript::kExitBadInput) << c.script;
        EXPECT_EQ(run.err, c.error) << c.script;
        EXPECT_EQ(run.out, kLoadedLine) << c.script;  // the help line after it never ran
    }
}

// A replay recorded on another world's version than this one is told in one line on
// standard error before it plays, and plays all the same: the same output as the lines
// without their header. One recorded on this world's version, or a script that is no
// replay, is told nothing.
TEST(ScriptRun, AReplayOfAnotherWorldVersionIsToldAndStillPlays)
{
    const std::string lines = "ball 0 0 93.15 0 0 0\ncar 0 -600 17.01 0 0 0 rotation 0 16384 0 hold throttle=1\n"
                              "simulate 1 1\nstate\n";
    const std::string header = std::string(hostscript::kReplayTitle) + "\n# date: 2026-12-13 07:20:00\n";
    const std::string here = std::to_string(world::kWorldVersion);
    const std::string other = std::to_string(world::kWorldVersion + 1);
    const std::string plays = ", so it may not play out as it was recorded\n";
    hostscript::RunOptions options;
    options.pace = hostscript::Pace::None;
    const RunResult plain = RunScriptWith(lines, options);
    ASSERT_EQ(plain.status, hostscript::kExitOk) << plain.err;
    ASSERT_EQ(LinesStartingWith(plain.out, "state: ").size(), 2u) << plain.out;
    const struct {
        std::string script;
        std::string err;
    } cases[] = {
        {header + "# world: " + here + "\n" + lines, ""},
        {header + "# world: " + other + "\n# the whole session\n" + lines,
         "note: this replay was recorded on world version " + other + "; this is world version " + here + plays},
        {header + lines, "note: this replay was recorded on a world before version " + here +
                             " (its header names none); this is world version " + here + plays},
        {"# world: " + other + "\n" + lines, ""},
    };
    for (const auto& c : cases) {
        const RunResult run = RunScriptWith(c.script, options);
        EXPECT_EQ(run.status, hostscript::kExitOk) << c.script;
        EXPECT_EQ(run.err, c.err) << c.script;
        EXPECT_EQ(run.out, plain.out) << c.script;
    }
}

TEST(ScriptRun, AfterUnloadOnlyLoadMayFollow)
{
    for (const char* line : {"console sf_help", "ball 0 0 93 0 0 0", "ball off", "car 0 0 0 0 0 0", "car2 0 0 0 0 0 0",
                             "camera off", "server on", "canvas 640 360", "hit", "frame", "page", "wait 0", "unload"}) {
        const RunResult run = RunText(std::string("unload\n") + line + "\n");
        EXPECT_EQ(run.status, hostscript::kExitBadInput) << line;
        EXPECT_EQ(run.err, "error: line 2: the module is unloaded; expected load\n") << line;
    }
    const RunResult reloaded = RunText("console sf_toggle\nunload\nload\nconsole sf_toggle\n");
    EXPECT_EQ(reloaded.status, hostscript::kExitOk) << reloaded.err;
    EXPECT_EQ(reloaded.out, kLoadedLine + "console: Slamforge DISABLED\n" + kLoadedLine + "console: Slamforge DISABLED\n");
}

// The hit reaches the plugin through the server's ball with the placed car as caller; the
// line after it shows the ball's velocity as it then stands.
TEST(ScriptRun, AHitShowsTheBallAsTheWorldHasIt)
{
    const std::string pinch = "ball 0 0 93 0 0 0\ncar 0 -120 180 0 600 -400\n";
    const std::vector<std::string> boosted = BallLines(RunText(pinch + "hit\n").out);
    ASSERT_EQ(boosted.size(), 1u);
    EXPECT_NE(boosted[0], "ball: 0 0 0") << "the pinch was not boosted";

    const struct {
        const char* name;
        std::string script;
        std::vector<std::string> ballLines;
    } cases[] = {
        {"no car placed: a null caller", "ball 0 0 93 0 0 0\nhit\n", {"ball: 0 0 0"}},
        {"no server game event", pinch + "server off\nhit\n", {"ball: 0 0 0"}},
        {"the server back", pinch + "server off\nserver on\nhit\n", boosted},
        {"no ball: no line", pinch + "ball off\nhit\n", {}},
        {"a ball placed again", pinch + "ball off\nball 0 0 93 0 0 0\nhit\n", boosted},
        {"the car moved away", pinch + "car 0 -120 180 0 -600 -400\nhit\n", {"ball: 0 0 0"}},
        {"a ball of its own way", "ball 0 0 400 -0.5 1e3 -200\ncar 0 -120 180 0 600 -400\nhit\n",
         {"ball: -0.5 1000 -200"}},
        {"the plugin off", pinch + "console sf_toggle\nhit\n", {"ball: 0 0 0"}},
        // `hit` is raised with the first car only, whatever a second car does.
        {"a second car turned away", pinch + "car2 0 -120 180 0 -600 -400\nhit\n", boosted},
        {"only the second car pinching",
         "ball 0 0 93 0 0 0\ncar 0 -120 180 0 -600 -400\ncar2 0 -120 180 0 600 -400\nhit\n", {"ball: 0 0 0"}},
        {"a second car and no first", "ball 0 0 93 0 0 0\ncar2 0 -120 180 0 600 -400\nhit\n", {"ball: 0 0 0"}},
    };
    for (const auto& c : cases) {
        const RunResult run = RunText(c.script);
        EXPECT_EQ(run.status, hostscript::kExitOk) << c.name << ": " << run.err;
        EXPECT_EQ(BallLines(run.out), c.ballLines) << c.name;
    }
}

// A person at a terminal gets a prompt, and a bad line is reported without ending the
// session; the bad line changes nothing, even when its first words were good.
TEST(ScriptRun, InteractiveBadLinesChangeNothingAndTheSessionGoesOn)
{
    const std::string pinch = "ball 0 0 93 0 0 0\ncar 0 -120 180 0 600 -400\n";
    const std::vector<std::string> clean = BallLines(RunText(pinch + "hit\n").out);

    const RunResult run = RunText(pinch +
                                "ball 0 0 500 1 2 x\n"          // would lift the ball out of reach
                                "car 0 -120 180 0 -600 y\n"      // would turn the car away
                                "camera 0 0 0 0 0 0 fov\n"
                                "canvas 10 -10\n"
                                "load\n"
                                "hit\n",
                            true);
    // The session went on to its end, and then says that lines were bad.
    EXPECT_EQ(run.status, hostscript::kExitBadInput);
    EXPECT_EQ(BallLines(run.out), clean);
    EXPECT_THAT(run.err, StartsWith("> "));
    for (const char* reported : {"error: line 3: ", "error: line 4: ", "error: line 5: ", "error: line 6: ",
                                 "error: line 7: "})
        EXPECT_THAT(run.err, HasSubstr(reported));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("error: line 8")));
}

TEST(ScriptRun, FramesAndPagesAreCountedAcrossReloads)
{
    const RunResult run = RunText("frame\npage\npage\nunload\nload\nframe\npage\n");
    EXPECT_EQ(run.status, hostscript::kExitOk) << run.err;
    for (const char* line : {"frame: 1\n", "frame: 2\n", "page: 1\n", "page: 2\n", "page: 3\n"})
        EXPECT_THAT(run.out, HasSubstr(line));
}

TEST(ScriptRun, AMissingModuleFailsBeforeAnyLineRuns)
{
    std::istringstream in("console sf_help\n");
    std::ostringstream out, err;
    hostscript::RunOptions options;
    options.modulePath = "/nonexistent/SlamforgePlugin.so";
    EXPECT_EQ(hostscript::RunScript(in, out, err, options), hostscript::kExitModuleFailed);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), StartsWith("error: cannot load /nonexistent/SlamforgePlugin.so"));
}

// A NUL byte is a byte of the word, not its end: the message shows it.
TEST(ScriptRun, ANulByteInALineIsShownEscaped)
{
    const RunResult run = RunText(std::string("hit\0\nframe\n", 11));
    EXPECT_EQ(run.status, hostscript::kExitBadInput);
    EXPECT_THAT(run.err, StartsWith("error: line 1: unknown command 'hit\\x00'; expected one of"));
}

// What passes the program's bounds is refused by its line, naming the bound: a canvas
// whose picture would be too large (with or without pictures), a line too long, which is
// never read whole. A long word in a message is cut, with its length.
TEST(ScriptRun, WhatPassesTheBoundsIsRefusedByItsLine)
{
    const std::string longest(hostscript::kMaxScriptLineBytes - 8, 'x');
    const std::string tooLong(hostscript::kMaxScriptLineBytes + 1, 'x');
    const std::string canvasError = " a picture can have; expected canvas W H\n";
    const struct {
        std::string script;
        int status;
        std::string error;  // the start of standard error
    } cases[] = {
        {"canvas 16384 16384\n", hostscript::kExitBadInput,
         "error: line 1: a canvas of 16384 x 16384 is 268435456 pixels, more than the 33177600 (7680 x 4320)" +
             canvasError},
        {"canvas 7681 4320\n", hostscript::kExitBadInput,
         "error: line 1: a canvas of 7681 x 4320 is 33181920 pixels, more than the 33177600 (7680 x 4320)" + canvasError},
        {"canvas 7680 4320\n", hostscript::kExitOk, ""},
        // Only its picture is missing, and said when pictures are written.
        {"canvas 16385 8\n", hostscript::kExitOk, ""},
        {"console " + longest + "\n", hostscript::kExitOk, ""},
        {"console sf_help\n" + tooLong + "\nconsole sf_help\n", hostscript::kExitBadInput,
         "error: line 2: longer than 1048576 bytes (1 MiB), the longest a script line may be\n"},
        {"ball 1 2 3 4 5 " + std::string(100000, 'y') + "\n", hostscript::kExitBadInput,
         "error: line 1: '" + std::string(60, 'y') + "'...(100000 bytes) is not a number; expected ball"},
        // Not cut inside a UTF-8 character: the 60th byte begins one, which goes whole.
        {std::string(59, 'z') + "\xc3\xa9" + std::string(10, 'z') + "\n", hostscript::kExitBadInput,
         "error: line 1: unknown command '" + std::string(59, 'z') + "'...(71 bytes); expected one of"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunText(c.script);
        const std::string shown = c.script.substr(0, 40);
        EXPECT_EQ(run.status, c.status) << shown << run.err.substr(0, 300);
        EXPECT_THAT(run.err, StartsWith(c.error)) << shown;
        if (c.status != hostscript::kExitOk) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown;
        }
    }
    // At a terminal the session goes on after a line too long, its rest passed over.
    const RunResult run = RunText("console sf_toggle\n" + tooLong + "yyy\nconsole sf_toggle\n", true);
    EXPECT_EQ(run.status, hostscript::kExitBadInput);
    EXPECT_THAT(run.err, HasSubstr("error: line 2: longer than 1048576 bytes"));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("error: line 3")));
    EXPECT_EQ(run.out, kLoadedLine + "console: Slamforge DISABLED\nconsole: Slamforge ENABLED\n");
}

// Gives `text`, then fails the next read as a device would.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text)) { setg(&text_[0], &text_[0], &text_[0] + text_.size()); }

protected:
    int_type underflow() override { throw std::system_error(EIO, std::generic_category()); }

private:
    std::string text_;
};

// A script that cannot be read to its end is no success: what was read ran, and the
// error names where and why reading stopped.
TEST(ScriptRun, AReadErrorPartWayIsReportedWithItsReason)
{
    for (bool throwing : {true, false}) {
        FailingBuffer buffer("console sf_toggle\nframe\n");
        std::istream in(&buffer);
        if (throwing) in.exceptions(std::ios::badbit);
        std::ostringstream out, err;
        hostscript::RunOptions options;
        options.modulePath = SLAMFORGE_MODULE_PATH;
        options.scriptName = "the script s.sfs";
        EXPECT_EQ(hostscript::RunScript(in, out, err, options), hostscript::kExitBadInput);
        EXPECT_THAT(out.str(), HasSubstr("frame: 1\n"));
        EXPECT_EQ(err.str(), throwing ? "error: cannot read the script s.sfs after line 2: " +
                                            std::error_code(EIO, std::generic_category()).message() + "\n"
                                      : std::string("error: cannot read the script s.sfs after line 2: a read error\n"));
    }
}

TEST(ScriptProgress, TheBarFillsWithThePicturesWritten)
{
    struct Case {
        long long done, total;
        const char* bar;
    };
    const Case cases[] = {
        {0, 600, "[          ] 0/600 pictures"},
        {300, 600, "[#####     ] 300/600 pictures"},
        {599, 600, "[######### ] 599/600 pictures"},
        {600, 600, "[##########] 600/600 pictures"},
        {700, 600, "[##########] 600/600 pictures"},
    };
    for (const Case& c : cases) EXPECT_EQ(hostscript::ProgressBar(c.done, c.total, 10), c.bar) << c.done;
    EXPECT_EQ(hostscript::ProgressBar(0, 0, 10), "");
}

} // namespace
