#pragma once

#include <cstdint>
#include <vector>

#include "host/types.h"
#include "standin/standin_host.h"

// How the playground tells the touches of the ball: the world raises each as it
// begins (standin::Host::Step), with the ball's velocity as car and ball came together
// and as the hit event's handlers left it.
namespace playground {

class Transcript;

enum class Touch { None, Kept, Changed };

// The last touch's outcome, which is all the windows and the transcript need: nothing
// grows with the touches. `stepSeen` is the world's step count when the touches were
// last looked at, so that a step's touches are told once.
struct TouchWatch {
    std::int64_t stepSeen = -1;
    bool touched = false;      // any touch yet
    bool lastChanged = false;  // whether the last one changed the ball's velocity
};

// What a touch did: Changed when a handler set another velocity on the ball.
Touch TouchOutcome(const standin::BallTouch& touch);
// Keeps a touch's outcome for the windows.
void RecordTouch(TouchWatch& watch, bool changed);

bool SameVelocity(Vector a, Vector b);

// Looks at the world right after a step: each touch that began in it is reported, with
// the ball's velocity as the hit event's handlers left it, once however often the step
// is looked at.
void ObserveStep(const standin::Host& host, TouchWatch& watch, std::vector<Vector>& trail, Transcript& transcript);
// A touch seen: its outcome kept, the ball's coming flight as the trail (replacing the
// last one), and the transcript's `touch:` line with the ball's velocity now.
void ReportTouch(const standin::Host& host, bool changed, TouchWatch& watch, std::vector<Vector>& trail,
                 Transcript& transcript);
// The same with the velocity the `touch:` line tells.
void ReportTouch(const standin::Host& host, bool changed, Vector velocity, TouchWatch& watch,
                 std::vector<Vector>& trail, Transcript& transcript);

} // namespace playground
