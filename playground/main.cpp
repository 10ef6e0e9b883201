// slamforge-playground: the stand-in host as a desktop program. Loads the plugin module at
// run time, shows the stand-in world live with the plugin's overlay drawn over it, its
// settings page in a Dear ImGui window, the host's console, and a car to drive.
//
//     slamforge-playground [--module PATH] [--script FILE] [--size WxH] [--screenshot FILE]
//                          [--quit-after SECONDS] [--log] [--bench FRAMES]
//
// The parts: options.h (the command line), platform.h (GLFW: the window and the player's
// input), renderer.h (OpenGL: the scene, gl_scene.h and gl_text.h, and the GUI), frame_loop.h, play.h, the windows
// (windows.h), script_player.h and transcript.h (the `--log` lines).
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <imgui.h>

#include "playground/app.h"
#include "playground/options.h"
#include "playground/platform.h"
#include "playground/script_player.h"
#include "script/script_file.h"

using namespace playground;

int main(int argc, char** argv)
{
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return hostscript::kExitBadInput;
    }
    if (options.modulePath.empty())
        options.modulePath = hostscript::ModuleBesideProgram(argv[0], SLAMFORGE_MODULE_FILE_NAME);
    // Read as slamforge-host reads it: a folder, a file that cannot be opened and a read
    // error part-way are each reported with the reason.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> scriptFile(nullptr, std::fclose);
    std::string error;
    if (!options.scriptPath.empty()) {
        scriptFile.reset(hostscript::OpenScriptFile(options.scriptPath, error));
        if (scriptFile == nullptr) {
            std::cerr << "error: cannot read the script " << options.scriptPath << ": " << error << '\n';
            return hostscript::kExitBadInput;
        }
    }
    hostscript::CFileBuffer scriptBuffer(scriptFile.get());
    std::istream script(&scriptBuffer);
    script.exceptions(std::ios::badbit);

    GLFWwindow* window = OpenWindow(options.width, options.height, options.benchFrames == 0, error);
    if (window == nullptr) {
        std::cerr << "error: " << error << '\n';
        return 1;
    }
    std::ostream discard(nullptr);
    if (options.log) std::cout << std::unitbuf;
    Transcript transcript(options.log ? &std::cout : nullptr);
    hostscript::RunOptions runOptions;
    runOptions.modulePath = options.modulePath;
    hostscript::ScriptRun run(options.log ? std::cout : discard, runOptions);

    App app;
    app.run = &run;
    app.transcript = &transcript;
    app.window = window;
    int status = hostscript::kExitOk;
    if (!app.font.Load(standin::kDefaultFontPath)) {
        std::cerr << "error: cannot read the font " << standin::kDefaultFontPath << '\n';
        status = hostscript::kExitBadInput;
    } else if (!run.Load(error)) {
        std::cerr << "error: " << error << '\n';
        status = hostscript::kExitModuleFailed;
    }
    if (status != hostscript::kExitOk) {
        CloseWindow(window);
        return status;
    }

    IMGUI_CHECKVERSION();
    app.gui = ImGui::CreateContext();
    ImGui::SetCurrentContext(app.gui);
    ImGui::GetIO().IniFilename = nullptr;  // the windows start where they always do
    StartPlatformGui(window);
    StartRenderer(app.gl);

    ScriptPlayer player(app, script, options.scriptPath);
    if (options.benchFrames > 0)
        RunBenchmark(app, options);
    else
        status = RunWindow(app, scriptFile != nullptr ? &player : nullptr, options);

    StopRenderer(app.gl);
    StopPlatformGui();
    // The module first: its page works on the context destroyed next.
    run.Unload();
    transcript.Unloaded(run.Host().TotalLiveHandles(), run.Host().UnbalancedReleases());
    ImGui::DestroyContext(app.gui);
    CloseWindow(window);

    if (!options.screenshotPath.empty() && !app.loop.screenshot.Empty() &&
        !standin::WritePng(app.loop.screenshot, options.screenshotPath)) {
        std::cerr << "error: cannot write the screenshot " << options.screenshotPath << '\n';
        if (status == hostscript::kExitOk) status = hostscript::kExitBadInput;
    }
    return status;
}
