#pragma once

#include "world/controller.h"

// The player's hands on the car: the keys and a gamepad's buttons, sticks and triggers as
// the held input the world's controller drives the car with (world/controller.h). The
// same keys drive on the wheels and turn the car in the air.
namespace playground {

// A gamepad's sticks and triggers in one step, each within -1..1 (the triggers 0..1).
struct PadAxes {
    float throttle = 0.0f, brake = 0.0f;  // right and left trigger, 0 released .. 1 pressed
    float leftX = 0.0f, leftY = 0.0f;     // left stick: +X to the right, +Y pushed forward
    float rightX = 0.0f, rightY = 0.0f;   // right stick, the same way
};

constexpr float kPadDeadZone = 0.15f;  // of a stick's or trigger's travel: no input within it

// The player's controls in one physics step; all off is "hands off", which leaves the
// car's held input as a script or situation set it.
struct DriveInput {
    bool forward = false;    // W or Up: throttle on the wheels, the nose down in the air
    bool back = false;       // S or Down: brake (then reverse); the nose up in the air
    bool left = false;       // A or Left: steer on the wheels, yaw in the air
    bool right = false;      // D or Right
    bool rollLeft = false;   // Q, the left shoulder: roll in the air
    bool rollRight = false;  // E, the right shoulder
    bool jump = false;       // Space, the pad's A; a jump starts when pressed on the wheels
    bool dive = false;       // Shift, the pad's X or B; pressed in the air after a jump
    PadAxes pad;
};

bool HandsOff(const DriveInput& input);

// The held input for the world. On the wheels: the keys and triggers drive (throttle
// less brake; a brake past a standstill reverses), A/D and the left stick steer. In the
// air: W/S and either stick's forward travel pitch (forward lowers the nose, as a
// flight stick does), A/D and either stick across yaw, Q/E and the shoulders roll; the
// triggers still give throttle, for the landing. The buttons go as they are on both:
// the world tells a jump from the wheels, the jump that rights a car lying on its roof
// or side, and a dive.
world::CarInput CarInputFor(const DriveInput& input, bool onWheels);

} // namespace playground
