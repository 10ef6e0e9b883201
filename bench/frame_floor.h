#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/game_wrapper.h"
#include "host/types.h"

namespace bench {

// One text as a frame draws it: colour, place, words and scale.
struct FloorText {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    Vector2 position;
    std::string text;
    float scale = 0.0f;
};

// Registers on `game` a drawable that makes the host calls of a frame with the banner
// showing and the world text at both anchors, in the same order and through the same
// canvas and camera copies, with the same two steady-clock reads, and draws `texts` (the
// credit line, the banner, the world text at each anchor, as the plugin drew them:
// the same three texts), with none of the plugin's arithmetic: no formatting, no view
// direction, no in-front tests, no measured scale. A showing frame cannot cost less.
void RegisterFrameFloor(GameWrapper& game, std::vector<FloorText> texts);

} // namespace bench
