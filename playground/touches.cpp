#include "playground/touches.h"

namespace playground {

Touch TouchOutcome(const standin::BallTouch& touch)
{
    return SameVelocity(touch.ballBefore, touch.ballAfter) ? Touch::Kept : Touch::Changed;
}

void RecordTouch(TouchWatch& watch, bool changed)
{
    watch.touched = true;
    watch.lastChanged = changed;
}

bool SameVelocity(Vector a, Vector b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

} // namespace playground
