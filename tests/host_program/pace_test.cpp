// The run keeps to the real clock only while the plugin's banner may show, and steps as
// fast as the world does otherwise: every example gives the same lines either way.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host_program/script_run.h"
#include "tests/test_files.h"

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

RunResult RunPaced(const std::string& script, hostscript::Pace pace)
{
    hostscript::RunOptions options;
    options.pace = pace;
    return RunScriptWith(script, options);
}

long long BannerFrames(const std::string& out)
{
    return static_cast<long long>(LinesStartingWith(out, "draw: text 1.39999998 1.39999998 Ball SF Activated!").size());
}

// Every example, in real time throughout and in real time only while the banner may
// show: the same lines. The played-out pinch ends its banner on the real clock at 30
// frames a second, so a busy machine may move its last frame by one either way; there
// the lines other than the draw lines must agree, and the banner's frames within one.
TEST(ScriptPace, TheExamplesGiveTheSameLinesAsInRealTime)
{
    std::vector<std::filesystem::path> examples;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR))
        if (entry.path().extension() == ".sfs") examples.push_back(entry.path());
    ASSERT_GE(examples.size(), 5u);
    for (const std::filesystem::path& example : examples) {
        SCOPED_TRACE(example.filename().string());
        const std::string script = ReadFile(example);
        const RunResult real = RunPaced(script, hostscript::Pace::RealTime);
        const RunResult paced = RunPaced(script, hostscript::Pace::WhileTheBannerMayShow);
        ASSERT_EQ(real.status, hostscript::kExitOk) << real.err;
        ASSERT_EQ(paced.status, hostscript::kExitOk) << paced.err;
        if (example.filename() != "pinch.sfs") {
            EXPECT_EQ(paced.out, real.out);
            continue;
        }
        auto notDrawn = [](const std::string& out) {
            std::vector<std::string> kept;
            for (const std::string& line : Lines(out))
                if (line.rfind("draw: ", 0) != 0) kept.push_back(line);
            return kept;
        };
        EXPECT_EQ(notDrawn(paced.out), notDrawn(real.out));
        EXPECT_GT(BannerFrames(real.out), 0);
        EXPECT_NEAR(BannerFrames(paced.out), BannerFrames(real.out), 1);
    }
}

// Nothing happening takes no real time: ten simulated seconds of a ball at rest run as
// fast as the world steps, and a `wait` with no banner up passes at once; after a boost
// the banner's two seconds are kept, and frames drawn after them show it gone.
TEST(ScriptPace, RealTimeOnlyWhileTheBannerMayShow)
{
    const auto started = hostscript::Clock::now();
    const RunResult idle = RunPaced("ball 0 0 92.75 0 0 0\nsimulate 10\nwait 5\nframe\n",
                                    hostscript::Pace::WhileTheBannerMayShow);
    ASSERT_EQ(idle.status, hostscript::kExitOk) << idle.err;
    EXPECT_LT(std::chrono::duration<double>(hostscript::Clock::now() - started).count(), 4.0)
        << "ten idle seconds and a wait kept to the real clock";

    // The worked pinch by `hit`: the banner shows for its two seconds of real time, then goes.
    const RunResult pinch = RunPaced("ball 0 0 93 0 0 0\ncar 0 -120 180 0 600 -400\nhit\nframe\nsimulate 1\n"
                                     "wait 1.2\nframe\n",
                                     hostscript::Pace::WhileTheBannerMayShow);
    ASSERT_EQ(pinch.status, hostscript::kExitOk) << pinch.err;
    const std::vector<std::string> frames = LinesStartingWith(pinch.out, "frame: ");
    ASSERT_EQ(frames.size(), 32u);
    EXPECT_EQ(BannerFrames(pinch.out), 31) << "every frame but the last, 2.2 s after the boost";
}

} // namespace
