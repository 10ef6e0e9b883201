#include "playground/drive.h"

#include <algorithm>
#include <cmath>

namespace playground {
namespace {

// A stick's or trigger's travel, none within the dead zone.
float Travel(float axis) { return std::fabs(axis) > kPadDeadZone ? axis : 0.0f; }

float Key(bool down) { return down ? 1.0f : 0.0f; }

float Axis(float value) { return std::clamp(value, -1.0f, 1.0f); }

} // namespace

bool HandsOff(const DriveInput& input)
{
    const PadAxes& pad = input.pad;
    const bool keys = input.forward || input.back || input.left || input.right || input.rollLeft || input.rollRight ||
                      input.jump || input.dive;
    const bool sticks = Travel(pad.throttle) != 0.0f || Travel(pad.brake) != 0.0f || Travel(pad.leftX) != 0.0f ||
                        Travel(pad.leftY) != 0.0f || Travel(pad.rightX) != 0.0f || Travel(pad.rightY) != 0.0f;
    return !keys && !sticks;
}

world::CarInput CarInputFor(const DriveInput& input, bool onWheels)
{
    const PadAxes& pad = input.pad;
    const float across = Key(input.right) - Key(input.left);
    world::CarInput held;
    held.throttle = Travel(pad.throttle) - Travel(pad.brake);
    if (onWheels) {
        held.throttle += Key(input.forward) - Key(input.back);
        held.steer = Axis(across + Travel(pad.leftX));
    } else {
        held.pitch = Axis(Key(input.back) - Key(input.forward) - Travel(pad.leftY) - Travel(pad.rightY));
        held.yaw = Axis(across + Travel(pad.leftX) + Travel(pad.rightX));
        held.roll = Key(input.rollRight) - Key(input.rollLeft);
    }
    held.throttle = Axis(held.throttle);
    held.jump = input.jump;
    held.dive = input.dive;
    return world::SanitizedInput(held);
}

} // namespace playground
