#pragma once

#include <string>
#include <vector>

#include "standin/standin_host.h"

struct ImGuiContext;

namespace hostscript {
class ScriptRun;
} // namespace hostscript

// The GUI windows over the scene, one file each. Each takes the part of the program's
// state it shows and says what the player asked of it; the frame loop does that. Each
// starts collapsed (BeginWindow), and H hides them all.
namespace playground {

struct ConsoleState;
struct ControlBinding;
struct ViewBinding;
struct PlayState;
struct ReplayState;
struct Situation;
struct SessionRates;
class Training;
struct TouchWatch;
class Transcript;

// Dear ImGui's Begin for a playground window: collapsed at the first start, and its
// collapse arrow told as "ui: open-PLACENAME X Y" (once) for the tests to open it.
bool BeginWindow(const char* title, const char* placeName, Transcript& transcript);
// The windows not yet shown start open instead (the benchmark measures them drawn).
void StartWindowsOpen();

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
void BallWindow(const standin::Host& host, const TouchWatch& touches, Transcript& transcript, int windowWidth);
// The Controls table: what each key, mouse button and gamepad button does to the car,
// then the view keys.
void ControlsWindow(const std::vector<ControlBinding>& controls, const std::vector<ViewBinding>& views,
                    Transcript& transcript, int windowWidth, int windowHeight);
// The ball camera on or off and its settings; true when a setting was changed and let
// go (the frame loop then saves them), or set back to the defaults.
bool CameraWindow(PlayState& play, const std::string& settingsPath, Transcript& transcript, int windowWidth);
// How much a saved replay keeps, the folder replays go to, Save replay and Save clip.
enum class ReplayAsk { Nothing, SaveReplay, SaveClip };
ReplayAsk ReplayWindow(ReplayState& replay, Transcript& transcript, int windowWidth);
// The drill chosen, Start or Stop, the next set-up or the same again; the attempts'
// counts, rates and shot speeds, a plot of the last ones and one of the rates per session.
enum class TrainingAsk { Nothing, Start, Stop, Next, Repeat };
TrainingAsk TrainingWindow(const Training& training, int& drillChoice, const std::vector<SessionRates>& history,
                           Transcript& transcript, int windowWidth);

} // namespace playground
