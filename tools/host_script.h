#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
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

struct RunOptions {
    std::string modulePath;
    // A person at a terminal: a prompt before each line, and a bad line is reported
    // without ending the session.
    bool interactive = false;
    // Where every `frame` (also those `simulate` draws) and `page` is written as a PNG
    // picture, frame-0001.png and page-0001.png on; empty for no pictures.
    std::string framesDirectory;
};

// Loads the module, runs every line of `script`, unloads the module. Events go to
// `out`, errors and the prompt to `err`. Returns one of the exit statuses above.
int RunScript(std::istream& script, std::ostream& out, std::ostream& err, const RunOptions& options);

// The words of one script line: a '#' starts a comment, blanks and tabs separate words.
std::vector<std::string_view> SplitScriptLine(std::string_view line);

// A decimal number, read the same in every locale, with `nan` and `inf` accepted. False
// unless the whole word is one number that a 32-bit float holds.
bool ParseScriptFloat(std::string_view word, float& value);

// A decimal whole number that a 32-bit signed integer holds.
bool ParseScriptInt(std::string_view word, int& value);

// `%.9g`, whatever the process locale.
std::string FormatG9(float value);

// Lets real time pass until the given moment; false ends the `simulate` or `wait` early.
using Waiter = std::function<bool(std::chrono::steady_clock::time_point until)>;

struct Session;

// A run driven one line at a time by a program with a loop of its own (the playground):
// the same lines, output and errors as RunScript, without pictures.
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
