#pragma once

#include <vector>

#include "world/controller.h"

// The player's hands on the car: the keys, mouse buttons and a gamepad's buttons, sticks
// and triggers as the held input the world's controller drives the car with
// (world/controller.h), laid out as the game lays them out by default. The same keys
// drive on the wheels and turn the car in the air.
namespace playground {

// What a key, mouse button or pad button held does.
enum class Control {
    Throttle,   // on the wheels: throttle; in the air: the nose down
    Brake,      // on the wheels: brake, reversing past a standstill; in the air: the nose up
    Left,       // on the wheels: steer; in the air: yaw, or roll with the handbrake held
    Right,
    Jump,       // from the wheels a jump; in the air the second jump: a dodge with a direction held
    Boost,
    Handbrake,  // on the wheels: the sideways grip cut; in the air: Left and Right roll
    RollLeft,   // in the air
    RollRight,
};
constexpr int kControlCount = 9;

// One row of the Controls table: a control and what gives it. Codes are GLFW's; -1 for none.
struct ControlBinding {
    Control control;
    const char* name;      // the Controls window's first column
    int keys[2];           // keyboard keys
    int mouseButton;       // a mouse button, pressed over the scene (not over a GUI window)
    int padButton;         // a gamepad button
    const char* keyNames;  // the keys and mouse button as the Controls window shows them
    const char* padNames;  // the gamepad's, the same way
};

// The Controls table, in the Controls window's order: the one place the bindings are
// written. The pad's sticks and triggers are in PadAxes.
const std::vector<ControlBinding>& Controls();

// The view's keys, on top of the car's: they change what the player sees, not the car.
enum class ViewKey { BallCamera, CameraMode, HideWindows };
constexpr int kViewKeyCount = 3;

// One row of the view keys' table: a key (GLFW's code) and a gamepad button (-1 for
// none), pressed once to act.
struct ViewBinding {
    ViewKey view;
    const char* name;  // the Controls window's first column
    int key;
    int padButton;
    const char* keyNames;
    const char* padNames;
};
// The view keys, in the Controls window's order: the one place they are written.
const std::vector<ViewBinding>& ViewKeys();

// A gamepad's sticks and triggers in one step, each within -1..1 (the triggers 0..1).
// The right stick is the game's camera stick and drives nothing.
struct PadAxes {
    float throttle = 0.0f, brake = 0.0f;  // right and left trigger, 0 released .. 1 pressed
    float leftX = 0.0f, leftY = 0.0f;     // left stick: +X to the right, +Y pushed forward
};

constexpr float kPadDeadZone = 0.15f;  // of a stick's or trigger's travel: no input within it

// The player's controls in one physics step; all off is "hands off", which leaves the
// car's held input as a script or situation set it.
struct DriveInput {
    bool held[kControlCount] = {};
    PadAxes pad;

    bool Held(Control control) const { return held[static_cast<int>(control)]; }
    DriveInput& Hold(Control control, bool down = true)
    {
        held[static_cast<int>(control)] = down;
        return *this;
    }
};

bool HandsOff(const DriveInput& input);

// The held input for the world. On the wheels: throttle less brake (keys and triggers; a
// brake past a standstill reverses), Left/Right and the left stick across steer. In the
// air: Throttle/Brake and the stick's forward travel pitch (forward lowers the nose, as a
// flight stick does), Left/Right and the stick across yaw, or roll while the handbrake is
// held (the game's air roll), RollLeft/RollRight roll; the triggers still give throttle,
// for the landing. The buttons go as they are: the world tells a jump from the wheels, a
// second jump (a dodge towards the stick, a double jump with it centred) and the jump
// that rights a car lying on its roof or side.
world::CarInput CarInputFor(const DriveInput& input, bool onWheels);

} // namespace playground
