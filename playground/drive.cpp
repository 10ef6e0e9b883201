#include "playground/drive.h"

namespace playground {

bool HandsOff(const DriveInput& input)
{
    return input.throttle == 0.0f && input.brake == 0.0f && input.steer == 0.0f && !input.jump && !input.dive;
}

world::CarInput CarInputFor(const DriveInput& input)
{
    world::CarInput held;
    held.throttle = input.throttle - input.brake;
    held.steer = -input.steer;
    held.jump = input.jump;
    held.dive = input.dive;
    return world::SanitizedInput(held);
}

} // namespace playground
