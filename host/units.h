#pragma once

// The game's units, as the host and the plugin both count them. Distances are UU (one
// UU is a centimetre) and speeds UU/s; names spell them Uu, Ups and Ups2 (UU/s²). The
// player's speed unit is km/h.
namespace host {

constexpr float kUpsPerKph = 27.777779f;  // (UU/s) per (km/h): the float nearest 250/9

} // namespace host
