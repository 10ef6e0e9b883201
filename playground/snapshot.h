#pragma once

#include "playground/recorder.h"
#include "script/run.h"

namespace playground {

// The bodies and held inputs of the run's world as they stand: the ball, `car` and `car2`
// where the world holds them.
WorldSnapshot SnapshotOf(hostscript::ScriptRun& run);
// The inputs the run's cars hold now, and which of them are there.
void HeldInputs(hostscript::ScriptRun& run, world::CarInput inputs[2], bool hasCar[2]);

} // namespace playground
