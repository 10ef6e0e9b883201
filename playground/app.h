#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "playground/frame_loop.h"
#include "playground/options.h"
#include "playground/play.h"
#include "playground/renderer.h"
#include "playground/replay.h"
#include "playground/script_player.h"
#include "playground/training.h"
#include "playground/transcript.h"
#include "pictures/frame_picture.h"
#include "pictures/picture.h"
#include "script/run.h"

struct GLFWwindow;
struct ImGuiContext;

namespace playground {

// The console window's own state: the input line, the lines typed before, a note of the
// names a Tab could not choose between.
struct ConsoleState {
    char input[256] = {};
    std::vector<std::string> history;
    int historyPosition = -1;  // -1: a new line
    std::string completionNote;
    long long linesShown = 0;  // scrolls to the end when the host has shown more
};

// A goal's message over the scene: the goals seen when it was last set, its text, until
// when it shows.
struct GoalMessageState {
    int goalsSeen = 0;
    char text[64] = {};
    Clock::time_point until;
};

// The whole program's state: the world and module (through the script run), the window,
// and each part's own.
struct App {
    hostscript::ScriptRun* run = nullptr;
    Transcript* transcript = nullptr;
    GLFWwindow* window = nullptr;
    ImGuiContext* gui = nullptr;
    pictures::Font font;
    pictures::FrameScene scene;  // this frame's, as the GPU draws it
    GlScene gl;
    PlayState play;
    PlayObserver* observer = nullptr;  // hears of the run's steps and hits
    ScriptPlayer* script = nullptr;    // the script the session starts with, if any
    ConsoleState console;
    ReplayState replay;
    FrameLoop loop;
    Training training;
    int drillChoice = 0;  // the Training window's, into Drills()
    std::vector<SessionRates> sessionRates;  // the history's sessions before this one
    GoalMessageState goalMessage;
    bool windowsHidden = false;      // H: every GUI window hidden (the plugin's overlay stays)
    std::string cameraSettingsPath;  // where the Camera window's settings are kept; empty: nowhere
    StartCamera startCamera = StartCamera::Default;  // --camera
};

} // namespace playground
