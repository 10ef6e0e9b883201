// slamforge-playground: the stand-in host as a desktop program. Loads the plugin module at
// run time, shows the stand-in world live with the plugin's overlay drawn over it, its
// settings page in a Dear ImGui window, the host's console, and a car to drive.
//
//     slamforge-playground [--module PATH] [--script FILE] [--size WxH] [--screenshot FILE]
//                          [--quit-after SECONDS] [--log] [--bench FRAMES] [--record FILE]
//                          [--camera follow|orbit|ball]
//     slamforge-playground --version
//
// The parts: options.h (the command line), platform.h (GLFW: the window and the player's
// input), renderer.h (OpenGL: the scene, gl_scene.h and gl_text.h, and the GUI), frame_loop.h, play.h, the windows
// (windows.h), script_player.h, transcript.h (the `--log` lines) and replay.h (the session
// recorded, saved as a replay and made into a clip).
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>

#include <imgui.h>

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#  include <windows.h>
#endif

#include "playground/app.h"
#include "playground/camera_settings.h"
#include "playground/options.h"
#include "playground/trainer.h"
#include "playground/platform.h"
#include "playground/replay_files.h"
#include "playground/script_player.h"
#include "playground/user_folders.h"
#include "pictures/output_file.h"
#include "script/script_file.h"
#include "script/standard_output.h"
#include "slamforge_version.h"
#include "standin/file_names.h"
#include "standin/plugin_loader.h"

using namespace playground;

namespace {

// The replays' folder by default, slamforge-host beside this program for the clips, and
// the module's name and version for each replay's header.
void StartReplays(App& app, const char* argv0, const std::string& modulePath)
{
    ReplayState& replay = app.replay;
    const std::string folder = UserReplayFolder();
    std::snprintf(replay.folder, sizeof replay.folder, "%s", folder.c_str());
    replay.hostProgram = standin::BesideProgram(argv0, SLAMFORGE_HOST_PROGRAM_FILE_NAME);
    replay.modulePath = modulePath;
    if (const standin::LoadedPlugin* plugin = app.run->Plugin()) {
        const BakkesMod::Plugin::PluginExportRecord& record = plugin->Record();
        replay.module = std::string(record.displayName != nullptr ? record.displayName : "?") + " " +
                        (record.versionLabel != nullptr ? record.versionLabel : "?") + " (" +
                        std::filesystem::path(modulePath).filename().string() + ")";
    }
}

// The camera the player starts with, and the Camera window's settings as the last session
// left them; a settings file that cannot be read, or has bad lines, said in the console.
void StartCamera(App& app, const Options& options)
{
    app.startCamera = options.camera;
    app.cameraSettingsPath = UserCameraFile();
    std::string message;
    app.play.playerCamera = LoadCameraSettings(app.cameraSettingsPath, message);
    if (!message.empty()) app.run->Host().ShowLine(message);
}

// The options read and checked, the module found; an exit status when the program ends
// here. `outputError` says why standard output cannot be written, empty when it can.
std::optional<int> ReadCommandLine(int argc, char** argv, const std::string& outputError, Options& options)
{
    std::string error;
    if (!ReadOptions(argc, argv, options, error)) {
        if (!error.empty()) std::cerr << "error: " << error << '\n';
        std::cerr << kUsage;
        return hostscript::kExitBadInput;
    }
    // Nothing the log or the benchmark prints could be seen: found before the window opens.
    if ((options.log || options.benchFrames > 0) && !outputError.empty()) {
        std::cerr << "error: " << outputError << '\n';
        return hostscript::kExitBadInput;
    }
    if (options.modulePath.empty())
        options.modulePath = standin::BesideProgram(argv[0], SLAMFORGE_MODULE_FILE_NAME);
    return std::nullopt;
}

using ScriptFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The script, read as slamforge-host reads it: a folder, a file that cannot be opened and
// a read error part-way are each reported with the reason. False, told, when it cannot
// be opened; without a script, true and no file.
bool OpenScript(const Options& options, ScriptFile& file)
{
    if (options.scriptPath.empty()) return true;
    std::string error;
    file.reset(hostscript::OpenScriptFile(options.scriptPath, error));
    if (file != nullptr) return true;
    std::cerr << "error: cannot read the script " << options.scriptPath << ": " << error << '\n';
    return false;
}

// The font and the module; an exit status when either cannot be loaded.
int LoadSession(App& app, hostscript::ScriptRun& run)
{
    std::string error;
    const std::string font = pictures::FontFile();
    if (!app.font.Load(font)) {
        std::cerr << "error: cannot read the font " << font << '\n';
        return hostscript::kExitBadInput;
    }
    if (!run.Load(error)) {
        std::cerr << "error: " << error << '\n';
        return hostscript::kExitModuleFailed;
    }
    return hostscript::kExitOk;
}

// Dear ImGui's context and its back ends, and the renderer.
void StartGui(App& app)
{
    IMGUI_CHECKVERSION();
    app.gui = ImGui::CreateContext();
    ImGui::SetCurrentContext(app.gui);
    ImGui::GetIO().IniFilename = nullptr;  // the windows start where they always do
    StartPlatformGui(app.window);
    StartRenderer(app.gl);
}

// After the window's last frame: the module unloaded before the GUI context its page
// works on, what it left told, the window closed. Returns the exit status.
int EndSession(App& app, hostscript::ScriptRun& run, Transcript& transcript, int status)
{
    StopRenderer(app.gl);
    StopPlatformGui();
    transcript.ConsoleKept(run.Host().ConsoleLines().size(), run.Host().ConsoleLinesShown());
    std::string error;
    if (!run.Unload(error)) {
        std::cerr << "error: " << error << '\n';
        if (status == hostscript::kExitOk) status = hostscript::kExitModuleFailed;
    }
    transcript.Unloaded(run.Host().TotalLiveHandles(), run.Host().UnbalancedReleases());
    ImGui::DestroyContext(app.gui);
    CloseWindow(app.window);
    return status;
}

// The whole session as a replay, and the screenshot, each written whole or not at all.
// Returns the exit status.
int WriteSessionFiles(App& app, const Options& options, int status)
{
    if (!options.recordPath.empty()) {
        const std::string text = app.replay.recorder.Replay(0, ReplayHeader{ReplayDateTime(LocalNow()), app.replay.module});
        std::string reason;
        if (!pictures::WriteWholeFile(options.recordPath, text.data(), text.size(), reason)) {
            std::cerr << "error: cannot write the replay " << options.recordPath << ": " << reason << '\n';
            if (status == hostscript::kExitOk) status = hostscript::kExitBadInput;
        }
    }
    // A run that ended in error may have shown no frame to take.
    if (!options.screenshotPath.empty() && (status == hostscript::kExitOk || !app.loop.screenshot.Empty())) {
        std::string reason = "no frame was shown";
        if (app.loop.screenshot.Empty() || !pictures::WritePng(app.loop.screenshot, options.screenshotPath, reason)) {
            std::cerr << "error: cannot write the screenshot " << options.screenshotPath << ": " << reason << '\n';
            if (status == hostscript::kExitOk) status = hostscript::kExitBadInput;
        }
    }
    return status;
}

// The program with its standard output given as `out`; `outputError` says why standard
// output cannot be written (it was closed), empty when it can. Returns the exit status.
int RunPlayground(int argc, char** argv, std::ostream& out, const std::string& outputError)
{
    Options options;
    if (const std::optional<int> ended = ReadCommandLine(argc, argv, outputError, options)) return *ended;
    if (options.version) {
        out << "slamforge-playground " SLAMFORGE_VERSION_TEXT "\n";
        return hostscript::kExitOk;
    }
    ScriptFile scriptFile(nullptr, std::fclose);
    if (!OpenScript(options, scriptFile)) return hostscript::kExitBadInput;
    hostscript::CFileBuffer scriptBuffer(scriptFile.get());
    std::istream script(&scriptBuffer);
    script.exceptions(std::ios::badbit);

    std::string error;
    GLFWwindow* window = OpenWindow(options.width, options.height, options.benchFrames == 0, error);
    if (window == nullptr) {
        std::cerr << "error: " << error << '\n';
        return 1;
    }
    std::ostream discard(nullptr);
    if (options.log) out << std::unitbuf;
    Transcript transcript(options.log ? &out : nullptr);
    hostscript::RunOptions runOptions;
    runOptions.modulePath = options.modulePath;
    runOptions.pace = hostscript::Pace::RealTime;  // a person watches the script play
    hostscript::ScriptRun run(options.log ? out : discard, runOptions);

    App app;
    app.run = &run;
    PlayObserver observer(run, app.play.touches, app.play.trail, transcript);
    run.SetObserver(&observer);
    app.observer = &observer;
    observer.Train(&app.training);
    StartHistory(app);
    app.transcript = &transcript;
    app.window = window;
    app.loop.refreshSeconds = RefreshSeconds(window);
    if (const int status = LoadSession(app, run); status != hostscript::kExitOk) {
        CloseWindow(window);
        return status;
    }
    StartGui(app);
    StartReplays(app, argv[0], options.modulePath);
    StartCamera(app, options);
    ScriptPlayer player(run, script, options.scriptPath, app.play.trail, app.replay.recorder);
    if (scriptFile != nullptr) app.script = &player;
    int status = options.benchFrames > 0 ? RunBenchmark(app, options) : RunWindow(app, options);
    status = EndSession(app, run, transcript, status);
    return WriteSessionFiles(app, options, status);
}

#if defined(_WIN32)
// A window program has no console of its own. Started from one, it writes there what
// --log, --bench and the errors print, unless its output already goes elsewhere (a file,
// a pipe). The same bytes as on Linux: no "\r" put before each "\n".
void UseParentConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (_fileno(stdout) < 0 || GetStdHandle(STD_OUTPUT_HANDLE) == nullptr) std::freopen("CONOUT$", "w", stdout);
        if (_fileno(stderr) < 0 || GetStdHandle(STD_ERROR_HANDLE) == nullptr) std::freopen("CONOUT$", "w", stderr);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
#endif

} // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    UseParentConsole();
#endif
    standin::Utf8Arguments arguments(argc, argv);
    std::string outputError;
    hostscript::OpenStandardStreams(outputError);
    pictures::CheckedFileBuffer standardOutput(stdout);
    std::ostream out(&standardOutput);
    int status = hostscript::kExitBadInput;
    try {
        status = RunPlayground(arguments.Count(), arguments.Values(), out, outputError);
    } catch (const std::bad_alloc&) {
        out.flush();
        std::cerr << "error: out of memory\n";
    }
    return hostscript::FinishStandardOutput(standardOutput, std::cerr, status);
}
