#pragma once

#include <string>
#include <vector>

#include "standin/standin_host.h"

struct ImGuiContext;

namespace hostscript {
class ScriptRun;
} // namespace hostscript

// The GUI windows over the scene, one file each. Each takes the part of the program's
// state it shows and says what the player asked of it; the frame loop does that.
namespace playground {

struct ConsoleState;
struct ControlBinding;
struct PlayState;
struct ReplayState;
struct Situation;
struct SessionRates;
class Training;
struct TouchWatch;
class Transcript;

// The plugin's settings page, titled by the page's GetPageTitle, on the host's GUI
// context; the settings it shows go to the recorder (`replay`).
void SettingsWindow(hostscript::ScriptRun& run, ImGuiContext* gui, ReplayState& replay, Transcript& transcript);
// The situations, pause, single step, slow motion and the camera's mode; the situation
// whose button was pressed, or null.
const Situation* SituationsWindow(PlayState& play, Transcript& transcript);
// The host's console lines, the replay's note, and an input line: the line entered, or
// empty.
std::string ConsoleWindow(ConsoleState& console, const standin::Host& host, const std::string& note,
                          Transcript& transcript, int windowHeight);
// The ball's speed, whether the last touch changed its velocity, the frame rate.
void BallWindow(const standin::Host& host, const TouchWatch& touches, int windowWidth);
// The Controls table: what each key, mouse button and gamepad button does to the car.
void ControlsWindow(const std::vector<ControlBinding>& controls, int windowWidth, int windowHeight);
// How much a saved replay keeps, the folder replays go to, Save replay and Save clip.
enum class ReplayAsk { Nothing, SaveReplay, SaveClip };
ReplayAsk ReplayWindow(ReplayState& replay, Transcript& transcript, int windowWidth);
// The drill chosen, Start or Stop, the next set-up or the same again; the attempts'
// counts, rates and shot speeds, a plot of the last ones and one of the rates per session.
enum class TrainingAsk { Nothing, Start, Stop, Next, Repeat };
TrainingAsk TrainingWindow(const Training& training, int& drillChoice, const std::vector<SessionRates>& history,
                           Transcript& transcript, int windowWidth);

} // namespace playground
