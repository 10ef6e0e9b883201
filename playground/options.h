#pragma once

#include <cstdint>
#include <string>

// The playground's command line.
namespace playground {

// The window's size, in pixels a side. At most 8K UHD (7680 x 4320), the largest display
// in common use: a larger window cannot be seen whole, while its scene picture (4 bytes a
// pixel, 133 MB at 7680 x 4320) and the time to draw it grow with it; 7680 also lies
// within the 8192-pixel textures of the first OpenGL 3.3 graphics chips. A window is
// held to these when resized too.
constexpr int kMinWindowSidePixels = 64;
constexpr int kMaxWindowWidthPixels = 7680;
constexpr int kMaxWindowHeightPixels = 4320;

constexpr const char* kUsage =
    "usage: slamforge-playground [--module PATH] [--script FILE] [--size WxH] [--screenshot FILE]\n"
    "                            [--quit-after SECONDS] [--log] [--bench FRAMES] [--record FILE]\n"
    "                            [--camera follow|orbit|ball] [--drill NAME [--seed N]]\n"
    "       slamforge-playground --version\n"
    "  --module PATH        the plugin module (default: the one built beside this program)\n"
    "  --script FILE        plays a slamforge-host script in the window, in real time\n"
    "  --size WxH           window size (default 1280x720), from 64x64 to 7680x4320: the\n"
    "                       largest common display (8K UHD); a larger window is refused\n"
    "  --screenshot FILE    writes the last frame shown as PNG when the program ends\n"
    "  --quit-after SECONDS ends that long after the start (after the script, with one)\n"
    "  --log                writes console lines, overlay draw calls and touches to standard output\n"
    "  --bench FRAMES       draws that many frames as fast as it can with the banner showing\n"
    "                       (after the script, with one), then prints the frame time's\n"
    "                       median and 99th percentile\n"
    "  --record FILE        writes the whole session as a replay (a slamforge-host script)\n"
    "                       when the program ends\n"
    "  --drill NAME         starts that pinch drill at once (after the script, with one):\n"
    "                       Resting ball, Rolling ball, Wall or Kickoff\n"
    "  --seed N             the drill's first seed, 0 to 4294967295 (default: drawn)\n"
    "  --camera CAMERA      starts with that camera, over a script's own: follow (behind the\n"
    "                       car), orbit (round the ball) or ball (the ball camera on)\n"
    "  --version            prints the program's name and version, and ends\n";

// The camera the player starts with: the playground's own (a script's as it places it,
// else following the car), or one chosen with --camera.
enum class StartCamera { Default, Follow, Orbit, Ball };
constexpr const char* kStartCameraWords[] = {"", "follow", "orbit", "ball"};  // by StartCamera

struct Options {
    std::string modulePath;  // empty: the one beside the program
    std::string scriptPath;
    int width = 1280, height = 720;
    std::string screenshotPath;
    double quitAfterSeconds = -1.0;  // below 0: when the window closes
    bool log = false;
    int benchFrames = 0;
    std::string recordPath;  // empty: no replay written at the end
    std::string drill;       // empty: no drill at the start
    bool seedGiven = false;
    std::uint32_t seed = 0;
    StartCamera camera = StartCamera::Default;
    bool version = false;  // --version: the name and version printed, no window
};

// False, leaving `options` part-read, for an unknown option, one without its value, or a
// value out of range; then kUsage is the answer, after what was wrong when `error` says.
bool ReadOptions(int argc, const char* const* argv, Options& options, std::string& error);

// Window size from "WxH", whole numbers within the bounds above; false with the reason
// in `error` when not.
bool ParseSize(const std::string& text, int& width, int& height, std::string& error);

} // namespace playground
