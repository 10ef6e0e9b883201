// slamforge-playground: the stand-in host as a desktop program. Loads the plugin module at
// run time, shows the stand-in world live with the plugin's overlay drawn over it, its
// settings page in a Dear ImGui window, the host's console, and a car to drive.
//
//     slamforge-playground [--module PATH] [--script FILE] [--size WxH] [--screenshot FILE]
//                          [--quit-after SECONDS] [--log] [--bench FRAMES]
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#define GLFW_INCLUDE_NONE
// The few OpenGL 3 entry points used here come from GLVND's libOpenGL, which exports them.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "pictures/frame_picture.h"
#include "pictures/picture.h"
#include "playground/playground_logic.h"
#include "standin/physics.h"
#include "standin/plugin_loader.h"
#include "standin/standin_host.h"
#include "tools/host_script.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: slamforge-playground [--module PATH] [--script FILE] [--size WxH] [--screenshot FILE]\n"
    "                            [--quit-after SECONDS] [--log] [--bench FRAMES]\n"
    "  --module PATH        the plugin module (default: the one built beside this program)\n"
    "  --script FILE        plays a slamforge-host script in the window, in real time\n"
    "  --size WxH           window size (default 1280x720)\n"
    "  --screenshot FILE    writes the last frame shown as PNG when the program ends\n"
    "  --quit-after SECONDS ends that long after the start (after the script, with one)\n"
    "  --log                writes console lines, overlay draw calls and touches to standard output\n"
    "  --bench FRAMES       draws that many frames as fast as it can with the banner showing,\n"
    "                       then prints the frame time's median and 99th percentile\n";

constexpr double kTargetFrameSeconds = 1.0 / 60.0;
constexpr float kSlowMotion[] = {1.0f, 0.5f, 0.25f};
constexpr const char* kSlowMotionNames[] = {"1", "1/2", "1/4"};
constexpr standin::Rgba kTrailColour{255, 214, 64, 230};
constexpr float kTrailWidthPixels = 3.0f;
const ImVec4 kChangedColour{0.3f, 0.9f, 0.4f, 1.0f};
const ImVec4 kKeptColour{0.95f, 0.75f, 0.3f, 1.0f};

struct Options {
    std::string modulePath;
    std::string scriptPath;
    int width = 1280, height = 720;
    std::string screenshotPath;
    double quitAfterSeconds = -1.0;
    bool log = false;
    int benchFrames = 0;
};

enum class CameraMode { Script, Follow, Orbit };
constexpr const char* kCameraModeNames[] = {"as placed", "follow", "orbit"};

// The whole program's state: the world and module (through the script runner), the
// window, and what the player has set.
struct App {
    hostscript::ScriptRun* run = nullptr;
    std::ostream* log = nullptr;
    bool logging = false;
    GLFWwindow* window = nullptr;
    ImGuiContext* gui = nullptr;
    standin::Font font;
    standin::Picture picture;
    GLuint sceneTexture = 0;
    GLuint sceneFramebuffer = 0;  // reads the texture, for the copy into the window
    int textureWidth = 0, textureHeight = 0;

    bool scriptPlaying = false;
    CameraMode cameraMode = CameraMode::Follow;
    playground::Orbit orbit;
    playground::Driver driver;
    playground::StepClock clock;
    int slowMotion = 0;  // index into kSlowMotion
    Clock::time_point lastUpdate = Clock::now();
    Clock::time_point nextFrame = Clock::now();
    bool benchmarking = false;

    // Touches: the ball as the last step left it, which cars touched it then.
    bool previousValid = false;
    standin::Body previousBall;
    std::map<standin::ObjectAddress, bool> touching;
    std::vector<Vector> trail;
    int touches = 0;
    bool lastTouchChanged = false;

    // Console window.
    char input[256] = {};
    std::vector<std::string> history;
    int historyPosition = -1;
    std::string completionNote;
    std::size_t consoleLinesShown = 0;

    // Transcript of what the window shows.
    long long frames = 0;
    std::vector<standin::CanvasCall> loggedCalls;
    bool loggedAnyFrame = false;
    std::set<std::string> loggedPlaces;
    bool loggedPaused = false;
    int loggedSlowMotion = 0;
    CameraMode loggedCameraMode = CameraMode::Follow;

    bool wantScreenshot = false;
    standin::Picture screenshot;
    std::vector<double> frameMilliseconds;
    std::vector<double> sceneMilliseconds;  // of which drawing the scene picture
    std::vector<double> uploadMilliseconds;  // of which handing it to OpenGL
    std::vector<double> swapMilliseconds;    // of which showing the frame
};

// Writes "ui: NAME X Y" once per name: where a control is, for the tests' mouse.
void LogPlace(App& app, const std::string& name, ImVec2 at)
{
    if (!app.logging || !app.loggedPlaces.insert(name).second) return;
    *app.log << "ui: " << name << ' ' << static_cast<int>(at.x) << ' ' << static_cast<int>(at.y) << '\n';
}

bool SameCalls(const std::vector<standin::CanvasCall>& a, const std::vector<standin::CanvasCall>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const standin::CanvasCall &x = a[i], &y = b[i];
        if (x.kind != y.kind || x.text != y.text || x.position.X != y.position.X || x.position.Y != y.position.Y ||
            x.red != y.red || x.green != y.green || x.blue != y.blue || x.alpha != y.alpha || x.xScale != y.xScale ||
            x.yScale != y.yScale)
            return false;
    }
    return true;
}

void LogFrame(App& app, const std::vector<standin::CanvasCall>& calls)
{
    if (!app.logging || (app.loggedAnyFrame && SameCalls(calls, app.loggedCalls))) return;
    std::ostream& out = *app.log;
    for (const standin::CanvasCall& call : calls) hostscript::WriteCanvasCall(out, call);
    out << "view: frame " << app.frames << '\n';
    app.loggedCalls = calls;
    app.loggedAnyFrame = true;
}

// "world: paused", "world: slow motion 1/2", "camera: orbit" and the like, as they change.
void LogStateChanges(App& app)
{
    if (!app.logging) return;
    if (app.clock.paused != app.loggedPaused) *app.log << "world: " << (app.clock.paused ? "paused" : "running") << '\n';
    if (app.slowMotion != app.loggedSlowMotion) *app.log << "world: slow motion " << kSlowMotionNames[app.slowMotion] << '\n';
    if (app.cameraMode != app.loggedCameraMode)
        *app.log << "camera: " << kCameraModeNames[static_cast<int>(app.cameraMode)] << '\n';
    app.loggedPaused = app.clock.paused;
    app.loggedSlowMotion = app.slowMotion;
    app.loggedCameraMode = app.cameraMode;
}

// Forgets the ball's last state: the next look does not judge a change against it (a
// script line or a situation placed the ball anew).
void ForgetBall(App& app)
{
    app.previousValid = false;
    app.touching.clear();
}

// A touch of the ball: shown in the ball window, logged, and the ball's coming flight
// becomes the trail.
bool SameVelocity(Vector a, Vector b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

void ReportTouch(App& app, const standin::Body& ball, bool changed)
{
    ++app.touches;
    app.lastTouchChanged = changed;
    app.trail = playground::PreviewFlight(ball);
    if (app.logging)
        *app.log << "touch: " << (changed ? "changed " : "kept ") << hostscript::FormatG9(ball.velocity.X) << ' '
                 << hostscript::FormatG9(ball.velocity.Y) << ' ' << hostscript::FormatG9(ball.velocity.Z) << '\n';
}

// Looks at the world after one physics step: a car whose contact with the ball began, or
// a ball whose velocity is not what the step alone gives, is a touch; its outcome is
// shown and the ball's coming flight becomes the trail.
void ObserveStep(App& app)
{
    standin::Host& host = app.run->Host();
    const standin::ObjectAddress ball = host.Ball();
    if (ball == 0) {
        ForgetBall(app);
        return;
    }
    const standin::Body now{host.Location(ball), host.Velocity(ball)};
    bool began = false;
    for (standin::ObjectAddress car : host.Cars()) {
        const bool touches = standin::SphereTouchesBox(now.location, standin::kBallRadiusUU,
                                                       standin::CarBoxAt(host.Location(car), host.Velocity(car)));
        bool& before = app.touching[car];
        if (touches && !before) began = true;
        before = touches;
    }
    if (app.previousValid) {
        const Vector expected = standin::StepBall(app.previousBall, standin::kPhysicsStepSeconds).velocity;
        const bool changed = !SameVelocity(now.velocity, expected);
        if (began || changed) ReportTouch(app, now, changed);
    }
    app.previousBall = now;
    app.previousValid = true;
}

playground::DriveInput ReadDriveInput(const App& app)
{
    playground::DriveInput input;
    if (ImGui::GetIO().WantCaptureKeyboard) return input;
    GLFWwindow* w = app.window;
    auto down = [w](int key) { return glfwGetKey(w, key) == GLFW_PRESS; };
    if (down(GLFW_KEY_W) || down(GLFW_KEY_UP)) input.throttle = 1.0f;
    if (down(GLFW_KEY_S) || down(GLFW_KEY_DOWN)) input.brake = 1.0f;
    if (down(GLFW_KEY_A) || down(GLFW_KEY_LEFT)) input.steer += 1.0f;
    if (down(GLFW_KEY_D) || down(GLFW_KEY_RIGHT)) input.steer -= 1.0f;
    input.jump = down(GLFW_KEY_SPACE);
    input.dive = down(GLFW_KEY_LEFT_SHIFT) || down(GLFW_KEY_RIGHT_SHIFT);

    GLFWgamepadstate pad;
    if (glfwJoystickIsGamepad(GLFW_JOYSTICK_1) && glfwGetGamepadState(GLFW_JOYSTICK_1, &pad)) {
        constexpr float kDeadZone = 0.15f;
        const float throttle = (pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] + 1.0f) * 0.5f;
        const float brake = (pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] + 1.0f) * 0.5f;
        const float steer = -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
        if (throttle > kDeadZone) input.throttle = std::max(input.throttle, throttle);
        if (brake > kDeadZone) input.brake = std::max(input.brake, brake);
        if (std::fabs(steer) > kDeadZone) input.steer = std::clamp(input.steer + steer, -1.0f, 1.0f);
        input.jump = input.jump || pad.buttons[GLFW_GAMEPAD_BUTTON_A] == GLFW_PRESS;
        input.dive = input.dive || pad.buttons[GLFW_GAMEPAD_BUTTON_X] == GLFW_PRESS ||
                     pad.buttons[GLFW_GAMEPAD_BUTTON_B] == GLFW_PRESS;
    }
    return input;
}

// Runs the world's fixed steps due since the last frame, with the player's hands on the car.
void StepWorld(App& app)
{
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - app.lastUpdate).count();
    app.lastUpdate = now;
    if (app.scriptPlaying) return;  // the script's own `simulate` moves the world
    app.clock.timeScale = kSlowMotion[app.slowMotion];
    const bool oneStep = app.clock.paused && app.clock.stepOnce;
    const int steps = playground::StepsDue(app.clock, elapsed);
    if (oneStep && app.logging) *app.log << "world: one step\n";

    standin::Host& host = app.run->Host();
    const playground::DriveInput input = ReadDriveInput(app);
    for (int i = 0; i < steps; ++i) {
        if (const standin::ObjectAddress car = app.run->Car()) {
            const standin::Body body{host.Location(car), host.Velocity(car)};
            host.Place(car, body.location, playground::Drive(body, input, standin::kPhysicsStepSeconds, app.driver));
        }
        app.run->Physics().Step();
        ObserveStep(app);
    }
}

void PlaceCamera(App& app)
{
    standin::Host& host = app.run->Host();
    const ImGuiIO& io = ImGui::GetIO();
    if (!io.WantCaptureMouse) {
        if (ImGui::IsMouseDragging(ImGuiMouseButton_Right, 0.0f) || ImGui::IsMouseDragging(ImGuiMouseButton_Left, 2.0f)) {
            app.cameraMode = CameraMode::Orbit;
            playground::TurnOrbit(app.orbit, io.MouseDelta.x, io.MouseDelta.y);
        }
        if (io.MouseWheel != 0.0f && app.cameraMode == CameraMode::Orbit) {
            playground::ZoomOrbit(app.orbit, io.MouseWheel);
            if (app.logging) *app.log << "camera: orbit at " << std::lround(app.orbit.distanceUU) << " UU\n";
        }
    }
    const standin::ObjectAddress car = app.run->Car();
    const standin::ObjectAddress ball = host.Ball();
    playground::CameraPose pose;
    switch (app.cameraMode) {
    case CameraMode::Script:
        return;
    case CameraMode::Follow:
        if (car == 0) return;
        {
            const Vector v = host.Velocity(car);
            if (std::sqrt(v.X * v.X + v.Y * v.Y) > 1.0f) app.driver.yawRadians = std::atan2(v.Y, v.X);
        }
        pose = playground::FollowCamera(host.Location(car), app.driver.yawRadians);
        break;
    case CameraMode::Orbit:
        pose = playground::OrbitCamera(app.orbit, ball != 0 ? host.Location(ball)
                                                  : car != 0 ? host.Location(car)
                                                             : Vector{0.0f, 0.0f, 0.0f});
        break;
    }
    host.SetCamera(pose.location, pose.rotation, host.Camera() != 0 ? host.CameraFovDegrees()
                                                                    : standin::Host::kDefaultFovDegrees);
}

void DrawTrail(App& app, const standin::FrameScene& scene)
{
    if (!scene.view.present || app.trail.size() < 2) return;
    standin::Point2 previous;
    bool previousShown = false;
    for (const Vector& point : app.trail) {
        standin::Point2 screen;
        const bool shown = standin::ProjectPoint(scene.view, point, screen);
        if (shown && previousShown)
            standin::DrawLine(app.picture, previous.x, previous.y, screen.x, screen.y, kTrailWidthPixels, kTrailColour);
        previous = screen;
        previousShown = shown;
    }
}

// The world and the overlay, drawn by the same code as slamforge-host's frame pictures,
// into the texture behind the GUI.
void DrawSceneTexture(App& app, int width, int height)
{
    standin::Host& host = app.run->Host();
    host.SetCanvasSize(width, height);
    host.DrawFrame();
    ++app.frames;
    LogFrame(app, host.CanvasCalls());

    const Clock::time_point start = Clock::now();
    const standin::FrameScene scene = standin::SceneOf(host);
    if (app.picture.Width() != width || app.picture.Height() != height) app.picture = standin::Picture(width, height);
    standin::DrawScene(app.picture, scene);
    DrawTrail(app, scene);
    standin::DrawCanvasCalls(app.picture, scene.calls, app.font);
    const Clock::time_point drawn = Clock::now();

    glBindTexture(GL_TEXTURE_2D, app.sceneTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (app.textureWidth != width || app.textureHeight != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, app.picture.Data());
        glBindFramebuffer(GL_FRAMEBUFFER, app.sceneFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, app.sceneTexture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        app.textureWidth = width;
        app.textureHeight = height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, app.picture.Data());
    }
    if (app.benchmarking) {
        app.sceneMilliseconds.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
        app.uploadMilliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - drawn).count());
    }
}

void RunSituation(App& app, const playground::Situation& situation)
{
    std::string error;
    for (const char* line : situation.lines)
        if (line != nullptr) app.run->RunLine(line, 1, error);  // the table's lines are all good
    ForgetBall(app);
    app.trail.clear();
    app.clock.accumulator = 0.0;
    if (app.logging) *app.log << "situation: " << situation.name << '\n';
}

void SettingsWindow(App& app)
{
    standin::LoadedPlugin* plugin = app.run->Plugin();
    BakkesMod::Plugin::PluginSettingsWindow* page = plugin != nullptr ? plugin->SettingsWindow() : nullptr;
    if (page == nullptr) return;
    // The module works on the host's context: handed over before every draw of the page,
    // since a script's `page` line or a reload may have handed it another in between.
    page->AdoptGuiContext(reinterpret_cast<std::uintptr_t>(app.gui));
    const std::string title = page->GetPageTitle();
    ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(500.0f, 160.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(title.c_str())) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        LogPlace(app, "page-checkbox", ImVec2(at.x + ImGui::GetFrameHeight() * 0.5f, at.y + ImGui::GetFrameHeight() * 0.5f));
        page->DrawSettingsPage();
    }
    ImGui::End();
}

void SituationsWindow(App& app)
{
    ImGui::SetNextWindowPos(ImVec2(10.0f, 180.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(500.0f, 150.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Situations")) {
        ImGui::BeginDisabled(app.scriptPlaying);
        int index = 0;
        for (const playground::Situation& situation : playground::Situations()) {
            if (index++ % 3 != 0) ImGui::SameLine();
            if (ImGui::Button(situation.name)) RunSituation(app, situation);
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            std::string name = "situation-";
            for (const char* c = situation.name; *c != '\0'; ++c) name += *c == ' ' ? '-' : char(std::tolower(*c));
            LogPlace(app, name, ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f));
        }
        ImGui::Checkbox("Pause (P)", &app.clock.paused);
        ImGui::SameLine();
        if (ImGui::Button("Step (N)")) {
            app.clock.paused = true;
            app.clock.stepOnce = true;
        }
        ImGui::SameLine();
        ImGui::SetNextItemWidth(70.0f);
        ImGui::Combo("Speed (T)", &app.slowMotion, kSlowMotionNames, IM_ARRAYSIZE(kSlowMotionNames));
        ImGui::EndDisabled();
        int mode = static_cast<int>(app.cameraMode);
        ImGui::SetNextItemWidth(120.0f);
        if (ImGui::Combo("Camera (C)", &mode, kCameraModeNames, IM_ARRAYSIZE(kCameraModeNames)))
            app.cameraMode = static_cast<CameraMode>(mode);
        if (app.scriptPlaying) ImGui::TextDisabled("A script is playing.");
    }
    ImGui::End();
}

int ConsoleInputCallback(ImGuiInputTextCallbackData* data)
{
    App& app = *static_cast<App*>(data->UserData);
    auto replace = [data](const std::string& text) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, text.c_str());
    };
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
        const std::string typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        if (typed.find(' ') != std::string::npos) return 0;  // only the command word completes
        std::vector<std::string> names;
        for (const standin::Notifier& notifier : app.run->Host().Notifiers()) names.push_back(notifier.name);
        const std::vector<std::string> found = playground::CompletionsOf(typed, names);
        replace(playground::SharedStart(found, typed) + (found.size() == 1 ? " " : ""));
        app.completionNote.clear();
        if (found.size() > 1)
            for (const std::string& name : found) app.completionNote += name + "  ";
    } else if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory && !app.history.empty()) {
        const int count = static_cast<int>(app.history.size());
        if (data->EventKey == ImGuiKey_UpArrow)
            app.historyPosition = app.historyPosition < 0 ? count - 1 : std::max(0, app.historyPosition - 1);
        else if (app.historyPosition >= 0 && ++app.historyPosition >= count)
            app.historyPosition = -1;
        replace(app.historyPosition < 0 ? std::string() : app.history[static_cast<std::size_t>(app.historyPosition)]);
    }
    return 0;
}

void ConsoleWindow(App& app, int height)
{
    ImGui::SetNextWindowPos(ImVec2(10.0f, static_cast<float>(height) - 250.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(540.0f, 240.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Console")) {
        const float inputHeight = ImGui::GetFrameHeightWithSpacing() * (app.completionNote.empty() ? 1.0f : 2.0f);
        ImGui::BeginChild("lines", ImVec2(0.0f, -inputHeight));
        const std::vector<std::string>& lines = app.run->Host().ConsoleLines();
        for (const std::string& line : lines) ImGui::TextWrapped("%s", line.c_str());
        if (lines.size() != app.consoleLinesShown) {
            ImGui::SetScrollHereY(1.0f);
            app.consoleLinesShown = lines.size();
        }
        ImGui::EndChild();
        if (!app.completionNote.empty()) ImGui::TextDisabled("%s", app.completionNote.c_str());
        constexpr ImGuiInputTextFlags kFlags = ImGuiInputTextFlags_EnterReturnsTrue |
                                               ImGuiInputTextFlags_CallbackCompletion |
                                               ImGuiInputTextFlags_CallbackHistory;
        ImGui::SetNextItemWidth(-1.0f);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        LogPlace(app, "console-input", ImVec2(at.x + 40.0f, at.y + ImGui::GetFrameHeight() * 0.5f));
        if (ImGui::InputText("##command", app.input, sizeof(app.input), kFlags, ConsoleInputCallback, &app)) {
            const std::string line = app.input;
            app.input[0] = '\0';
            app.historyPosition = -1;
            app.completionNote.clear();
            if (line.find_first_not_of(' ') != std::string::npos) {
                if (app.history.empty() || app.history.back() != line) app.history.push_back(line);
                if (app.logging) *app.log << "typed: " << line << '\n';
                app.run->Host().Execute(line);
            }
            ImGui::SetKeyboardFocusHere(-1);
        }
    }
    ImGui::End();
}

void BallWindow(App& app, int width)
{
    standin::Host& host = app.run->Host();
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width) - 250.0f, 10.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(240.0f, 90.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Ball")) {
        if (host.Ball() != 0)
            ImGui::Text("Speed: %.0f km/h", double(playground::SpeedKph(host.Velocity(host.Ball()))));
        else
            ImGui::TextDisabled("No ball.");
        if (app.touches == 0)
            ImGui::TextDisabled("No touch yet.");
        else if (app.lastTouchChanged)
            ImGui::TextColored(kChangedColour, "Last touch changed its velocity.");
        else
            ImGui::TextColored(kKeptColour, "Last touch left its velocity.");
    }
    ImGui::End();
}

void HandleShortcuts(App& app)
{
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantCaptureKeyboard) return;
    if (ImGui::IsKeyPressed(GLFW_KEY_C, false))
        app.cameraMode = app.cameraMode == CameraMode::Follow ? CameraMode::Orbit : CameraMode::Follow;
    if (app.scriptPlaying) return;
    if (ImGui::IsKeyPressed(GLFW_KEY_P, false)) app.clock.paused = !app.clock.paused;
    if (ImGui::IsKeyPressed(GLFW_KEY_N)) {
        app.clock.paused = true;
        app.clock.stepOnce = true;
    }
    if (ImGui::IsKeyPressed(GLFW_KEY_T, false)) app.slowMotion = (app.slowMotion + 1) % IM_ARRAYSIZE(kSlowMotion);
    if (ImGui::IsKeyPressed(GLFW_KEY_R, false)) RunSituation(app, playground::Situations().front());
}

void CaptureScreenshot(App& app, int width, int height)
{
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    app.screenshot = standin::Picture(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rows.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x)
            app.screenshot.Set(x, y, standin::Rgba{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255});
    }
}

// One frame: input, the world's steps, the scene, the GUI windows, and the swap.
// False once the window is to close.
bool Frame(App& app)
{
    glfwPollEvents();
    if (glfwWindowShouldClose(app.window)) return false;
    const Clock::time_point start = Clock::now();
    // A script's `page` line draws on a GUI context of its own and leaves it current.
    ImGui::SetCurrentContext(app.gui);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    HandleShortcuts(app);
    StepWorld(app);
    PlaceCamera(app);

    int width = 0, height = 0;
    glfwGetFramebufferSize(app.window, &width, &height);
    if (width > 0 && height > 0) {
        DrawSceneTexture(app, width, height);
    }
    SettingsWindow(app);
    SituationsWindow(app);
    ConsoleWindow(app, height);
    BallWindow(app, width);
    ImGui::Render();
    LogStateChanges(app);

    glViewport(0, 0, width, height);
    if (app.textureWidth == width && app.textureHeight == height) {
        // The scene is copied, not drawn as a blended quad: the cheapest way for a
        // software renderer to fill the window. Its rows run top down, the window's up.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, app.sceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (app.wantScreenshot && width > 0 && height > 0) CaptureScreenshot(app, width, height);
    const Clock::time_point swap = Clock::now();
    glfwSwapBuffers(app.window);
    if (app.benchmarking) app.swapMilliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - swap).count());
    if (app.frames == 1 && app.logging) *app.log << "ui: ready\n";

    const Clock::time_point end = Clock::now();
    if (app.benchmarking) {
        app.frameMilliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        return true;
    }
    // At most 60 frames a second, also where the display does not wait for its refresh.
    app.nextFrame = std::max(app.nextFrame + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(kTargetFrameSeconds)),
                             end - std::chrono::milliseconds(50));
    std::this_thread::sleep_until(app.nextFrame);
    return true;
}

bool ReadOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--module" && hasValue) {
            options.modulePath = argv[++i];
        } else if (arg == "--script" && hasValue) {
            options.scriptPath = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!playground::ParseSize(argv[++i], options.width, options.height)) return false;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++i];
        } else if (arg == "--quit-after" && hasValue) {
            float seconds = 0.0f;
            if (!hostscript::ParseScriptFloat(argv[++i], seconds) || !(seconds >= 0.0f && seconds <= 86400.0f))
                return false;
            options.quitAfterSeconds = seconds;
        } else if (arg == "--bench" && hasValue) {
            if (!hostscript::ParseScriptInt(argv[++i], options.benchFrames) || options.benchFrames < 1) return false;
        } else if (arg == "--log") {
            options.log = true;
        } else {
            return false;
        }
    }
    return true;
}

// Ctrl+Q closes the window as its close button does. Taken from the key event itself, so
// that a press and release within one frame still count; Dear ImGui's backend passes
// every key event on to this callback.
void CloseOnCtrlQ(GLFWwindow* window, int key, int /*scancode*/, int action, int mods)
{
    if (key == GLFW_KEY_Q && action == GLFW_PRESS && (mods & GLFW_MOD_CONTROL) != 0)
        glfwSetWindowShouldClose(window, GLFW_TRUE);
}

std::string glfwLastError;

void RememberGlfwError(int /*code*/, const char* description) { glfwLastError = description; }

// Plays the script in the window: `simulate` and `wait` keep drawing frames while their
// time passes. Returns the exit status of a line in error or of a read error, or kExitOk.
int PlayScript(App& app, std::istream& script, const std::string& scriptPath, std::string& error)
{
    app.scriptPlaying = true;
    app.cameraMode = CameraMode::Script;
    app.run->SetWaiter([&app](Clock::time_point until) {
        ObserveStep(app);
        while (Clock::now() < until) {
            if (Clock::now() >= app.nextFrame) {
                if (!Frame(app)) return false;
            } else {
                std::this_thread::sleep_until(std::min(until, app.nextFrame));
            }
        }
        return !glfwWindowShouldClose(app.window);
    });
    std::string line;
    int status = hostscript::kExitOk;
    standin::Host& host = app.run->Host();
    std::string readError;
    long long number = 1;
    for (; hostscript::ReadScriptLine(script, line, readError); ++number) {
        ForgetBall(app);
        // A `hit` line is a touch too: the velocity before and after it tells its outcome.
        const std::vector<std::string_view> words = hostscript::SplitScriptLine(line);
        const bool hit = !words.empty() && words[0] == "hit" && app.run->Plugin() != nullptr;
        const standin::ObjectAddress ball = host.Ball();
        const Vector before = ball != 0 ? host.Velocity(ball) : Vector{};
        status = app.run->RunLine(line, number, error);
        // A ball placed anew has another flight ahead of it than the one shown.
        if (status == hostscript::kExitOk && !words.empty() && words[0] == "ball") app.trail.clear();
        if (status == hostscript::kExitOk && hit && ball != 0 && host.Ball() == ball)
            ReportTouch(app, standin::Body{host.Location(ball), host.Velocity(ball)},
                        !SameVelocity(host.Velocity(ball), before));
        if (status != hostscript::kExitOk || glfwWindowShouldClose(app.window)) break;
    }
    if (status == hostscript::kExitOk && !readError.empty()) {
        error = "cannot read the script " + scriptPath;
        if (number > 1) error += " after line " + std::to_string(number - 1);
        error += ": " + readError;
        status = hostscript::kExitBadInput;
    }
    app.scriptPlaying = false;
    app.lastUpdate = Clock::now();
    if (app.logging) *app.log << "script: done\n";
    return status;
}

// Keeps the banner and the world text showing: a pinch placed exactly and raised by hand
// every second, the camera behind the car, where it sees the far anchor.
void BenchmarkPinch(App& app)
{
    static const char* const kLines[] = {"ball 0 0 93 0 0 0", "car 0 -120 180 0 600 -400", "hit"};
    std::string error;
    for (const char* line : kLines) app.run->RunLine(line, 1, error);
}

} // namespace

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
    if (!options.scriptPath.empty()) {
        std::string error;
        scriptFile.reset(hostscript::OpenScriptFile(options.scriptPath, error));
        if (scriptFile == nullptr) {
            std::cerr << "error: cannot read the script " << options.scriptPath << ": " << error << '\n';
            return hostscript::kExitBadInput;
        }
    }
    hostscript::CFileBuffer scriptBuffer(scriptFile.get());
    std::istream script(&scriptBuffer);
    script.exceptions(std::ios::badbit);

    glfwSetErrorCallback(RememberGlfwError);
    if (!glfwInit()) {
        std::cerr << "error: no display to open a window on (" << glfwLastError
                  << "); run it in a desktop session, or under xvfb-run: xvfb-run -a slamforge-playground\n";
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(options.width, options.height, "Slamforge Playground", nullptr, nullptr);
    if (window == nullptr) {
        std::cerr << "error: cannot open an OpenGL 3.3 window (" << glfwLastError
                  << "); run it in a desktop session, or under xvfb-run: xvfb-run -a slamforge-playground\n";
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(options.benchFrames > 0 ? 0 : 1);

    std::ostream discard(nullptr);
    if (options.log) std::cout << std::unitbuf;
    hostscript::RunOptions runOptions;
    runOptions.modulePath = options.modulePath;
    hostscript::ScriptRun run(options.log ? std::cout : discard, runOptions);

    App app;
    app.run = &run;
    app.log = options.log ? &std::cout : &discard;
    app.logging = options.log;
    app.window = window;
    int status = hostscript::kExitOk;
    std::string error;
    if (!app.font.Load(standin::kDefaultFontPath)) {
        std::cerr << "error: cannot read the font " << standin::kDefaultFontPath << '\n';
        status = hostscript::kExitBadInput;
    } else if (!run.Load(error)) {
        std::cerr << "error: " << error << '\n';
        status = hostscript::kExitModuleFailed;
    }
    if (status != hostscript::kExitOk) {
        glfwDestroyWindow(window);
        glfwTerminate();
        return status;
    }

    IMGUI_CHECKVERSION();
    app.gui = ImGui::CreateContext();
    ImGui::SetCurrentContext(app.gui);
    ImGui::GetIO().IniFilename = nullptr;  // the windows start where they always do
    glfwSetKeyCallback(window, CloseOnCtrlQ);
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    glGenTextures(1, &app.sceneTexture);
    glGenFramebuffers(1, &app.sceneFramebuffer);
    glBindTexture(GL_TEXTURE_2D, app.sceneTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (options.benchFrames > 0) {
        app.benchmarking = true;
        RunSituation(app, playground::Situations().front());
        Clock::time_point lastPinch;
        for (int frame = 0; frame < options.benchFrames && !glfwWindowShouldClose(window); ++frame) {
            if (frame == 0 || Clock::now() - lastPinch > std::chrono::seconds(1)) {
                BenchmarkPinch(app);
                lastPinch = Clock::now();
            }
            app.clock.paused = true;  // the pinch stays where it was placed
            app.wantScreenshot = !options.screenshotPath.empty() && frame + 1 == options.benchFrames;
            if (!Frame(app)) break;
        }
        const playground::FrameTimes times = playground::Percentiles(app.frameMilliseconds);
        int width = 0, height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        const playground::FrameTimes scene = playground::Percentiles(app.sceneMilliseconds);
        const playground::FrameTimes upload = playground::Percentiles(app.uploadMilliseconds);
        const playground::FrameTimes swap = playground::Percentiles(app.swapMilliseconds);
        std::printf("frame time at %dx%d over %zu frames: median %.2f ms, 99th percentile %.2f ms\n"
                    "  of which the scene picture: median %.2f ms, 99th percentile %.2f ms\n"
                    "  of which its upload to OpenGL: median %.2f ms, 99th percentile %.2f ms\n"
                    "  of which the buffer swap: median %.2f ms, 99th percentile %.2f ms\n",
                    width, height, app.frameMilliseconds.size(), times.medianMs, times.p99Ms, scene.medianMs,
                    scene.p99Ms, upload.medianMs, upload.p99Ms, swap.medianMs, swap.p99Ms);
    } else {
        if (scriptFile != nullptr) {
            status = PlayScript(app, script, options.scriptPath, error);
            if (status != hostscript::kExitOk) std::cerr << "error: " << error << '\n';
        } else {
            RunSituation(app, playground::Situations().front());
        }
        if (status == hostscript::kExitOk) {
            const Clock::time_point quitAt =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(std::max(0.0, options.quitAfterSeconds)));
            for (;;) {
                const bool last = options.quitAfterSeconds >= 0.0 && Clock::now() >= quitAt;
                app.wantScreenshot = !options.screenshotPath.empty() && last;
                if (!Frame(app) || last) break;
            }
            // Closed by the window: the screenshot is the frame shown last, drawn once more.
            if (!options.screenshotPath.empty() && app.screenshot.Empty()) {
                glfwSetWindowShouldClose(window, GLFW_FALSE);
                app.wantScreenshot = true;
                Frame(app);
            }
        }
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    glDeleteFramebuffers(1, &app.sceneFramebuffer);
    glDeleteTextures(1, &app.sceneTexture);
    // The module first: its page works on the context destroyed next.
    standin::Host& world = run.Host();
    run.Unload();
    if (app.logging)
        *app.log << "unloaded: " << world.TotalLiveHandles() << " handles alive, " << world.UnbalancedReleases()
                 << " unbalanced releases\n";
    ImGui::DestroyContext(app.gui);
    glfwDestroyWindow(window);
    glfwTerminate();

    if (!options.screenshotPath.empty() && !app.screenshot.Empty() && !standin::WritePng(app.screenshot, options.screenshotPath)) {
        std::cerr << "error: cannot write the screenshot " << options.screenshotPath << '\n';
        if (status == hostscript::kExitOk) status = hostscript::kExitBadInput;
    }
    return status;
}
