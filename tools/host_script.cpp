#include "tools/host_script.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "standin/frame_picture.h"
#include "standin/gui_host.h"
#include "standin/gui_picture.h"
#include "standin/physics.h"
#include "standin/plugin_loader.h"
#include "standin/standin_host.h"

namespace hostscript {

using Clock = std::chrono::steady_clock;

// Everything a run works on: the stand-in world, the loaded module and the counters of
// the output lines.
struct Session {
    Session(std::ostream& out, std::string modulePath) : out(out), modulePath(std::move(modulePath))
    {
        host.SetConsoleListener([this](const std::string& line) { this->out << "console: " << line << '\n'; });
    }

    bool Load(std::string& error)
    {
        plugin = standin::LoadedPlugin::Load(host, modulePath, error);
        return plugin != nullptr;
    }

    std::ostream& out;
    std::string modulePath;
    standin::Host host;  // outlives the module, which is unloaded first
    std::unique_ptr<standin::LoadedPlugin> plugin;
    // The host's GUI, made at the first page after each load: a module loaded again
    // is handed a fresh context before it first draws.
    std::unique_ptr<standin::GuiHost> gui;
    standin::ObjectAddress car = 0;        // the car `hit` raises the event with
    standin::ObjectAddress secondCar = 0;  // another car, for played-out scenes
    long long frames = 0;
    long long pages = 0;
    // Made at the first `simulate`; remembers which contacts have begun.
    std::unique_ptr<standin::HostPhysics> physics;
    // How `simulate` and `wait` let real time pass: sleeping, unless a program with its
    // own loop (the playground) keeps drawing meanwhile. False ends the line early.
    Waiter waitUntil = [](Clock::time_point until) {
        std::this_thread::sleep_until(until);
        return true;
    };

    // Pictures, with --frames. A frame is kept as a snapshot and made into a picture only
    // after the run (or after each line typed at a terminal): making one takes longer
    // than a frame lasts, and the banner's display time runs on the real clock, so the
    // lines after a frame must not wait for its picture.
    std::string framesDirectory;
    standin::Font font;
    std::vector<std::pair<std::string, standin::FrameScene>> pendingFrames;
    std::vector<std::pair<std::string, standin::Picture>> pendingPages;
    long long picturesWritten = 0;
};

namespace {

using Words = std::vector<std::string_view>;

// The longest `wait` a script may ask for, in seconds: a day.
constexpr float kMaxWaitSeconds = 86400.0f;
// The longest `simulate`, in seconds (it runs in real time), and its frames a second.
constexpr float kMaxSimulateSeconds = 600.0f;
constexpr int kDefaultSimulateFramesPerSecond = 30;

std::string ToText(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// frame-0001.png and on.
std::string PictureName(const char* stem, long long number)
{
    char name[48];
    std::snprintf(name, sizeof(name), "%s-%04lld.png", stem, number);
    return name;
}

// Writes the pictures not yet written; false, with the path in `error`, at the first
// that cannot be.
bool WritePendingPictures(Session& session, std::string& error)
{
    const std::filesystem::path directory(session.framesDirectory);
    auto write = [&](const std::string& name, const standin::Picture& picture) {
        const std::string path = (directory / name).string();
        if (standin::WritePng(picture, path)) {
            ++session.picturesWritten;
            return true;
        }
        error = "cannot write the picture " + path;
        return false;
    };
    bool written = true;
    for (const auto& [name, scene] : session.pendingFrames)
        written = written && write(name, standin::RenderFramePicture(scene, session.font));
    for (const auto& [name, picture] : session.pendingPages) written = written && write(name, picture);
    session.pendingFrames.clear();
    session.pendingPages.clear();
    return written;
}

// Ends a run: the pictures still to write, then the status (a bad input one when a
// picture could not be written).
int FinishRun(Session& session, std::ostream& out, std::ostream& err, int status)
{
    std::string error;
    const bool written = WritePendingPictures(session, error);
    out.flush();
    if (!written) err << "error: " << error << '\n';
    if (!session.framesDirectory.empty())
        err << "pictures: " << ToText(session.picturesWritten) << " in " << session.framesDirectory << '\n';
    return written ? status : kExitBadInput;
}

enum class Outcome {
    Done,
    BadShape,      // wrong words or count: the line's expected form says it all
    BadWord,       // `error` names the word in error; the expected form follows it
    BadState,      // `error` says why the line cannot run now
    ModuleFailed,  // `error` says why the module could not be loaded
};

// One kind of script line: its first word, what it expects, and the function that reads
// the rest of the line and, only when all of it is good, applies it.
struct LineKind {
    const char* word;
    const char* expected;
    bool allowedWhileUnloaded;
    Outcome (*run)(Session& session, const Words& args, std::string& error);
};

// Reads `count` numbers from args[first...] into `values`; on failure names the word.
bool ReadFloats(const Words& args, std::size_t first, std::size_t count, float* values, std::string& error)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!ParseScriptFloat(args[first + i], values[i])) {
            error = "'" + std::string(args[first + i]) + "' is not a number";
            return false;
        }
    }
    return true;
}

bool ReadInts(const Words& args, std::size_t first, std::size_t count, int* values, std::string& error)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!ParseScriptInt(args[first + i], values[i])) {
            error = "'" + std::string(args[first + i]) + "' is not a whole number";
            return false;
        }
    }
    return true;
}

Outcome RunConsole(Session& session, const Words& args, std::string& /*error*/)
{
    if (args.empty()) return Outcome::BadShape;
    std::string typed;
    for (std::string_view word : args) {
        if (!typed.empty()) typed += ' ';
        typed += word;
    }
    session.host.Execute(typed);
    return Outcome::Done;
}

Outcome RunBall(Session& session, const Words& args, std::string& error)
{
    if (args.size() == 1 && args[0] == "off") {
        session.host.RemoveBall();
        return Outcome::Done;
    }
    if (args.size() != 6) return Outcome::BadShape;
    float v[6];
    if (!ReadFloats(args, 0, 6, v, error)) return Outcome::BadWord;
    session.host.SetBall(Vector{v[0], v[1], v[2]}, Vector{v[3], v[4], v[5]});
    return Outcome::Done;
}

// Places the car kept in `slot`, adding it to the world the first time.
Outcome PlaceCar(Session& session, standin::ObjectAddress& slot, const Words& args, std::string& error)
{
    if (args.size() != 6) return Outcome::BadShape;
    float v[6];
    if (!ReadFloats(args, 0, 6, v, error)) return Outcome::BadWord;
    const Vector location{v[0], v[1], v[2]}, velocity{v[3], v[4], v[5]};
    if (slot == 0)
        slot = session.host.AddCar(location, velocity);
    else
        session.host.Place(slot, location, velocity);
    return Outcome::Done;
}

Outcome RunCar(Session& session, const Words& args, std::string& error)
{
    return PlaceCar(session, session.car, args, error);
}

// A second car only plays in `simulate`, which raises the hit event with whichever car
// touches the ball; `hit` stays with the first.
Outcome RunSecondCar(Session& session, const Words& args, std::string& error)
{
    return PlaceCar(session, session.secondCar, args, error);
}

Outcome RunCamera(Session& session, const Words& args, std::string& error)
{
    if (args.size() == 1 && args[0] == "off") {
        session.host.RemoveCamera();
        return Outcome::Done;
    }
    const bool withFov = args.size() == 8 && args[6] == "fov";
    if (args.size() != 6 && !withFov) return Outcome::BadShape;
    float location[3];
    int rotation[3];
    float fovDegrees = standin::Host::kDefaultFovDegrees;
    if (!ReadFloats(args, 0, 3, location, error) || !ReadInts(args, 3, 3, rotation, error) ||
        (withFov && !ReadFloats(args, 7, 1, &fovDegrees, error)))
        return Outcome::BadWord;
    session.host.SetCamera(Vector{location[0], location[1], location[2]}, Rotator{rotation[0], rotation[1], rotation[2]},
                           fovDegrees);
    return Outcome::Done;
}

Outcome RunServer(Session& session, const Words& args, std::string& /*error*/)
{
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return Outcome::BadShape;
    session.host.SetServer(args[0] == "on");
    return Outcome::Done;
}

Outcome RunCanvas(Session& session, const Words& args, std::string& error)
{
    if (args.size() != 2) return Outcome::BadShape;
    int size[2];
    if (!ReadInts(args, 0, 2, size, error)) return Outcome::BadWord;
    if (size[0] < 0 || size[1] < 0) {
        error = "a canvas size is never negative";
        return Outcome::BadWord;
    }
    session.host.SetCanvasSize(size[0], size[1]);
    return Outcome::Done;
}

Outcome RunHit(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    session.host.RaiseBallHit(session.car);
    // Without a ball in the world there is no velocity to show.
    if (session.host.Ball() != 0) {
        const Vector velocity = session.host.Velocity(session.host.Ball());
        session.out << "ball: " << FormatG9(velocity.X) << ' ' << FormatG9(velocity.Y) << ' ' << FormatG9(velocity.Z)
                    << '\n';
    }
    return Outcome::Done;
}

void WriteCanvasCall(std::ostream& out, const standin::CanvasCall& call)
{
    using Kind = standin::CanvasCall::Kind;
    switch (call.kind) {
    case Kind::Color:
        out << "draw: color " << ToText(call.red) << ' ' << ToText(call.green) << ' ' << ToText(call.blue) << ' '
            << ToText(call.alpha) << '\n';
        break;
    case Kind::Position:
        out << "draw: position " << ToText(call.position.X) << ' ' << ToText(call.position.Y) << '\n';
        break;
    case Kind::Text:
        out << "draw: text " << FormatG9(call.xScale) << ' ' << FormatG9(call.yScale) << ' ' << call.text << '\n';
        break;
    }
}

void DrawOneFrame(Session& session)
{
    session.host.DrawFrame();
    for (const standin::CanvasCall& call : session.host.CanvasCalls()) WriteCanvasCall(session.out, call);
    session.out << "frame: " << ToText(++session.frames) << '\n';
    if (!session.framesDirectory.empty())
        session.pendingFrames.emplace_back(PictureName("frame", session.frames), standin::SceneOf(session.host));
}

Outcome RunFrame(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    DrawOneFrame(session);
    return Outcome::Done;
}

// Plays the world forward in real time, so that the banner's clock agrees with the
// simulated one: each ball touch that begins raises the hit event and prints the ball's
// velocity after it, as `hit` does, and frames are drawn at the asked rate.
Outcome RunSimulate(Session& session, const Words& args, std::string& error)
{
    if (args.empty() || args.size() > 2) return Outcome::BadShape;
    float seconds = 0.0f;
    if (!ReadFloats(args, 0, 1, &seconds, error)) return Outcome::BadWord;
    if (!(seconds >= 0.0f && seconds <= kMaxSimulateSeconds)) {
        error = "'" + std::string(args[0]) + "' is not a time from 0 to 600 seconds";
        return Outcome::BadWord;
    }
    int framesPerSecond = kDefaultSimulateFramesPerSecond;
    if (args.size() == 2) {
        if (!ReadInts(args, 1, 1, &framesPerSecond, error)) return Outcome::BadWord;
        if (framesPerSecond < 1 || framesPerSecond > standin::kPhysicsStepsPerSecond) {
            error = "'" + std::string(args[1]) + "' is not a rate from 1 to 120 frames a second";
            return Outcome::BadWord;
        }
    }
    if (session.physics == nullptr) session.physics = std::make_unique<standin::HostPhysics>(session.host);
    const int steps = standin::StepsFor(seconds);
    const auto start = Clock::now();
    const std::chrono::duration<double> stepTime(1.0 / standin::kPhysicsStepsPerSecond);
    for (int step = 1; step <= steps; ++step) {
        if (!session.waitUntil(start + std::chrono::duration_cast<Clock::duration>(step * stepTime))) break;
        const std::vector<standin::ObjectAddress> hits = session.physics->Step();
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const Vector velocity = session.host.Velocity(session.host.Ball());
            session.out << "ball: " << FormatG9(velocity.X) << ' ' << FormatG9(velocity.Y) << ' '
                        << FormatG9(velocity.Z) << '\n';
        }
        if (standin::FramesDueBy(step, framesPerSecond) > standin::FramesDueBy(step - 1, framesPerSecond))
            DrawOneFrame(session);
    }
    return Outcome::Done;
}

Outcome RunPage(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    if (BakkesMod::Plugin::PluginSettingsWindow* page = session.plugin->SettingsWindow()) {
        if (session.gui == nullptr) session.gui = std::make_unique<standin::GuiHost>();
        const ImDrawData* drawn = session.gui->DrawPage(*page);
        // The draw data lasts only until the next page: the picture is made now.
        if (!session.framesDirectory.empty())
            session.pendingPages.emplace_back(PictureName("page", session.pages + 1),
                                              standin::RenderGuiPicture(session.gui->Context(), drawn));
    }
    session.out << "page: " << ToText(++session.pages) << '\n';
    return Outcome::Done;
}

Outcome RunWait(Session& session, const Words& args, std::string& error)
{
    if (args.size() != 1) return Outcome::BadShape;
    float seconds = 0.0f;
    if (!ReadFloats(args, 0, 1, &seconds, error)) return Outcome::BadWord;
    if (!(seconds >= 0.0f && seconds <= kMaxWaitSeconds)) {
        error = "'" + std::string(args[0]) + "' is not a time from 0 to 86400 seconds";
        return Outcome::BadWord;
    }
    session.waitUntil(Clock::now() + std::chrono::nanoseconds(static_cast<long long>(double(seconds) * 1e9)));
    return Outcome::Done;
}

Outcome RunUnload(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    session.gui.reset();
    session.plugin.reset();  // unloads in the safe order
    return Outcome::Done;
}

Outcome RunLoad(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    if (session.plugin != nullptr) {
        error = "the module is already loaded; expected unload before load";
        return Outcome::BadState;
    }
    return session.Load(error) ? Outcome::Done : Outcome::ModuleFailed;
}

// Every line a script may hold, by its first word.
const LineKind kLineKinds[] = {
    {"console", "console WORDS...", false, RunConsole},
    {"ball", "ball X Y Z VX VY VZ or ball off", false, RunBall},
    {"car", "car X Y Z VX VY VZ", false, RunCar},
    {"car2", "car2 X Y Z VX VY VZ", false, RunSecondCar},
    {"camera", "camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off", false, RunCamera},
    {"server", "server on or server off", false, RunServer},
    {"canvas", "canvas W H", false, RunCanvas},
    {"hit", "hit", false, RunHit},
    {"frame", "frame", false, RunFrame},
    {"page", "page", false, RunPage},
    {"simulate", "simulate SECONDS [FPS]", false, RunSimulate},
    {"wait", "wait SECONDS", false, RunWait},
    {"unload", "unload", false, RunUnload},
    {"load", "load", true, RunLoad},
};

const LineKind* FindKind(std::string_view word)
{
    for (const LineKind& kind : kLineKinds)
        if (word == kind.word) return &kind;
    return nullptr;
}

// from_chars takes no plus sign (nor any locale); one leading plus is allowed here so
// that "+5" reads as a person means it.
std::string_view WithoutPlus(std::string_view word)
{
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
    return word;
}

std::string UnknownLine(std::string_view word)
{
    std::string error = "unknown command '" + std::string(word) + "'; expected one of";
    for (const LineKind& kind : kLineKinds) {
        error += ' ';
        error += kind.word;
    }
    return error;
}

// Runs one script line. kExitOk, or the run's exit status with the message to print
// after "error: " in `error`.
int RunOneLine(Session& session, std::string_view line, long long number, std::string& error)
{
    const Words words = SplitScriptLine(line);
    if (words.empty()) return kExitOk;

    const LineKind* kind = FindKind(words[0]);
    Outcome outcome = Outcome::BadState;
    error.clear();
    if (kind == nullptr)
        error = UnknownLine(words[0]);
    else if (session.plugin == nullptr && !kind->allowedWhileUnloaded)
        error = "the module is unloaded; expected load";
    else
        outcome = kind->run(session, Words(words.begin() + 1, words.end()), error);

    if (outcome == Outcome::Done) return kExitOk;
    if (outcome == Outcome::ModuleFailed) return kExitModuleFailed;
    if (outcome == Outcome::BadShape) error = std::string("expected ") + kind->expected;
    if (outcome == Outcome::BadWord) error = error + "; expected " + kind->expected;
    error = "line " + ToText(number) + ": " + error;
    return kExitBadInput;
}

} // namespace

std::vector<std::string_view> SplitScriptLine(std::string_view line)
{
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    constexpr std::string_view kBlanks = " \t\r\v\f";
    for (std::size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;
         start = line.find_first_not_of(kBlanks, start)) {
        const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

bool ParseScriptFloat(std::string_view word, float& value)
{
    word = WithoutPlus(word);
    float parsed = 0.0f;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || word.empty()) return false;
    value = parsed;
    return true;
}

bool ParseScriptInt(std::string_view word, int& value)
{
    word = WithoutPlus(word);
    int parsed = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), parsed, 10);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || word.empty()) return false;
    value = parsed;
    return true;
}

std::string FormatG9(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}

int RunScript(std::istream& script, std::ostream& out, std::ostream& err, const RunOptions& options)
{
    Session session(out, options.modulePath);
    std::string error;
    if (!options.framesDirectory.empty()) {
        session.framesDirectory = options.framesDirectory;
        std::error_code made;
        std::filesystem::create_directories(options.framesDirectory, made);
        if (made) {
            err << "error: cannot make the folder " << options.framesDirectory << ": " << made.message() << '\n';
            return kExitBadInput;
        }
        if (!session.font.Load(standin::kDefaultFontPath)) {
            err << "error: cannot read the font " << standin::kDefaultFontPath << '\n';
            return kExitBadInput;
        }
    }
    if (!session.Load(error)) {
        out.flush();
        err << "error: " << error << '\n';
        return kExitModuleFailed;
    }

    std::string line;
    for (long long number = 1;; ++number) {
        if (options.interactive) {
            out.flush();
            err << "> " << std::flush;
        }
        if (!std::getline(script, line)) break;
        const int status = RunOneLine(session, line, number, error);
        if (status == kExitOk) {
            // Someone at a terminal waits for each picture; a script's wait till the end.
            if (options.interactive && !WritePendingPictures(session, error)) {
                out.flush();
                err << "error: " << error << '\n';
            }
            continue;
        }
        out.flush();
        err << "error: " << error << '\n';
        if (status == kExitModuleFailed || !options.interactive) return FinishRun(session, out, err, status);
    }
    if (options.interactive) err << '\n';
    return FinishRun(session, out, err, kExitOk);
}

ScriptRun::ScriptRun(std::ostream& out, const RunOptions& options)
    : session_(std::make_unique<Session>(out, options.modulePath))
{
}

ScriptRun::~ScriptRun() = default;

bool ScriptRun::Load(std::string& error) { return session_->Load(error); }

int ScriptRun::RunLine(std::string_view line, long long number, std::string& error)
{
    return RunOneLine(*session_, line, number, error);
}

void ScriptRun::SetWaiter(Waiter waiter) { session_->waitUntil = std::move(waiter); }

standin::Host& ScriptRun::Host() { return session_->host; }

standin::LoadedPlugin* ScriptRun::Plugin() const { return session_->plugin.get(); }

standin::ObjectAddress ScriptRun::Car() const { return session_->car; }

standin::HostPhysics& ScriptRun::Physics()
{
    if (session_->physics == nullptr) session_->physics = std::make_unique<standin::HostPhysics>(session_->host);
    return *session_->physics;
}

long long ScriptRun::PagesDrawn() const { return session_->pages; }

void ScriptRun::Unload()
{
    session_->gui.reset();
    session_->plugin.reset();
}

} // namespace hostscript
