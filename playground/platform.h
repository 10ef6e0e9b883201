#pragma once

#include <cstring>
#include <string>

#include "playground/drive.h"

struct GLFWwindow;

// The platform part: the GLFW window with its OpenGL context, Dear ImGui's GLFW backend,
// and the player's keyboard, mouse and gamepad read into a plain struct.
namespace playground {

// The player's hands in one frame. Keys and gamepad count only while no GUI window
// takes the keyboard, the mouse only while none takes it.
struct PlayerInput {
    DriveInput drive;            // the Controls table's keys, mouse buttons and gamepad
    bool cameraKey = false;      // C pressed: follow or orbit
    bool ballCameraKey = false;  // Space or the pad's Y pressed: the ball camera on or off
    bool hideWindowsKey = false; // H pressed: every window hidden or shown
    bool pauseKey = false;       // P pressed
    bool stepKey = false;        // N pressed, repeating while held
    bool slowMotionKey = false;  // T pressed
    bool resetKey = false;       // R pressed
    bool saveReplayKey = false;  // F5 pressed: the last seconds as a replay
    bool saveClipKey = false;    // F6 pressed: the last seconds as a replay and its clip
    bool nextAttemptKey = false;    // Enter pressed: a drill's next set-up
    bool repeatAttemptKey = false;  // Backspace pressed: the same set-up again
    bool orbitDrag = false;      // the middle button dragged over the scene
    float dragXPixels = 0.0f, dragYPixels = 0.0f;  // the drag's move in this frame
    float wheelSteps = 0.0f;
};

// A window with an OpenGL 3.3 core context made current, waiting for the display's
// refresh or not; null, with the message to print, where there is no display or no such
// context.
GLFWwindow* OpenWindow(int width, int height, bool waitForRefresh, std::string& error);
// How long a refresh of the display the window is on lasts (its monitor's, or the
// primary one's; kFallbackRefreshSeconds when it tells none).
double RefreshSeconds(GLFWwindow* window);
// Samples per pixel for the window on the renderer GL_RENDERER names: 4 on a graphics
// card, none on Mesa's software renderers (llvmpipe, softpipe), where each sample costs a whole frame's work.
inline int MultisamplesFor(const char* renderer)
{
    if (renderer == nullptr) return 0;  // no context to ask
    return std::strstr(renderer, "llvmpipe") != nullptr || std::strstr(renderer, "softpipe") != nullptr ? 0 : 4;
}

// Destroys the window and ends GLFW.
void CloseWindow(GLFWwindow* window);

// Dear ImGui's GLFW backend on the current context, with Ctrl+Q closing the window.
void StartPlatformGui(GLFWwindow* window);
void StopPlatformGui();
void NewPlatformFrame();

// Takes the events in; false once the window is to close.
bool PollEvents(GLFWwindow* window);
bool WindowClosing(GLFWwindow* window);
// Forgets a close asked for (to draw one frame more).
void KeepWindowOpen(GLFWwindow* window);
void FramebufferSize(GLFWwindow* window, int& width, int& height);
void ShowFrame(GLFWwindow* window);

// After ImGui::NewFrame: what the player does in this frame.
PlayerInput ReadPlayerInput(GLFWwindow* window);

} // namespace playground
