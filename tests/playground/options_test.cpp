// The playground's command line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playground/options.h"

namespace {

// Up to the largest common display, 7680 x 4320; past it, or not a size, the reason.
TEST(Options, WindowSizes)
{
    // Every refusal of text that is not WxH starts with this prefix and ends with the input in
    // single quotes, so an overflowing number, a minus sign, a leading space or a missing or extra
    // part all read alike. Sizes outside 64x64 to 7680x4320 get their own messages that name the
    // bound.
    const char* const kNotASize = "--size needs WxH in whole pixels, e.g. 1280x720, not ";
    const struct {
        const char* text;
        int width, height;  // 0 when refused
        std::string error;
    } cases[] = {
        {"1280x720", 1280, 720, ""},
        {"64x64", 64, 64, ""},
        {"7680x4320", 7680, 4320, ""},
        {"63x720", 0, 0, "--size 63x720: a window is at least 64x64 pixels"},
        {"7681x720", 0, 0, "--size 7681x720: a window is at most 7680x4320 pixels, the largest common display (8K UHD)"},
        {"1280x4321", 0, 0, "--size 1280x4321: a window is at most 7680x4320 pixels, the largest common display (8K UHD)"},
        {"16384x16384", 0, 0,
         "--size 16384x16384: a window is at most 7680x4320 pixels, the largest common display (8K UHD)"},
        {"99999999999999999999x720", 0, 0, std::string(kNotASize) + "'99999999999999999999x720'"},
        {"-64x64", 0, 0, std::string(kNotASize) + "'-64x64'"},
        {" 64x64", 0, 0, std::string(kNotASize) + "' 64x64'"},
        {"1280x", 0, 0, std::string(kNotASize) + "'1280x'"},
        {"1280x720x", 0, 0, std::string(kNotASize) + "'1280x720x'"},
        {"abc", 0, 0, std::string(kNotASize) + "'abc'"},
    };
    // Width and height start at 0 and must still be 0 after a refusal, so ParseSize must not leave
    // a partial value in them: for "1280x" the 1280 must not stay behind.
    for (const auto& c : cases) {
        int width = 0, height = 0;
        std::string error;
        // ParseSize returns true exactly when the error text stays empty; "63x720", for example,
        // returns false with the message about the 64x64 minimum.
        EXPECT_EQ(playground::ParseSize(c.text, width, height, error), c.error.empty()) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST(Options, CommandLines)
{
    // Each row's width, height, quitAfter, benchFrames and log are what ReadOptions must leave
    // after a good line; an empty line gives 1280x720, quitAfter -1 (no quit) and benchFrames 0
    // (no benchmark), so these are the defaults. The two members with default values let shorter
    // rows leave out the camera and version.
    const struct {
        std::vector<const char*> args;
        bool good;
        int width, height;
        double quitAfter;
        int benchFrames;
        bool log;
        playground::StartCamera camera = playground::StartCamera::Default;
        bool version = false;
    } cases[] = {
        {{}, true, 1280, 720, -1.0, 0, false},
        {{"--size", "800x600", "--log"}, true, 800, 600, -1.0, 0, true},
        {{"--quit-after", "0.5", "--bench", "600"}, true, 1280, 720, 0.5, 600, false},
        {{"--quit-after", "0"}, true, 1280, 720, 0.0, 0, false},
        {{"--quit-after", "-1"}, false, 1280, 720, -1.0, 0, false},
        {{"--quit-after", "86401"}, false, 1280, 720, -1.0, 0, false},
        {{"--quit-after", "nan"}, false, 1280, 720, -1.0, 0, false},
        {{"--bench", "0"}, false, 1280, 720, -1.0, 0, false},
        {{"--bench", "many"}, false, 1280, 720, -1.0, 0, false},
        {{"--size", "10x10"}, false, 1280, 720, -1.0, 0, false},
        {{"--module"}, false, 1280, 720, -1.0, 0, false},  // no value
        {{"--frames", "out"}, false, 1280, 720, -1.0, 0, false},  // slamforge-host's, not the playground's
        {{"--camera", "ball", "--log"}, true, 1280, 720, -1.0, 0, true, playground::StartCamera::Ball},
        {{"--camera", "orbit"}, true, 1280, 720, -1.0, 0, false, playground::StartCamera::Orbit},
        {{"--camera", "follow"}, true, 1280, 720, -1.0, 0, false, playground::StartCamera::Follow},
        {{"--camera", "Ball"}, false, 1280, 720, -1.0, 0, false},  // the words are lower case
        {{"--camera", ""}, false, 1280, 720, -1.0, 0, false},      // not the default's empty word
        {{"--camera"}, false, 1280, 720, -1.0, 0, false},          // no value
        {{"--version"}, true, 1280, 720, -1.0, 0, false, playground::StartCamera::Default, true},
        {{"--log", "--version"}, true, 1280, 720, -1.0, 0, true, playground::StartCamera::Default, true},
        {{"--version", "1.0"}, false, 1280, 720, -1.0, 0, false},  // takes no value
        {{"-v"}, false, 1280, 720, -1.0, 0, false},                // no short form
    };
    for (const auto& c : cases) {
        // The program name goes first because ReadOptions takes argc and argv as main gets them;
        // the options under test follow it.
        std::vector<const char*> argv = {"slamforge-playground"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        playground::Options options;
        std::string error;
        // Only the first option is used to label a failure, or "(none)" when the line is empty.
        const std::string line = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(playground::ReadOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.good) << line;
        // After a refusal the contents of options are not checked, only the false result.
        if (!c.good) continue;
        EXPECT_EQ(options.width, c.width) << line;
        EXPECT_EQ(options.height, c.height) << line;
        EXPECT_EQ(options.quitAfterSeconds, c.quitAfter) << line;
        EXPECT_EQ(options.benchFrames, c.benchFrames) << line;
        EXPECT_EQ(options.log, c.log) << line;
        EXPECT_EQ(options.camera, c.camera) << line;
        EXPECT_EQ(options.version, c.version) << line;
    }
    // The count passed below, 7, is the length of this array; each path is expected back exactly
    // as given.
    const char* const paths[] = {"slamforge-playground", "--module", "m.so", "--script", "s.sfs", "--screenshot", "p.png"};
    playground::Options options;
    std::string error;
    ASSERT_TRUE(playground::ReadOptions(7, paths, options, error));
    EXPECT_EQ(options.modulePath, "m.so");
    EXPECT_EQ(options.scriptPath, "s.sfs");
    EXPECT_EQ(options.screenshotPath, "p.png");
}

// A drill by its name, a seed as a whole number that fits; else the reason.
TEST(Options, DrillsAndSeeds)
{
    // An empty error means the line must be read. A refused row gives only its args and the error,
    // so its other members are value-initialised and never compared.
    const struct {
        std::vector<const char*> args;
        std::string error;  // empty: read
        std::string drill;
        bool seedGiven;
        std::uint32_t seed;
    } cases[] = {
        {{"--drill", "Resting ball"}, "", "Resting ball", false, 0},
        {{"--drill", "Kickoff", "--seed", "4294967295"}, "", "Kickoff", true, 4294967295u},
        {{"--seed", "0", "--drill", "Wall"}, "", "Wall", true, 0},
        {{"--drill", "resting ball"}, "--drill needs one of Resting ball, Rolling ball, Wall, Kickoff, not 'resting ball'"},
        {{"--drill", "Wall", "--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "7x"}, "--seed needs a whole number from 0 to 4294967295, not '7x'"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"slamforge-playground"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        playground::Options options;
        std::string error;
        // Every row has at least two arguments, so args[1], the value of the first option, always
        // exists to label a failure.
        EXPECT_EQ(playground::ReadOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.error.empty())
            << c.args[1];
        // The expected message quotes the rejected value. The seed accepts 4294967295 but refuses
        // 4294967296, so it must fit in 32 bits. It refuses "-1" rather than wrapping it and
        // refuses "7x" for its trailing text. Drill names must match their case exactly.
        EXPECT_EQ(error, c.error);
        if (!c.error.empty()) continue;
        // An accepted line with no --seed leaves seedGiven false and seed 0, so a seed of 0 that
        // was given is told apart only by seedGiven.
        EXPECT_EQ(options.drill, c.drill);
        EXPECT_EQ(options.seedGiven, c.seedGiven);
        EXPECT_EQ(options.seed, c.seed);
    }
}

} // namespace
