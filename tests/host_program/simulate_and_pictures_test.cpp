#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "pictures/animation.h"
#include "script/chase_camera.h"
#include "tests/pictures/gif_read_back.h"
#include "tests/test_files.h"
#include "tests/host_program/script_run.h"
#include "tests/vector_matchers.h"
#include "script/run.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A car jumps from behind a slowly rolling ball and comes down onto it: the touch
// begins with the car falling fast and close behind the ball, a pinch.
const char* const kPinchScene = "ball 0 0 92.75 0 200 0\n"
                                "car 0 -879 18 0 700 600\n";

TEST(ScriptSimulate, APinchPlayedOutIsBoostedToTheTargetSpeed)
{
    const RunResult run = RunScriptText(std::string(kPinchScene) + "simulate 2 10\n");
    ASSERT_EQ(run.status, hostscript::kExitOk) << run.err;
    const std::vector<std::string> balls = LinesStartingWith(run.out, "ball: ");
    ASSERT_EQ(balls.size(), 1u) << run.out;
    EXPECT_NEAR(Speed(balls[0]), 5555.5557f, 0.5f) << balls[0];
    // Ten frames a second for two seconds; the frames after the boost show the banner.
    EXPECT_EQ(LinesStartingWith(run.out, "frame: ").size(), 20u);
    EXPECT_THAT(run.out, HasSubstr("draw: text 1.39999998 1.39999998 Ball SF Activated! (200 KPH)\n"));
}

// A second of play cut into forty `simulate` lines of three steps draws the thirty frames
// one line of a second draws: the frames keep their pace from line to line.
TEST(ScriptSimulate, FramesKeepTheirPaceAcrossShortLines)
{
    std::string cut = "ball 0 0 92.75 0 500 0\n";
    for (int i = 0; i < 40; ++i) cut += "simulate 0.025\n";
    hostscript::RunOptions options;
    options.pace = hostscript::Pace::None;
    const RunResult lines = RunScriptWith(cut, options);
    ASSERT_EQ(lines.status, hostscript::kExitOk) << lines.err;
    const RunResult whole = RunScriptWith("ball 0 0 92.75 0 500 0\nsimulate 1\n", options);
    EXPECT_EQ(LinesStartingWith(lines.out, "frame: ").size(), 30u);
    EXPECT_EQ(lines.out, whole.out);
}

// `camera follow` puts the camera behind the body after every step, looking at it;
// another camera line ends the chase.
TEST(ScriptSimulate, TheCameraFollowsTheChosenBody)
{
    std::ostringstream out;
    const hostscript::RunOptions options = UnpacedModuleOptions();
    hostscript::ScriptRun run(out, options);
    std::string error;
    ASSERT_TRUE(run.Load(error)) << error;
    const char* const lines[] = {"ball 0 0 92.75 0 1500 0", "car 1000 -1000 18 0 0 0 rotation 0 0 0", "camera follow ball",
                                 "simulate 0.5"};
    long long number = 1;
    for (const char* line : lines) ASSERT_EQ(run.RunLine(line, number++, error), hostscript::kExitOk) << error;
    standin::Host& host = run.Host();
    const Vector ball = host.Location(host.Ball());
    EXPECT_GT(ball.Y, 600.0f);  // it rolled on, and the camera with it
    Vector camera = host.Location(host.Camera());
    EXPECT_THAT(camera, VectorFloatEq(Vector{ball.X, ball.Y - hostscript::kChaseBall.distanceUu,
                                              ball.Z + hostscript::kChaseBall.heightUu}));
    EXPECT_LT(host.CameraRotation().Pitch, 0);  // looking down at it
    EXPECT_EQ(host.CameraRotation().Yaw, 16384);  // along +Y

    // Behind the car: it faces +X, so the camera stands back along -X.
    ASSERT_EQ(run.RunLine("camera follow car", number++, error), hostscript::kExitOk) << error;
    const Vector car = host.Location(run.Car());
    camera = host.Location(host.Camera());
    EXPECT_NEAR(camera.X, car.X - hostscript::kChaseCar.distanceUu, 0.5f);
    EXPECT_NEAR(camera.Y, car.Y, 0.5f);
    EXPECT_EQ(host.CameraRotation().Yaw, 0);

    // A placed camera stays where it was put.
    ASSERT_EQ(run.RunLine("camera 0 0 300 0 0 0", number++, error), hostscript::kExitOk) << error;
    ASSERT_EQ(run.RunLine("simulate 0.5", number++, error), hostscript::kExitOk) << error;
    camera = host.Location(host.Camera());
    EXPECT_THAT(camera, VectorEq(Vector{0.0f, 0.0f, 300.0f}));
    ASSERT_TRUE(run.Unload(error)) << error;
}

// Either car's touch raises the hit event with that car: the one placed with `car2` is
// boosted as the first is, and a car standing far off changes nothing.
TEST(ScriptSimulate, EitherCarsPinchIsBoosted)
{
    const char* const ball = "ball 0 0 92.75 0 0 0\n";
    const char* const pinching = " 0 -160 230 0 600 -400\n";  // in the air behind the ball, coming down
    const char* const parked = " 3000 0 18 0 0 0\n";
    const struct {
        std::string cars;
        bool boosted;
    } cases[] = {
        {std::string("car") + pinching + "car2" + parked, true},
        {std::string("car") + parked + "car2" + pinching, true},
        {std::string("car2") + pinching, true},
        {std::string("car") + parked + "car2" + parked, false},
    };
    for (const auto& c : cases) {
        const RunResult run = RunScriptText(ball + c.cars + "simulate 0.25\n");
        ASSERT_EQ(run.status, hostscript::kExitOk) << c.cars << run.err;
        const std::vector<std::string> balls = LinesStartingWith(run.out, "ball: ");
        if (c.boosted) {
            ASSERT_EQ(balls.size(), 1u) << c.cars << run.out;
            EXPECT_NEAR(Speed(balls[0]), 5555.5557f, 0.5f) << c.cars << balls[0];
        } else {
            EXPECT_TRUE(balls.empty()) << c.cars << run.out;
        }
    }
}

TEST(ScriptSimulate, FramesAtTheAskedRate)
{
    struct Case {
        const char* line;
        std::size_t frames;
    };
    const Case cases[] = {{"simulate 1\n", 30}, {"simulate 0.5 4\n", 2}, {"simulate 0\n", 0}, {"simulate 0.25 120\n", 30}};
    for (const Case& c : cases) {
        const RunResult run = RunScriptText(c.line);
        ASSERT_EQ(run.status, hostscript::kExitOk) << c.line << run.err;
        EXPECT_EQ(LinesStartingWith(run.out, "frame: ").size(), c.frames) << c.line;
    }
}

TEST(ScriptSimulate, BadArgumentsNameTheLine)
{
    const char* const lines[] = {"simulate",        "simulate x",   "simulate -1",  "simulate 601",
                                 "simulate nan",    "simulate 1 0", "simulate 1 121", "simulate 1 2.5",
                                 "simulate 1 2 3"};
    for (const char* line : lines) {
        const RunResult run = RunScriptText(std::string("frame\n") + line + "\nframe\n");
        EXPECT_EQ(run.status, hostscript::kExitBadInput) << line;
        EXPECT_THAT(run.err, StartsWith("error: line 2: ")) << line;
        EXPECT_THAT(run.err, HasSubstr("expected simulate SECONDS [FPS]")) << line;
        EXPECT_EQ(LinesStartingWith(run.out, "frame: ").size(), 1u) << line;
    }
}

class ScriptPictures : public ::testing::Test {
protected:
    // Width and height of a PNG file; 0 x 0 when it cannot be read.
    static std::pair<int, int> SizeOf(const std::filesystem::path& path)
    {
        int width = 0, height = 0, channels = 0;
        if (stbi_info(path.string().c_str(), &width, &height, &channels) == 0) return {0, 0};
        return {width, height};
    }

    // Not made yet: the runs make it themselves.
    ScratchFolder scratch;
    const std::filesystem::path directory = scratch / "pictures";
};

TEST_F(ScriptPictures, EveryFrameAndPageBecomesAPictureAndTheLinesStayTheSame)
{
    const std::string script = "canvas 320 180\n"
                               "camera 0 -1500 300 -1200 16384 0\n"
                               "ball 0 0 92.75 0 0 0\n"
                               "frame\n"
                               "page\n"
                               "simulate 0.2 10\n";
    const RunResult plain = RunScriptText(script);
    const RunResult pictured = RunScriptText(script, directory.string());
    ASSERT_EQ(pictured.status, hostscript::kExitOk) << pictured.err;
    EXPECT_EQ(pictured.out, plain.out);
    EXPECT_EQ(pictured.err, "pictures: writing 4 into " + directory.string() + "\npictures: 4 in " + directory.string() + "\n");

    const std::pair<int, int> canvas{320, 180}, page{640, 360};
    EXPECT_EQ(SizeOf(directory / "frame-0001.png"), canvas);
    EXPECT_EQ(SizeOf(directory / "frame-0002.png"), canvas);
    EXPECT_EQ(SizeOf(directory / "frame-0003.png"), canvas);
    EXPECT_EQ(SizeOf(directory / "page-0001.png"), page);
    EXPECT_FALSE(std::filesystem::exists(directory / "frame-0004.png"));
}

TEST_F(ScriptPictures, PicturesDrawnBeforeABadLineAreStillWritten)
{
    const RunResult run = RunScriptText("canvas 64 32\nframe\nsimulate soon\nframe\n", directory.string());
    EXPECT_EQ(run.status, hostscript::kExitBadInput);
    EXPECT_THAT(run.err, StartsWith("error: line 3: "));
    EXPECT_EQ(SizeOf(directory / "frame-0001.png"), (std::pair<int, int>{64, 32}));
    EXPECT_FALSE(std::filesystem::exists(directory / "frame-0002.png"));
}

TEST_F(ScriptPictures, AFolderThatCannotBeMadeStopsTheRunBeforeItStarts)
{
    std::filesystem::create_directories(directory);
    const std::filesystem::path file = directory / "a-file";
    { std::ofstream(file.string()) << "not a folder"; }
    const RunResult run = RunScriptText("frame\n", (file / "frames").string());
    EXPECT_EQ(run.status, hostscript::kExitBadInput);
    EXPECT_THAT(run.err, StartsWith("error: cannot make the folder " + (file / "frames").string()));
    EXPECT_EQ(run.out, "");
}

// Scenes whose numbers once reached a pixel conversion that could not hold them (the
// sanitizer build stopped on each). Each runs to its end and writes its frame; a camera
// nothing can be seen through draws the plain background that no camera draws.
TEST_F(ScriptPictures, HostileCamerasStillMakeTheirFrames)
{
    const std::string pinch = "canvas 320 180\nball 0 0 93 0 0 0\ncar 0 -120 180 0 600 -400\nhit\n";
    struct Case {
        std::string script;
        bool plainBackground;
    };
    const Case cases[] = {
        {"canvas 320 180\ncamera 0 0 100 0 0 0 fov nan\nframe\n", true}, // a colour from not a number
        {pinch + "camera 0 0 642 0 16384 0 fov 0\nframe\n", true},       // the banner's world text 2.1e9 off
        {pinch + "camera -inf 0 0 0 0 0\nframe\n", true},                // ... and at the end of the ints
        // Subnormal numbers, huge rotations and a tiny field of view: grid lines whose ends
        // are so far apart that their distance overflows a float.
        {"canvas 36 16\ncamera -1e-43 -0 1e-44 -2147483648 4510 24980 fov 1e-36\nframe\n", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(directory);
        const RunResult run = RunScriptText(c.script, directory.string());
        ASSERT_EQ(run.status, hostscript::kExitOk) << c.script << run.err;
        const std::string path = (directory / "frame-0001.png").string();
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << c.script;
        // The plain background's colour, in the top-left corner where no text goes.
        const bool plain = pixels[0] == 28 && pixels[1] == 32 && pixels[2] == 40;
        stbi_image_free(pixels);
        EXPECT_EQ(plain, c.plainBackground) << c.script;
    }
}

// A canvas no picture can have is reported with its size and the limit; the pictures
// before and after it, pages included, are still written, and the run ends in error.
TEST_F(ScriptPictures, ACanvasNoPictureCanHaveIsReportedAndTheOthersAreWritten)
{
    const RunResult run = RunScriptText("canvas 64 32\nframe\ncanvas 0 0\nframe\ncanvas 16385 8\nframe\n"
                                        "canvas 64 32\nframe\npage\n",
                                        directory.string());
    EXPECT_EQ(run.status, hostscript::kExitBadInput);
    const std::string limit = " pixels; a picture is 1 to 16384 pixels a side\n";
    EXPECT_THAT(run.err, HasSubstr("error: cannot write the picture " + (directory / "frame-0002.png").string() +
                                   ": the canvas is 0 x 0" + limit));
    EXPECT_THAT(run.err, HasSubstr("error: cannot write the picture " + (directory / "frame-0003.png").string() +
                                   ": the canvas is 16385 x 8" + limit));
    EXPECT_THAT(run.err, ::testing::EndsWith("pictures: 3 in " + directory.string() + "\n"));
    EXPECT_EQ(SizeOf(directory / "frame-0001.png"), (std::pair<int, int>{64, 32}));
    EXPECT_EQ(SizeOf(directory / "frame-0004.png"), (std::pair<int, int>{64, 32}));
    EXPECT_EQ(SizeOf(directory / "page-0001.png"), (std::pair<int, int>{640, 360}));
}

// A line that would take the run past its picture limit is refused before it runs,
// with the count, the limit and how to raise it; without pictures there is no limit.
TEST_F(ScriptPictures, ALineThatWouldPassThePictureLimitIsRefused)
{
    struct Case {
        const char* script;
        bool pictures;
        int status;
        std::size_t frames;
    };
    const Case cases[] = {
        {"frame\nframe\nframe\n", true, hostscript::kExitBadInput, 2},
        {"frame\nsimulate 1 2\n", true, hostscript::kExitBadInput, 1},
        {"simulate 0.5 4\n", true, hostscript::kExitOk, 2},
        {"frame\npage\npage\n", true, hostscript::kExitBadInput, 1},
        {"frame\nframe\nframe\n", false, hostscript::kExitOk, 3},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(directory);
        std::istringstream in(std::string("canvas 16 8\n") + c.script);
        std::ostringstream out, err;
        hostscript::RunOptions options;
        options.modulePath = SLAMFORGE_MODULE_PATH;
        options.framesDirectory = c.pictures ? directory.string() : "";
        options.maxPictures = 2;
        EXPECT_EQ(hostscript::RunScript(in, out, err, options), c.status) << c.script << err.str();
        EXPECT_EQ(LinesStartingWith(out.str(), "frame: ").size(), c.frames) << c.script;
        if (c.status == hostscript::kExitBadInput) {
            EXPECT_THAT(err.str(), HasSubstr("pictures in all, more than the limit of 2 (--max-pictures N raises it)"))
                << c.script;
        }
    }
}

// --clip: the animation alone (no picture, no page kept), its frames shown for the
// simulated time they stand for, on a 960 x 540 canvas shrunk to 480 x 270.
TEST_F(ScriptPictures, AClipIsTheAnimationAloneAtTheSimulatedPace)
{
    std::string script = "ball 0 0 92.75 0 800 0\npage\n";
    for (int i = 0; i < 80; ++i) script += "simulate 0.025\n";  // 2 s in lines of 3 steps
    hostscript::RunOptions options;
    options.pace = hostscript::Pace::None;  // the clip's pace is the world's, whatever the clock did
    options.clipPath = (directory / "clip.gif").string();
    const RunResult run = RunScriptWith(script, options);
    ASSERT_EQ(run.status, hostscript::kExitOk) << run.err;
    EXPECT_THAT(run.err, HasSubstr("clip: " + options.clipPath + ", 60 frames\n"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"clip.gif"});

    const ReadBack gif = ReadGif(options.clipPath);
    EXPECT_EQ(gif.width, 480);
    EXPECT_EQ(gif.height, 270);
    EXPECT_EQ(gif.frames, 60);
    EXPECT_NEAR(std::accumulate(gif.delays.begin(), gif.delays.end(), 0), 2000, 40);  // whole hundredths of a second, 3 or 4 a frame
}

// With --gif the frames are also one animation beside the pictures, frames of another
// canvas size left out of it.
TEST_F(ScriptPictures, TheFramesAlsoMakeOneAnimation)
{
    std::istringstream in("canvas 64 32\nframe\nframe\ncanvas 32 32\nframe\ncanvas 64 32\nframe\n");
    std::ostringstream out, err;
    hostscript::RunOptions options;
    options.modulePath = SLAMFORGE_MODULE_PATH;
    options.framesDirectory = directory.string();
    options.gifPath = (directory / "run.gif").string();
    ASSERT_EQ(hostscript::RunScript(in, out, err, options), hostscript::kExitOk) << err.str();
    const ReadBack gif = ReadGif(options.gifPath);
    EXPECT_EQ(gif.width, 64);
    EXPECT_EQ(gif.height, 32);
    EXPECT_EQ(gif.frames, 3);
}

} // namespace
