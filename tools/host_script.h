#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "standin/standin_host.h"

namespace standin {
class HostPhysics;
class LoadedPlugin;
} // namespace standin

// The stand-in host driven by a script: one command a line sets up the world, types on
// the console, raises a ball hit or draws a frame, and every event the plugin causes is
// written as one line of output. Used by the slamforge-host program and by its tests.
namespace hostscript {

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitModuleFailed = 1;  // the module could not be loaded, or its record was refused
constexpr int kExitBadInput = 2;      // a script line in error, or a bad command line

// The most pictures a run writes unless told otherwise: a run that would write more is
// refused at the line that would pass the limit (600 simulated seconds at 120 frames a
// second would be 72,000 pictures, some hours of writing).
constexpr long long kDefaultMaxPictures = 5000;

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
    // `wait` and `simulate` take real time, because the banner's display time runs on
    // the module's own clock. Off, they take none (the fuzz target's runs, where only
    // what happens matters, not when).
    bool realTime = true;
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

// A C stream read as a std::streambuf, a byte at a time from the stream's own buffer
// (so a terminal's line comes as soon as it is typed, NUL bytes included). A failed
// read (a folder, a device error) is not taken for the end: it throws
// std::system_error with the reason, which an istream with badbit exceptions on passes
// on. The stream stays its owner's.
class CFileBuffer : public std::streambuf {
public:
    explicit CFileBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type underflow() override;

private:
    std::FILE* file_;
    char byte_ = 0;
};

// The module `moduleFileName` in the running program's own folder (found through the
// system, or through `argv0` where it cannot say).
std::string ModuleBesideProgram(const char* argv0, const char* moduleFileName);

// Opens a script file to be read through a CFileBuffer; null, with the reason in
// `error`, for a folder or a file that cannot be opened.
std::FILE* OpenScriptFile(const std::string& path, std::string& error);

// The next line of `script` into `line`; false at the end, and then, when the stream
// could not be read to its end, the reason in `readError`.
bool ReadScriptLine(std::istream& script, std::string& line, std::string& readError);

// Loads the module, runs every line of `script`, unloads the module. Events go to
// `out`, errors and the prompt to `err`. Returns one of the exit statuses above; a
// script that cannot be read to its end is a bad input, with the reason the stream
// gives (its exception's, with badbit exceptions on).
int RunScript(std::istream& script, std::ostream& out, std::ostream& err, const RunOptions& options);

// The first words of every kind of script line, in the order the errors list them.
std::vector<std::string> ScriptLineKinds();

// Completion at a terminal: the words that can stand where the last word of `typed`
// (the line up to the cursor; empty when it ends in a blank) begins, each starting with
// what is typed of it: a line kind as the first word, a registered console command after
// `console`, `off` after `ball` or `camera`, `on` and `off` after `server`. Sorted.
std::vector<std::string> CompleteScriptWord(std::string_view typed, const std::vector<std::string>& consoleCommands);

// The words of one script line: a '#' starts a comment, blanks and tabs separate words.
std::vector<std::string_view> SplitScriptLine(std::string_view line);

// A decimal number, read the same in every locale, with `nan` and `inf` accepted. False
// unless the whole word is one number that a 32-bit float holds.
bool ParseScriptFloat(std::string_view word, float& value);

// A decimal whole number that a 32-bit signed integer holds.
bool ParseScriptInt(std::string_view word, int& value);

// The progress bar: `[####      ] done/total pictures`, `width` marks wide.
std::string ProgressBar(long long done, long long total, int width);

// `%.9g`, whatever the process locale.
std::string FormatG9(float value);

// One canvas call as its `draw:` line of the output, newline included.
void WriteCanvasCall(std::ostream& out, const standin::CanvasCall& call);

// Lets real time pass until the given moment; false ends the `simulate` or `wait` early.
using Waiter = std::function<bool(std::chrono::steady_clock::time_point until)>;

struct Session;

// A run driven one line at a time by a program with a loop of its own (the playground):
// the same lines, output and errors as RunScript, without pictures. The host keeps the
// console's lines (Host().ConsoleLines()) for the program to show.
class ScriptRun {
public:
    ScriptRun(std::ostream& out, const RunOptions& options);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Loads the module; false with the reason in `error` (status kExitModuleFailed).
    bool Load(std::string& error);
    // Runs one line, `number` counting from 1. kExitOk, or the exit status with the
    // message RunScript prints after "error: " in `error`.
    int RunLine(std::string_view line, long long number, std::string& error);
    // `simulate` and `wait` call this in place of sleeping.
    void SetWaiter(Waiter waiter);

    standin::Host& Host();
    standin::LoadedPlugin* Plugin() const;  // null while unloaded
    // The car `hit` raises the event with; 0 until a `car` line placed one.
    standin::ObjectAddress Car() const;
    // The physics `simulate` plays the world with, made at first use.
    standin::HostPhysics& Physics();
    // Settings pages drawn by `page` lines (each on a GUI context of the run's own).
    long long PagesDrawn() const;
    // Unloads the module in the safe order.
    void Unload();

private:
    std::unique_ptr<Session> session_;
};

} // namespace hostscript
