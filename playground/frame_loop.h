#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "pictures/picture.h"

// The frame loop: one frame at a time (input, the world's steps, the scene, the GUI
// windows, the swap) at the display's refresh, the script player driven from it, or the
// benchmark's frames as fast as they come.
namespace playground {

struct App;
struct Options;
struct Situation;

struct FrameLoop {
    long long frames = 0;
    double refreshSeconds = 1.0 / 60.0;  // the display's, read when the window opens
    std::chrono::steady_clock::time_point nextFrame = std::chrono::steady_clock::now();
    bool wantScreenshot = false;  // read the next frame back into `screenshot`
    pictures::Picture screenshot;
    bool benchmarking = false;  // no pacing; the times below are kept
    std::vector<double> frameMilliseconds;
    // Of which the program's own work: input, the world's steps, the scene described,
    // every OpenGL call issued; all before the frame is handed to the driver.
    std::vector<double> ownMilliseconds;
    std::vector<double> swapMilliseconds;  // of which showing the frame (the driver draws it here)
};

// Places a situation (the Situations window's buttons, the reset): the world made anew
// from its lines, recorded, the trail and the step clock cleared.
void RunSituation(App& app, const Situation& situation);

// One frame, its parts in order: events, a script's lines due, input and the play (free
// play's steps), the camera, the scene described, the GUI windows, the clip followed,
// the frame drawn and shown, the pace kept. False once the window is to close.
bool Frame(App& app);

// The script first (app.script, when there is one), then the player's until the window
// closes or `--quit-after` has passed; the screenshot taken of the last frame. The exit
// status.
int RunWindow(App& app, const Options& options);
// `--bench`: the script played first (when there is one; its frames are not counted),
// then the frames drawn as fast as they come and their times printed. The exit status.
int RunBenchmark(App& app, const Options& options);

} // namespace playground
