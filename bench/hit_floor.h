#pragma once

#include <string>

#include "host/game_wrapper.h"

namespace bench {

// Hooks `eventName` with a callback that makes the host calls of a boosted hit, in
// the same order and through the same wrapper copies, with none of the plugin's
// arithmetic and no clock read: the ball gets back the velocity it had. A boosted
// hit cannot cost less than this.
void HookHitFloor(GameWrapper& game, const std::string& eventName);

} // namespace bench
