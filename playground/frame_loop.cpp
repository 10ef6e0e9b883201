#include "playground/frame_loop.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include <imgui.h>

#include "playground/app.h"
#include "playground/frame_times.h"
#include "playground/options.h"
#include "playground/platform.h"
#include "playground/script_player.h"
#include "playground/windows.h"

namespace playground {
namespace {

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The overlay drawn for this frame and logged, and the frame's scene described.
void DescribeScene(App& app, int width, int height)
{
    standin::Host& host = app.run->Host();
    host.SetCanvasSize(width, height);
    host.DrawFrame();
    ++app.loop.frames;
    app.transcript->Frame(host.CanvasCalls(), app.loop.frames);
    app.scene = standin::SceneOf(host);
    app.scene.trail = app.play.trail;
}

// Keeps the banner and the world text showing: a pinch placed exactly and raised by hand
// every second, the camera behind the car, where it sees the far anchor.
void BenchmarkPinch(App& app)
{
    static const char* const kLines[] = {"ball 0 0 93 0 0 0", "car 0 -120 180 0 600 -400", "hit"};
    std::string error;
    for (const char* line : kLines) app.run->RunLine(line, 1, error);
}

// Plays the script whole, frames drawn meanwhile; its status, its error printed.
int PlayScript(App& app, ScriptPlayer& script)
{
    while (script.Advance()) Frame(app);
    if (script.Status() != hostscript::kExitOk) std::cerr << "error: " << script.Error() << '\n';
    return script.Status();
}

} // namespace

bool Frame(App& app)
{
    const Clock::time_point start = Clock::now();
    if (!PollEvents(app.window)) return false;
    // A script's `page` line draws on a GUI context of its own and leaves it current.
    ImGui::SetCurrentContext(app.gui);

    NewRendererFrame();
    NewPlatformFrame();
    ImGui::NewFrame();
    const PlayerInput input = ReadPlayerInput(app.window);
    HandleShortcuts(app, input);
    StepWorld(app, input.drive);
    PlaceCamera(app, input);

    int width = 0, height = 0;
    FramebufferSize(app.window, width, height);
    if (width > 0 && height > 0) DescribeScene(app, width, height);
    SettingsWindow(app);
    SituationsWindow(app);
    ConsoleWindow(app, height);
    BallWindow(app, width);
    ReplayWindow(app, width);
    FollowClip(app);
    ImGui::Render();
    app.transcript->State(app.play.clock.paused, app.play.slowMotion, app.play.cameraMode);

    PresentFrame(app.gl, app.scene, app.font, width, height);
    const Clock::time_point handedOver = Clock::now();
    if (app.loop.wantScreenshot && width > 0 && height > 0) app.loop.screenshot = ReadBackFrame(width, height);
    const Clock::time_point swap = Clock::now();
    ShowFrame(app.window);
    if (app.loop.benchmarking) {
        app.loop.ownMilliseconds.push_back(std::chrono::duration<double, std::milli>(handedOver - start).count());
        app.loop.swapMilliseconds.push_back(MillisecondsSince(swap));
    }
    if (app.loop.frames == 1) app.transcript->Ready();

    const Clock::time_point end = Clock::now();
    if (app.loop.benchmarking) {
        app.loop.frameMilliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        return true;
    }
    // At the display's refresh: the swap waits for it where the display does; elsewhere
    // (as under Xvfb) the loop waits the rest of the refresh itself.
    const double wait = WaitAfterFrame(std::chrono::duration<double>(end - start).count(), app.loop.refreshSeconds);
    app.loop.nextFrame = end + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    std::this_thread::sleep_until(app.loop.nextFrame);
    return true;
}

bool FramesUntil(App& app, Clock::time_point until)
{
    while (Clock::now() < until) {
        if (Clock::now() >= app.loop.nextFrame) {
            if (!Frame(app)) return false;
        } else {
            std::this_thread::sleep_until(std::min(until, app.loop.nextFrame));
        }
    }
    return !WindowClosing(app.window);
}

int RunWindow(App& app, ScriptPlayer* script, const Options& options)
{
    // The recording starts with the world: at the reset, or with the script's lines.
    StartRecording(app, script != nullptr);
    if (script == nullptr) {
        RunSituation(app, ResetSituation());
    } else if (const int status = PlayScript(app, *script); status != hostscript::kExitOk) {
        return status;
    } else {
        ScriptRecorded(app);
    }
    const bool screenshot = !options.screenshotPath.empty();
    const Clock::time_point quitAt =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(std::max(0.0, options.quitAfterSeconds)));
    for (;;) {
        const bool last = options.quitAfterSeconds >= 0.0 && Clock::now() >= quitAt;
        app.loop.wantScreenshot = screenshot && last;
        if (!Frame(app) || last) break;
    }
    // Closed by the window: the screenshot is the frame shown last, drawn once more.
    if (screenshot && app.loop.screenshot.Empty()) {
        KeepWindowOpen(app.window);
        app.loop.wantScreenshot = true;
        Frame(app);
    }
    return hostscript::kExitOk;
}

int RunBenchmark(App& app, ScriptPlayer* script, const Options& options)
{
    if (script != nullptr) {
        if (const int status = PlayScript(app, *script); status != hostscript::kExitOk) return status;
        app.play.cameraMode = CameraMode::Follow;  // the benchmark's own view, whatever the script left
    }
    app.loop.benchmarking = true;
    RunSituation(app, ResetSituation());
    Clock::time_point lastPinch;
    for (int frame = 0; frame < options.benchFrames && !WindowClosing(app.window); ++frame) {
        if (frame == 0 || Clock::now() - lastPinch > std::chrono::seconds(1)) {
            BenchmarkPinch(app);
            lastPinch = Clock::now();
        }
        app.play.clock.paused = true;  // the pinch stays where it was placed
        app.loop.wantScreenshot = !options.screenshotPath.empty() && frame + 1 == options.benchFrames;
        if (!Frame(app)) break;
    }
    const FrameTimes times = Percentiles(app.loop.frameMilliseconds);
    int width = 0, height = 0;
    FramebufferSize(app.window, width, height);
    const FrameTimes own = Percentiles(app.loop.ownMilliseconds);
    const FrameTimes swap = Percentiles(app.loop.swapMilliseconds);
    std::printf("frame time at %dx%d over %zu frames: median %.2f ms, 99th percentile %.2f ms\n"
                "  of which the program's own work: median %.2f ms, 99th percentile %.2f ms\n"
                "  of which the buffer swap: median %.2f ms, 99th percentile %.2f ms\n",
                width, height, app.loop.frameMilliseconds.size(), times.medianMs, times.p99Ms, own.medianMs,
                own.p99Ms, swap.medianMs, swap.p99Ms);
    return hostscript::kExitOk;
}

} // namespace playground
