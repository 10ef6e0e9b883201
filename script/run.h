#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/run_types.h"
#include "standin/standin_host.h"

namespace standin {
class LoadedPlugin;
} // namespace standin

// The stand-in host driven by a script: one command a line sets up the world, types on
// the console, raises a ball hit or draws a frame, and every event the plugin causes is
// written as one line of output. Used by the slamforge-host program, the playground
// and their tests.
namespace hostscript {

// The most pictures a run writes unless told otherwise: a run that would write more is
// refused at the line that would pass the limit (600 simulated seconds at 120 frames a
// second would be 72,000 pictures, some hours of writing).
constexpr long long kDefaultMaxPictures = 5000;

// A clip's canvas unless its script sets one: shrunk to half for the animation.
constexpr int kClipCanvasWidth = 960;
constexpr int kClipCanvasHeight = 540;

struct RunOptions {
    std::string modulePath;
    // A person at a terminal: a prompt before each line, and a bad line is reported
    // without ending the session.
    bool interactive = false;
    // Where every `frame` (also those `simulate` draws) and `page` is written as a PNG
    // picture, frame-0001.png and page-0001.png on; empty for no pictures.
    std::string framesDirectory;
    // With framesDirectory: where the frames are also written as one animated GIF, at
    // the pace they were drawn, shrunk to 480 pixels wide at most; empty for none.
    std::string gifPath;
    // Without framesDirectory: where the frames go as one animated GIF and nothing else
    // (no picture kept), at the pace of the simulated time, on a canvas of
    // kClipCanvasWidth x kClipCanvasHeight unless the script sets one, the camera
    // following the ball unless the script places or points it; empty for none.
    std::string clipPath;
    Pace pace = Pace::WhileTheBannerMayShow;
    // The most pictures the run may write, frames and pages together.
    long long maxPictures = kDefaultMaxPictures;
    // Progress while the pictures are written, on `err`: a bar redrawn in place when it
    // is a terminal; otherwise a line every few seconds.
    bool progressBar = false;
    // When set, a short account of the run is written here besides the full output:
    // the console lines, each touch with what became of it and the ball's speed in km/h
    // before and after, how long the banner showed, each page, and where the pictures
    // are.
    std::ostream* story = nullptr;
    // Whether `interactive` shows its own prompt; off when the reader shows one (the
    // program's line editor at a terminal).
    bool showPrompt = true;
    // When set, kept up to date with the console commands registered, for a reader that
    // completes them.
    std::vector<std::string>* registeredCommands = nullptr;
    // How error messages name the script: a path, or "standard input".
    std::string scriptName = "the script";
};

// Loads the module, runs every line of `script`, unloads the module. Events go to
// `out`, errors and the prompt to `err`. Returns one of the exit statuses above; a
// script that cannot be read to its end is a bad input, with the reason the stream
// gives (its exception's, with badbit exceptions on). Each `simulate` and `wait` runs
// as ScriptRun::RunLine runs it.
int RunScript(std::istream& script, std::ostream& out, std::ostream& err, const RunOptions& options);

struct Session;

// A run driven one line at a time by a program with a loop of its own (the playground):
// the same lines, output and errors as RunScript, without pictures. The host keeps the
// console's lines (Host().ConsoleLines()) for the program to show.
//
// A `simulate` or `wait` takes time (see Pace). StartLine only starts it; the program's loop
// then lets the time pass as it likes (drawing its window meanwhile) and advances it:
//
//     int status = run.StartLine(line, number, error);
//     while (status == kExitOk && run.Busy()) {
//         const Clock::time_point due = run.NextDue();
//         DrawWindowUntil(due);        // the program's own work while the time passes
//         if (windowClosed) { run.Stop(); break; }
//         run.Advance(due);            // the one step due then (or the wait's end)
//     }
//
// RunLine is that loop with a sleep for the program's work. With Pace::None in the
// options, StartLine runs every line whole and Busy() stays false. The times are the
// run's own clock's (RunNow), which is the real one under Pace::RealTime.
class ScriptRun {
public:
    ScriptRun(std::ostream& out, const RunOptions& options);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Loads the module; false with the reason in `error` (status kExitModuleFailed).
    bool Load(std::string& error);

    // Starts one line, `number` counting from 1: the whole line is read, and applied
    // only when all of it is good. kExitOk, or the exit status with the message
    // RunScript prints after "error: " in `error`. Only while not Busy().
    int StartLine(std::string_view line, long long number, std::string& error);
    // Whether the line started last is a `simulate` or `wait` still running.
    bool Busy() const;
    // While Busy(): when the next physics step is due, or the `wait` ends.
    Clock::time_point NextDue() const;
    // Runs the physics steps due by `now` (their touches, `ball:` lines and frames), or
    // ends the `wait` when `now` is past its end. Nothing while not Busy().
    void Advance(Clock::time_point now);
    // Ends the running `simulate` or `wait` where it stands (the window closed).
    void Stop();
    // StartLine, then sleeps until each NextDue() and advances: the whole line has run
    // when it returns.
    int RunLine(std::string_view line, long long number, std::string& error);
    // One step of the world outside any line (the program's own play), as `simulate`
    // steps it, but drawing no frame and writing no line: what it raised. Only while not
    // Busy().
    const standin::StepEvents& Step();
    // The simulated seconds the run's lines count (as a `goal:` line tells them): since
    // the script began, or since its last cut.
    double LineSeconds() const;
    // Who hears of each step and `hit` from now on (null for none); it outlives the run.
    void SetObserver(StepObserver* observer);

    standin::Host& Host();
    standin::LoadedPlugin* Plugin() const;  // null while unloaded
    // The car `hit` raises the event with; 0 until a `car` line placed one.
    standin::ObjectAddress Car() const;
    // The second car (`car2`); 0 until one is placed.
    standin::ObjectAddress SecondCar() const;
    // Makes the world anew from the bodies as they stand (a reset: what follows plays
    // out as it would in a fresh run).
    void RenewWorld();
    // Ends a running `simulate` or `wait` and unloads the module in the safe order. False,
    // with the reason in `error` (status kExitModuleFailed), when the module's destroy
    // entry threw.
    bool Unload(std::string& error);

private:
    std::unique_ptr<Session> session_;
};

} // namespace hostscript
