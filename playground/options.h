#pragma once

#include <string>

// The playground's command line.
namespace playground {

constexpr const char* kUsage =
    "usage: slamforge-playground [--module PATH] [--script FILE] [--size WxH] [--screenshot FILE]\n"
    "                            [--quit-after SECONDS] [--log] [--bench FRAMES]\n"
    "  --module PATH        the plugin module (default: the one built beside this program)\n"
    "  --script FILE        plays a slamforge-host script in the window, in real time\n"
    "  --size WxH           window size (default 1280x720)\n"
    "  --screenshot FILE    writes the last frame shown as PNG when the program ends\n"
    "  --quit-after SECONDS ends that long after the start (after the script, with one)\n"
    "  --log                writes console lines, overlay draw calls and touches to standard output\n"
    "  --bench FRAMES       draws that many frames as fast as it can with the banner showing,\n"
    "                       then prints the frame time's median and 99th percentile\n";

struct Options {
    std::string modulePath;  // empty: the one beside the program
    std::string scriptPath;
    int width = 1280, height = 720;
    std::string screenshotPath;
    double quitAfterSeconds = -1.0;  // below 0: when the window closes
    bool log = false;
    int benchFrames = 0;
};

// False, leaving `options` part-read, for an unknown option, one without its value, or a
// value out of range; then kUsage is the answer.
bool ReadOptions(int argc, const char* const* argv, Options& options);

// Window size from "WxH": both whole numbers 64..16384.
bool ParseSize(const std::string& text, int& width, int& height);

} // namespace playground
