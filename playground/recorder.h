#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "standin/gui_host.h"
#include "world/controller.h"
#include "world/world.h"

// The session recorder: the lines that made the world (the script the session started
// with, as read, and each situation placed, the reset among them), and every input since:
// the cars' held inputs as they change, the console lines typed, the settings changed on
// the page. A replay is written from them as a script of slamforge-host's language that
// makes the same world and plays it again step for step; the part before its cut is a
// lead-in, played without being shown. Its lines are written by the script library's
// grammar (script/grammar.h).
//
// Time is counted in the world's steps: an event at step N happened after N steps and
// before step N + 1. Paused time makes no steps and so is left out.
namespace playground {

constexpr int kDefaultReplaySeconds = 30;
constexpr int kMaxReplaySeconds = 600;  // the Replay window's field; 0 keeps the whole session

// What the recorder looks at in the world after a step or a placement. Index 0 is `car`,
// 1 is `car2`.
struct WorldSnapshot {
    bool hasCar[2] = {false, false};
    world::CarInput inputs[2];
    bool onWheels[2] = {false, false};
    // The server is there and the module loaded: the ball-hit event reaches the plugin.
    bool served = true;
};

// The plugin's settings as its page shows them, each written as the console command that
// sets it (the stand-in's table of the page's rows).
using PageSettings = standin::PageSettings;

// What the replay's header tells about where it came from.
struct ReplayHeader {
    std::string dateTime;  // "2026-12-13 07:20:00"
    std::string module;    // the module's name and version, as its record gives them
    // The world's version follows them (world::kWorldVersion): a replay plays out as it
    // was recorded only on that world.
};

// A car that stood on its wheels holding neither jump, dive nor boost this many steps has
// no jump, dive, righting or boost under way (a boost lasts a little past its release):
// a situation placed then makes the world anew whole.
constexpr int kSettledSteps = world::kStepsPerSecond / 4;

class Recorder {
public:
    Recorder();

    // The recording starts (before any step), the world fresh: a script's lines follow
    // when `script`, until ScriptDone.
    void Start(bool script = false);
    // A line of the script the session started with, as read, once it ran.
    void ScriptLine(std::string_view line);
    // The script has ended; `world` is as it left it.
    void ScriptDone(const WorldSnapshot& world);
    // Before each step: the inputs the cars hold for it, kept when they changed (not
    // while the script plays: its own lines hold them).
    void BeforeStep(const world::CarInput inputs[2], const bool hasCar[2]);
    // After each step: what the world looks like now.
    void AfterStep(const WorldSnapshot& world);
    // A situation placed: its lines replayed at this point; `world` is after them. The
    // situation's name is the lead-in's comment.
    void PlaceSituation(const char* name, const std::vector<std::string>& lines, const WorldSnapshot& world);
    // A line typed on the console. Its effect on the settings is taken as known at the
    // next PageDrawn, not written again as a setting.
    void Typed(const std::string& line);
    // The page as just drawn: a setting that differs from the one known is written as
    // the console command that sets it.
    void PageDrawn(const PageSettings& settings);

    long long Steps() const { return steps_; }

    // The replay of the last `seconds` (0: the whole recording), as script text: the
    // world as last made before the cut (or an earlier making, when that one did not
    // make the world whole) and every input since, the part before the cut a lead-in.
    std::string Replay(int seconds, const ReplayHeader& header) const;

private:
    enum class Kind { Hold, Console, Setting, SettingsKnown, Situation, Script };
    struct Event {
        long long step = 0;
        Kind kind = Kind::Hold;
        int car = 0;
        world::CarInput input;
        std::string line;                        // Console, Setting, Script (as read)
        const char* name = nullptr;              // Situation
        std::vector<std::string> lines;  // Situation
        bool whole = false;                      // Situation: it made the world anew whole
        PageSettings settings;                   // Setting, SettingsKnown: after it
    };
    void Push(Event event);

    // The parts of a replay (recorder.cpp).
    struct Writer;
    const Event* MakingSituation(long long cut, std::size_t& index) const;
    PageSettings SettingsBefore(long long cut) const;
    std::string HeaderLines(int seconds, long long cut, const Event* made, const ReplayHeader& header) const;
    void WriteLeadUp(Writer& writer, std::size_t made) const;
    void WriteScriptLine(Writer& writer, std::size_t i) const;
    void WriteEvents(Writer& writer, std::size_t from) const;

    bool started_ = false;
    bool scriptPlaying_ = false;
    long long steps_ = 0;
    bool anyScript_ = false;
    long long scriptEnd_ = 0;     // the steps when the script ended
    std::size_t scriptLoad_ = 0;  // the events from here set the settings (after the script's last `load`)
    std::vector<Event> events_;   // in the order they came, the script's lines among them
    world::CarInput known_[2];
    int settled_[2] = {kSettledSteps, kSettledSteps};
    bool served_ = true;
    PageSettings initialSettings_;
    PageSettings settings_;
    bool typedSinceSettings_ = false;
};

} // namespace playground
