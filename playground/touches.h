#pragma once

#include "host/types.h"
#include "standin/physics.h"

// How the playground tells a touch of the ball from a plain physics step: a car whose
// contact with the ball began in the step (the physics says which), or a ball whose
// velocity is not what the step alone gives it (a handler of the hit event changed it).
namespace playground {

enum class Touch { None, Kept, Changed };

// The ball as the last look found it, and the last touch's outcome, which is all the
// windows and the transcript need: nothing grows with the touches.
struct TouchWatch {
    bool previousValid = false;
    standin::Body previousBall;
    bool touched = false;      // any touch yet
    bool lastChanged = false;  // whether the last one changed the ball's velocity
};

// The next look judges no change against the ball's last state (a script line or a
// situation placed the ball anew).
void ForgetBall(TouchWatch& watch);
// Looks at the ball after one physics step, in which the contact of a car with it began
// or not; remembers the ball for the next look. The first look after ForgetBall sees no
// touch.
Touch LookAfterStep(TouchWatch& watch, const standin::Body& ball, bool contactBegan);
// Keeps a touch's outcome for the windows.
void RecordTouch(TouchWatch& watch, bool changed);

bool SameVelocity(Vector a, Vector b);

} // namespace playground
