#include "playground/drive.h"

#include <algorithm>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace playground {
namespace {

// A stick's or trigger's travel, none within the dead zone.
float Travel(float axis) { return std::fabs(axis) > kPadDeadZone ? axis : 0.0f; }

float Key(bool down) { return down ? 1.0f : 0.0f; }

float Axis(float value) { return std::clamp(value, -1.0f, 1.0f); }

} // namespace

const std::vector<ControlBinding>& Controls()
{
    // The game's default keyboard and mouse (W/S/A/D, right button jump, left button
    // boost, Left Shift powerslide and air roll, Q/E directional air roll) and gamepad
    // (A jump, B boost, X powerslide and air roll). The arrow keys are the playground's
    // own: a hand on the arrows. The shoulders roll, as a directional air roll bound to
    // them does. Space is the game's ball camera (ViewKeys).
    static const std::vector<ControlBinding> table = {
        {Control::Throttle, "throttle (air: nose down)", {GLFW_KEY_W, GLFW_KEY_UP}, -1, -1, "W, Up", "right trigger"},
        {Control::Brake, "brake, reverse (air: nose up)", {GLFW_KEY_S, GLFW_KEY_DOWN}, -1, -1, "S, Down",
         "left trigger"},
        {Control::Left, "steer left (air: yaw left)", {GLFW_KEY_A, GLFW_KEY_LEFT}, -1, -1, "A, Left",
         "left stick left"},
        {Control::Right, "steer right (air: yaw right)", {GLFW_KEY_D, GLFW_KEY_RIGHT}, -1, -1, "D, Right",
         "left stick right"},
        {Control::Jump, "jump; again in the air: dodge towards the stick", {-1, -1}, GLFW_MOUSE_BUTTON_RIGHT,
         GLFW_GAMEPAD_BUTTON_A, "right mouse button", "A"},
        {Control::Boost, "boost", {-1, -1}, GLFW_MOUSE_BUTTON_LEFT, GLFW_GAMEPAD_BUTTON_B, "left mouse button", "B"},
        {Control::Handbrake, "handbrake (air: steer keys roll)", {GLFW_KEY_LEFT_SHIFT, -1}, -1,
         GLFW_GAMEPAD_BUTTON_X, "Left Shift", "X"},
        {Control::RollLeft, "air roll left", {GLFW_KEY_Q, -1}, -1, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, "Q",
         "left shoulder"},
        {Control::RollRight, "air roll right", {GLFW_KEY_E, -1}, -1, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, "E",
         "right shoulder"},
    };
    return table;
}

const std::vector<ViewBinding>& ViewKeys()
{
    // Space and the pad's Y toggle the ball camera, as the game's defaults do; C and H
    // are the playground's own.
    static const std::vector<ViewBinding> table = {
        {ViewKey::BallCamera, "ball camera on / off", GLFW_KEY_SPACE, GLFW_GAMEPAD_BUTTON_Y, "Space", "Y"},
        {ViewKey::CameraMode, "camera: behind the car, orbiting the ball", GLFW_KEY_C, -1, "C", ""},
        {ViewKey::HideWindows, "hide / show every window", GLFW_KEY_H, -1, "H", ""},
    };
    return table;
}

bool HandsOff(const DriveInput& input)
{
    const PadAxes& pad = input.pad;
    const bool buttons = std::any_of(std::begin(input.held), std::end(input.held), [](bool down) { return down; });
    const bool sticks = Travel(pad.throttle) != 0.0f || Travel(pad.brake) != 0.0f || Travel(pad.leftX) != 0.0f ||
                        Travel(pad.leftY) != 0.0f;
    return !buttons && !sticks;
}

world::CarInput CarInputFor(const DriveInput& input, bool onWheels)
{
    const PadAxes& pad = input.pad;
    const float across = Key(input.Held(Control::Right)) - Key(input.Held(Control::Left)) + Travel(pad.leftX);
    const float roll = Key(input.Held(Control::RollRight)) - Key(input.Held(Control::RollLeft));
    world::CarInput held;
    held.throttle = Travel(pad.throttle) - Travel(pad.brake);
    if (onWheels) {
        held.throttle += Key(input.Held(Control::Throttle)) - Key(input.Held(Control::Brake));
        held.steer = Axis(across);
    } else {
        held.pitch =
            Axis(Key(input.Held(Control::Brake)) - Key(input.Held(Control::Throttle)) - Travel(pad.leftY));
        if (input.Held(Control::Handbrake)) {
            held.roll = Axis(across + roll);
        } else {
            held.yaw = Axis(across);
            held.roll = roll;
        }
    }
    held.throttle = Axis(held.throttle);
    held.jump = input.Held(Control::Jump);
    held.boost = input.Held(Control::Boost);
    held.handbrake = input.Held(Control::Handbrake);
    return world::SanitizedInput(held);
}

} // namespace playground
