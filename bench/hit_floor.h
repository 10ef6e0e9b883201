#pragma once

#include <string>

#include "host/game_wrapper.h"

namespace bench {

// Hooks `eventName` with a callback that makes the host calls of a boosted hit, in
// the same order and through the same wrapper copies, and the one steady-clock read
// with which a boost arms the banner, with none of the plugin's arithmetic: the ball
// gets back the velocity it had. A boosted hit cannot cost less than this.
void HookHitFloor(GameWrapper& game, const std::string& eventName);

} // namespace bench
