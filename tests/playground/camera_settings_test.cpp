// The Camera window's settings file: read (good, settings left out, bad numbers, out of
// range, unknown names), written and read back, loaded and saved on disk, and the folder
// it goes in.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playground/camera_settings.h"
#include "tests/test_files.h"

namespace {

using playground::ChaseRule;

constexpr ChaseRule kDefaults = hostscript::kBallCameraDefaults;

void ExpectSettings(const ChaseRule& got, const ChaseRule& want)
{
    for (const playground::CameraSetting& setting : playground::CameraSettings())
        EXPECT_EQ(got.*(setting.field), want.*(setting.field)) << setting.name;
}

ChaseRule With(float ChaseRule::*field, float value, ChaseRule rule = kDefaults)
{
    rule.*field = value;
    return rule;
}

// Each text read: the settings it gives and the lines told as bad (each at its default).
TEST(CameraSettings, ReadingAFile)
{
    const struct {
        const char* name;
        const char* text;
        ChaseRule settings;
        std::vector<std::string> problems;  // each a start of the problem told
    } cases[] = {
        {"all five", "fov 90\ndistance 300\nheight 120\nangle -3\nstiffness 0.5\n", {90, 300, 120, -3, 0.5f, 0},
         {}},
        {"empty", "", kDefaults, {}},
        {"settings left out, a comment, a blank line, no last line break", "# mine\n\nangle -5.5 # lower\nfov 100",
         With(&ChaseRule::fovDegrees, 100, With(&ChaseRule::angleDegrees, -5.5f)), {}},
        {"the bounds themselves", "fov 60\ndistance 400\nheight 40\nangle 0\nstiffness 1\n", {60, 400, 40, 0, 1, 0},
         {}},
        {"bad numbers", "distance far\nheight 1,5\nstiffness nan\n", kDefaults,
         {"line 1: not a number for distance", "line 2: not a number for height", "line 3: stiffness 'nan' is outside"}},
        {"out of range", "fov 150\nstiffness -0.1\nangle 3\nheight 1e9\n", kDefaults,
         {"line 1: fov '150' is outside 60 to 110", "line 2: stiffness '-0.1' is outside 0 to 1",
          "line 3: angle '3' is outside -15 to 0", "line 4: height '1e9' is outside 40 to 200"}},
        {"unknown names and shapes", "zoom 2\nFOV 90\nfov\nfov 90 100\ndistance 300\n",
         With(&ChaseRule::distanceUu, 300),
         {"line 1: unknown setting 'zoom'", "line 2: unknown setting 'FOV'", "line 3: fov needs one number",
          "line 4: fov needs one number"}},
        {"a bad line after a good one keeps the good one", "height 150\nheight tall\n",
         With(&ChaseRule::heightUu, 150), {"line 2: not a number for height"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        ExpectSettings(playground::ReadCameraSettings(c.text, problems), c.settings);
        ASSERT_EQ(problems.size(), c.problems.size());
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
    }
}

// Written, every setting is a line in the table's order, and reads back to the same bits.
TEST(CameraSettings, WrittenTheyReadBackTheSame)
{
    const ChaseRule cases[] = {kDefaults, {73.3f, 333.3f, 41.7f, -14.9f, 0.123f, 0}, {60, 100, 40, -15, 0, 0}};
    for (const ChaseRule& settings : cases) {
        const std::string text = playground::WriteCameraSettings(settings);
        std::vector<std::string> problems;
        ExpectSettings(playground::ReadCameraSettings(text, problems), settings);
        EXPECT_TRUE(problems.empty()) << text;
    }
    EXPECT_EQ(playground::WriteCameraSettings(kDefaults), "fov 110\ndistance 270\nheight 100\nangle -4\nstiffness 0.45\n");
}

// On disk: saved into a folder made for it and loaded back; no file is the first start;
// bad lines and a file that cannot be read are one message naming the file.
TEST(CameraSettings, SavedAndLoaded)
{
    ScratchFolder scratch;
    const std::string path = (scratch / "config/slamforge/camera.cfg").string();
    std::string message = "left over", error;
    ExpectSettings(playground::LoadCameraSettings(path, message), kDefaults);
    EXPECT_EQ(message, "");

    const ChaseRule mine{95, 310, 90, -6, 0.3f, 0};
    ASSERT_TRUE(playground::SaveCameraSettings(path, mine, error)) << error;
    ExpectSettings(playground::LoadCameraSettings(path, message), mine);
    EXPECT_EQ(message, "");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    std::ofstream(path) << "fov 95\ndistance lots\nzoom 3\n";
    ExpectSettings(playground::LoadCameraSettings(path, message), With(&ChaseRule::fovDegrees, 95));
    EXPECT_EQ(message, "camera settings " + path +
                           ": line 2: not a number for distance: 'lots'; line 3: unknown setting 'zoom'; the defaults "
                           "are used for these");

    const std::string folder = (scratch / "a-folder").string();
    std::filesystem::create_directories(folder);
    ExpectSettings(playground::LoadCameraSettings(folder, message), kDefaults);
    EXPECT_EQ(message, "camera settings " + folder + ": cannot be read; the defaults are used");

    // A folder that cannot be made (a file stands where it would be): not saved, the reason told.
    std::ofstream(scratch / "plain-file") << "x";
    EXPECT_FALSE(playground::SaveCameraSettings((scratch / "plain-file/camera.cfg").string(), mine, error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    EXPECT_FALSE(playground::SaveCameraSettings("", mine, error));
}

// The folder: XDG_CONFIG_HOME when it is an absolute path, else HOME's .config.
TEST(CameraSettings, TheFileFollowsTheConfigHome)
{
    const struct {
        const char* xdgConfigHome;
        const char* home;
        const char* path;
    } cases[] = {
        {"/x/config", "/home/u", "/x/config/slamforge/camera.cfg"},
        {nullptr, "/home/u", "/home/u/.config/slamforge/camera.cfg"},
        {"relative/config", "/home/u", "/home/u/.config/slamforge/camera.cfg"},
        {"", "/home/u", "/home/u/.config/slamforge/camera.cfg"},
        {"/x/config", nullptr, "/x/config/slamforge/camera.cfg"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playground::CameraFilePath(c.xdgConfigHome, c.home), c.path)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

} // namespace
