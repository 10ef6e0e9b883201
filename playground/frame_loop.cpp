#include "playground/frame_loop.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include <imgui.h>

#include "playground/app.h"
#include "playground/camera_settings.h"
#include "playground/frame_times.h"
#include "playground/options.h"
#include "playground/platform.h"
#include "playground/script_player.h"
#include "playground/snapshot.h"
#include "playground/trainer.h"
#include "playground/windows.h"

namespace playground {

void RunSituation(App& app, const Situation& situation)
{
    PlaceSituation(*app.run, situation);
    app.replay.recorder.PlaceSituation(situation.name, situation.lines, SnapshotOf(*app.run));
    app.play.trail.clear();
    app.play.clock.accumulator = 0.0;
    app.transcript->Situation(situation.name);
}

namespace {

// The overlay drawn for this frame and logged, and the frame's scene described.
void DescribeScene(App& app, int width, int height)
{
    standin::Host& host = app.run->Host();
    host.SetCanvasSize(width, height);
    host.DrawFrame();
    ++app.loop.frames;
    app.transcript->Frame(host.CanvasCalls(), app.loop.frames);
    app.scene = pictures::SceneOf(host);
    app.scene.trail = app.play.trail;
}

// Keeps the banner and the world text showing: a pinch placed exactly and raised by hand
// every second, the camera behind the car, where it sees the far anchor.
void BenchmarkPinch(App& app)
{
    // The car holds its boost: the frame shows its flame as well as its wheels.
    static const char* const kLines[] = {"ball 0 0 93 0 0 0", "car 0 -120 180 0 600 -400 hold boost", "hit"};
    std::string error;
    for (const char* line : kLines) app.run->RunLine(line, 1, error);
}

// The script has ended: the player takes over where it left the world.
void EndScript(App& app)
{
    app.play.scriptPlaying = false;
    app.play.lastUpdate = Clock::now();
    app.transcript->ScriptDone();
}

// The script's part of a frame: what is due by now played.
void AdvanceScript(App& app, Clock::time_point now)
{
    if (!app.script->Advance(now)) EndScript(app);
}

// Draws frames until the script has ended; its status, its error printed. The window
// closed meanwhile stops it where it stands, and is no error.
int PlayScript(App& app)
{
    app.play.scriptPlaying = true;
    app.play.cameraMode = app.startCamera == StartCamera::Orbit    ? CameraMode::Orbit
                          : app.startCamera == StartCamera::Follow ? CameraMode::Follow
                                                                   : CameraMode::Script;
    while (app.play.scriptPlaying) {
        if (Frame(app)) continue;
        app.script->Stop();
        EndScript(app);
    }
    if (app.script->Status() != hostscript::kExitOk) std::cerr << "error: " << app.script->Error() << '\n';
    return app.script->Status();
}

// The player's part of a frame: the keys (a replay or clip saved, the reset placed, the
// play's own), free play's steps due with the player's hands on the car, the camera
// placed.
void PlayFrame(App& app, const PlayerInput& input)
{
    std::string path;
    if (input.saveReplayKey) SaveReplay(app, path);
    if (input.saveClipKey) SaveClip(app);
    if (input.resetKey && !app.play.scriptPlaying) RunSituation(app, ResetSituation());
    if (input.hideWindowsKey) app.windowsHidden = !app.windowsHidden;
    HandleShortcuts(app.play, input);
    if (!app.play.scriptPlaying) StepFreePlay(app.play, *app.run, *app.transcript, input.drive);
    TrainerFrame(app, input.nextAttemptKey, input.repeatAttemptKey);
    PlaceCamera(app.play, *app.run, *app.transcript, input);
}

// A line entered in the Console window: logged, recorded, and run through the
// stand-in's console.
void RunTyped(App& app, const std::string& line)
{
    app.transcript->Typed(line);
    app.replay.recorder.Typed(line);
    app.run->Host().Execute(line);
}

// The Camera window's settings kept in their file; one that cannot be written is said
// in the console.
void SaveCameraWindow(App& app)
{
    std::string error;
    if (!SaveCameraSettings(app.cameraSettingsPath, app.play.playerCamera, error))
        app.run->Host().ShowLine("camera settings not saved: " + error);
}

// Whether the ball shows through the ball camera, told as it changes.
void WatchBallInView(App& app, int width, int height)
{
    const standin::Host& host = app.run->Host();
    if (!app.play.ballCamera || host.Ball() == 0) return;
    const Vector2 canvas{width, height};
    app.transcript->BallInView(InView(standin::ViewOf(host), host.Location(host.Ball()), canvas));
}

// The GUI windows over the scene, in the order they are drawn, and what the player
// asked of them done.
void Windows(App& app, int width, int height)
{
    Transcript& transcript = *app.transcript;
    SettingsWindow(*app.run, app.gui, app.replay, transcript);
    if (const Situation* situation = SituationsWindow(app.play, transcript)) RunSituation(app, *situation);
    const std::string typed = ConsoleWindow(app.console, app.run->Host(), app.replay.note, transcript, height);
    if (!typed.empty()) RunTyped(app, typed);
    BallWindow(app.run->Host(), app.play.touches, transcript, width);
    ControlsWindow(Controls(), ViewKeys(), transcript, width, height);
    if (CameraWindow(app.play, app.cameraSettingsPath, transcript, width)) SaveCameraWindow(app);
    switch (TrainingWindow(app.training, app.drillChoice, app.sessionRates, transcript, width)) {
    case TrainingAsk::Start:
        StartDrill(app, Drills()[static_cast<std::size_t>(app.drillChoice)], DrawnSeed());
        break;
    case TrainingAsk::Stop:
        StopDrill(app);
        break;
    case TrainingAsk::Next:
        TrainerFrame(app, true, false);
        break;
    case TrainingAsk::Repeat:
        TrainerFrame(app, false, true);
        break;
    case TrainingAsk::Nothing:
        break;
    }
    std::string path;
    switch (ReplayWindow(app.replay, transcript, width)) {
    case ReplayAsk::SaveReplay:
        SaveReplay(app, path);
        break;
    case ReplayAsk::SaveClip:
        SaveClip(app);
        break;
    case ReplayAsk::Nothing:
        break;
    }
}

// Keeps the frame's times for the benchmark: all of it, the program's own work (until
// the frame is handed over), the swap.
void KeepTimes(FrameLoop& loop, Clock::time_point start, Clock::time_point handedOver, Clock::time_point swap,
               Clock::time_point end)
{
    using Ms = std::chrono::duration<double, std::milli>;
    loop.ownMilliseconds.push_back(Ms(handedOver - start).count());
    loop.swapMilliseconds.push_back(Ms(end - swap).count());
    loop.frameMilliseconds.push_back(Ms(end - start).count());
}

// At the display's refresh: the swap waits for it where the display does; elsewhere (as
// under Xvfb) the loop waits the rest of the refresh itself.
void PaceFrame(FrameLoop& loop, Clock::time_point start, Clock::time_point end)
{
    const double wait = WaitAfterFrame(std::chrono::duration<double>(end - start).count(), loop.refreshSeconds);
    loop.nextFrame = end + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    std::this_thread::sleep_until(loop.nextFrame);
}

} // namespace

bool Frame(App& app)
{
    const Clock::time_point start = Clock::now();
    if (!PollEvents(app.window)) return false;
    // The script's lines due, before the window's GUI frame begins: a `page` line draws
    // on a GUI context of its own and leaves it current.
    if (app.play.scriptPlaying) AdvanceScript(app, Clock::now());
    ImGui::SetCurrentContext(app.gui);
    NewRendererFrame();
    NewPlatformFrame();
    ImGui::NewFrame();

    PlayFrame(app, ReadPlayerInput(app.window));
    int width = 0, height = 0;
    FramebufferSize(app.window, width, height);
    if (width > 0 && height > 0) {
        DescribeScene(app, width, height);
        WatchBallInView(app, width, height);
    }
    if (!app.windowsHidden) Windows(app, width, height);
    app.transcript->WindowsShown(!app.windowsHidden);
    GoalMessage(app, width, height);
    FollowClip(app);
    ImGui::Render();
    app.transcript->State(app.play.clock.paused, app.play.slowMotion, app.play.cameraMode, app.play.ballCamera);

    PresentFrame(app.gl, app.scene, app.font, width, height);
    const Clock::time_point handedOver = Clock::now();
    if (app.loop.wantScreenshot && width > 0 && height > 0) app.loop.screenshot = ReadBackFrame(width, height);
    const Clock::time_point swap = Clock::now();
    ShowFrame(app.window);
    if (app.loop.frames == 1) app.transcript->Ready();
    const Clock::time_point end = Clock::now();
    if (app.loop.benchmarking) KeepTimes(app.loop, start, handedOver, swap, end);
    else PaceFrame(app.loop, start, end);
    return true;
}

int RunWindow(App& app, const Options& options)
{
    app.play.ballCamera = app.startCamera == StartCamera::Ball;
    if (app.startCamera == StartCamera::Orbit) app.play.cameraMode = CameraMode::Orbit;
    // The recording starts with the world: at the reset, or with the script's lines.
    StartRecording(app, app.script != nullptr);
    if (app.script == nullptr) {
        RunSituation(app, ResetSituation());
    } else if (const int status = PlayScript(app); status != hostscript::kExitOk) {
        return status;
    } else {
        ScriptRecorded(app);
    }
    if (!options.drill.empty()) {
        app.drillChoice = static_cast<int>(FindDrill(options.drill) - Drills().data());
        StartDrill(app, *FindDrill(options.drill), options.seedGiven ? options.seed : DrawnSeed());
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

int RunBenchmark(App& app, const Options& options)
{
    StartWindowsOpen();  // every window drawn, as a player who opened them sees them
    if (app.script != nullptr) {
        if (const int status = PlayScript(app); status != hostscript::kExitOk) return status;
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
