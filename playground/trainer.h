#pragma once

#include <cstdint>

#include "playground/drills.h"
#include "playground/situations.h"

// The drill trainer in the window: a drill started, its attempts placed as they end or
// as the player asks, the history kept in the user's data folder, a goal's message.
namespace playground {

struct App;

// The history file in the user's data folder and this session's name in it; the rates
// of the sessions before, read back.
void StartHistory(App& app);
void StartDrill(App& app, const Drill& drill, std::uint32_t seed);
void StopDrill(App& app);
// After the frame's steps: the next attempt placed when the last one ended, or when the
// player asked for the next set-up (Enter) or the same one again (Backspace).
void TrainerFrame(App& app, bool nextKey, bool repeatKey);
// "Goal! 198 km/h" for a while after a goal, centred below the plugin's banner.
void GoalMessage(App& app, int width, int height);

// A seed for a drill started without one.
std::uint32_t DrawnSeed();

} // namespace playground
