#include "playground/platform.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>

#include "playground/frame_times.h"
#include "playground/gl_functions.h"

#include "playground/options.h"

namespace playground {
namespace {

std::string glfwLastError;

void RememberGlfwError(int /*code*/, const char* description) { glfwLastError = description; }

// Ctrl+Q closes the window as its close button does. Taken from the key event itself, so
// that a press and release within one frame still count; Dear ImGui's backend passes
// every key event on to this callback.
void CloseOnCtrlQ(GLFWwindow* window, int key, int /*scancode*/, int action, int mods)
{
    if (key == GLFW_KEY_Q && action == GLFW_PRESS && (mods & GLFW_MOD_CONTROL) != 0)
        glfwSetWindowShouldClose(window, GLFW_TRUE);
}

std::string NoWindow(const char* what)
{
    return std::string(what) + " (" + glfwLastError +
           "); run it in a desktop session, or under xvfb-run: xvfb-run -a slamforge-playground";
}

// The Controls table's keys (when the GUI does not have the keyboard), mouse buttons
// (over the scene, not over a GUI window) and gamepad buttons and axes.
DriveInput ReadDrive(GLFWwindow* window, bool keys, bool mouse)
{
    DriveInput input;
    GLFWgamepadstate pad;
    // The pad counts as the keys do: not while a GUI window has the keyboard.
    const bool hasPad = keys && glfwJoystickIsGamepad(GLFW_JOYSTICK_1) && glfwGetGamepadState(GLFW_JOYSTICK_1, &pad);
    // Q alone: with Ctrl it closes the window.
    const bool ctrl = glfwGetKey(window, GLFW_KEY_LEFT_CONTROL) == GLFW_PRESS ||
                      glfwGetKey(window, GLFW_KEY_RIGHT_CONTROL) == GLFW_PRESS;
    for (const ControlBinding& row : Controls()) {
        bool down = false;
        for (int key : row.keys)
            down = down || (keys && key >= 0 && glfwGetKey(window, key) == GLFW_PRESS && !(ctrl && key == GLFW_KEY_Q));
        down = down || (mouse && row.mouseButton >= 0 && glfwGetMouseButton(window, row.mouseButton) == GLFW_PRESS);
        down = down || (hasPad && row.padButton >= 0 && pad.buttons[row.padButton] == GLFW_PRESS);
        input.Hold(row.control, down);
    }
    if (hasPad) {
        // GLFW gives a trigger from -1 (released) to 1, and a stick's Y as -1 pushed forward.
        input.pad.throttle = (pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] + 1.0f) * 0.5f;
        input.pad.brake = (pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] + 1.0f) * 0.5f;
        input.pad.leftX = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
        input.pad.leftY = -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    }
    return input;
}

// Whether each gamepad button was down in the last frame: a press counts once.
bool padWasDown[GLFW_GAMEPAD_BUTTON_LAST + 1] = {};

// A gamepad button pressed since the last frame (not while a GUI window has the keyboard).
bool PadPressed(int button, bool keys)
{
    GLFWgamepadstate pad;
    const bool down = keys && button >= 0 && glfwJoystickIsGamepad(GLFW_JOYSTICK_1) &&
                      glfwGetGamepadState(GLFW_JOYSTICK_1, &pad) && pad.buttons[button] == GLFW_PRESS;
    if (button < 0) return false;
    const bool pressed = down && !padWasDown[button];
    padWasDown[button] = down;
    return pressed;
}

// The view keys pressed in this frame, from the keyboard (Dear ImGui 1.86 indexes its keys
// by GLFW's key codes) and the gamepad.
void ReadViewKeys(bool keys, PlayerInput& input)
{
    for (const ViewBinding& row : ViewKeys()) {
        const bool padPressed = PadPressed(row.padButton, keys);  // read every frame: it keeps the button's state
        const bool pressed = padPressed || (keys && ImGui::IsKeyPressed(row.key, false));
        switch (row.view) {
        case ViewKey::BallCamera:
            input.ballCameraKey = pressed;
            break;
        case ViewKey::CameraMode:
            input.cameraKey = pressed;
            break;
        case ViewKey::HideWindows:
            input.hideWindowsKey = pressed;
            break;
        }
    }
}

} // namespace

GLFWwindow* OpenWindow(int width, int height, bool waitForRefresh, std::string& error)
{
    glfwSetErrorCallback(RememberGlfwError);
    if (!glfwInit()) {
        error = NoWindow("no display to open a window on");
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(width, height, "Slamforge Playground", nullptr, nullptr);
    if (window == nullptr) {
        error = NoWindow("cannot open an OpenGL 3.3 window");
        glfwTerminate();
        return nullptr;
    }
    glfwSetWindowSizeLimits(window, kMinWindowSidePixels, kMinWindowSidePixels, kMaxWindowWidthPixels,
                            kMaxWindowHeightPixels);
    glfwMakeContextCurrent(window);
    // Multisampled edges where the renderer is a graphics card: known only once a
    // context is current, so such a window is opened again with samples.
    const int samples = MultisamplesFor(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (samples > 0) {
        glfwWindowHint(GLFW_SAMPLES, samples);
        GLFWwindow* multisampled = glfwCreateWindow(width, height, "Slamforge Playground", nullptr, nullptr);
        if (multisampled != nullptr) {
            glfwDestroyWindow(window);
            window = multisampled;
            glfwMakeContextCurrent(window);
        }
    }
    glfwSwapInterval(waitForRefresh ? 1 : 0);
    // Past OpenGL 1.1, every function the drawing calls is the driver's, asked for once.
    std::string missing;
    if (!LoadGlFunctions(glfwGetProcAddress, missing)) {
        error = "the OpenGL driver has no " + missing + " (OpenGL 3.3 is needed)";
        CloseWindow(window);
        return nullptr;
    }
    return window;
}

double RefreshSeconds(GLFWwindow* window)
{
    GLFWmonitor* monitor = glfwGetWindowMonitor(window);
    if (monitor == nullptr) monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    return mode != nullptr && mode->refreshRate > 0 ? 1.0 / mode->refreshRate : kFallbackRefreshSeconds;
}

void CloseWindow(GLFWwindow* window)
{
    glfwDestroyWindow(window);
    glfwTerminate();
}

void StartPlatformGui(GLFWwindow* window)
{
    glfwSetKeyCallback(window, CloseOnCtrlQ);  // first, for the backend to chain it
    ImGui_ImplGlfw_InitForOpenGL(window, true);
}

void StopPlatformGui() { ImGui_ImplGlfw_Shutdown(); }

void NewPlatformFrame() { ImGui_ImplGlfw_NewFrame(); }

bool PollEvents(GLFWwindow* window)
{
    glfwPollEvents();
    return !WindowClosing(window);
}

bool WindowClosing(GLFWwindow* window) { return glfwWindowShouldClose(window) != 0; }

void KeepWindowOpen(GLFWwindow* window) { glfwSetWindowShouldClose(window, GLFW_FALSE); }

void FramebufferSize(GLFWwindow* window, int& width, int& height) { glfwGetFramebufferSize(window, &width, &height); }

void ShowFrame(GLFWwindow* window) { glfwSwapBuffers(window); }

PlayerInput ReadPlayerInput(GLFWwindow* window)
{
    PlayerInput input;
    const ImGuiIO& io = ImGui::GetIO();
    input.drive = ReadDrive(window, !io.WantCaptureKeyboard, !io.WantCaptureMouse);
    ReadViewKeys(!io.WantCaptureKeyboard, input);
    if (!io.WantCaptureKeyboard) {
        // Dear ImGui 1.86 indexes its keys by GLFW's key codes.
        input.pauseKey = ImGui::IsKeyPressed(GLFW_KEY_P, false);
        input.stepKey = ImGui::IsKeyPressed(GLFW_KEY_N);
        input.slowMotionKey = ImGui::IsKeyPressed(GLFW_KEY_T, false);
        input.resetKey = ImGui::IsKeyPressed(GLFW_KEY_R, false);
        input.nextAttemptKey = ImGui::IsKeyPressed(GLFW_KEY_ENTER, false);
        input.repeatAttemptKey = ImGui::IsKeyPressed(GLFW_KEY_BACKSPACE, false);
    }
    // They type nothing, so they save also while the console's input line has the keys.
    input.saveReplayKey = ImGui::IsKeyPressed(GLFW_KEY_F5, false);
    input.saveClipKey = ImGui::IsKeyPressed(GLFW_KEY_F6, false);
    if (!io.WantCaptureMouse) {
        // The middle button: the left and right ones boost and jump, as in the game.
        if (ImGui::IsMouseDragging(ImGuiMouseButton_Middle, 0.0f)) {
            input.orbitDrag = true;
            input.dragXPixels = io.MouseDelta.x;
            input.dragYPixels = io.MouseDelta.y;
        }
        input.wheelSteps = io.MouseWheel;
    }
    return input;
}

} // namespace playground
