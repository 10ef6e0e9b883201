#pragma once

#include "playground/recorder.h"
#include "script/run.h"

namespace playground {

// What the recorder looks at in the run's world as it stands: the cars there, their held
// inputs and wheels, and whether the plugin hears of touches.
WorldSnapshot SnapshotOf(hostscript::ScriptRun& run);
// The inputs the run's cars hold now, and which of them are there.
void HeldInputs(hostscript::ScriptRun& run, world::CarInput inputs[2], bool hasCar[2]);

} // namespace playground
