#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "standin/gui_host.h"
#include "world/controller.h"
#include "world/world.h"

// The session recorder: every step the world takes in the playground, the cars' held
// inputs as they change, the console lines typed, the settings changed on the page and
// the situations placed, kept so that the session (or its last seconds) can be written
// as a script of slamforge-host's language that plays it again step for step. Its lines
// are written by the script library's grammar (script/grammar.h).
//
// Time is counted in the world's steps: an event at step N happened after N steps and
// before step N + 1. Paused time makes no steps and so is left out.
namespace playground {

struct Situation;

constexpr int kDefaultReplaySeconds = 30;
constexpr int kMaxReplaySeconds = 600;  // the ring for 600 s takes about 17 MB; 0 keeps the whole session

// The bodies and held inputs after a step: what a replay cut there starts from. Index 0
// is `car`, 1 is `car2`.
struct WorldSnapshot {
    bool hasBall = false;
    world::BodyState ball;
    bool hasCar[2] = {false, false};
    world::BodyState cars[2];
    world::CarInput inputs[2];
};

// The plugin's settings as its page shows them, each written as the console command that
// sets it (the stand-in's table of the page's rows).
using PageSettings = standin::PageSettings;

// What the replay's header tells about where it came from.
struct ReplayHeader {
    std::string dateTime;  // "2026-12-13 07:20:00"
    std::string module;    // the module's name and version, as its record gives them
};

class Recorder {
public:
    Recorder();

    // How many of the last seconds a cut replay can reach back: the ring of snapshots
    // grows to hold that many steps and one more, and never shrinks. Allocates only here.
    void KeepLastSeconds(int seconds);

    // The world as the recording starts (before any step).
    void Start(const WorldSnapshot& world);
    // Before each step: the inputs the cars hold for it, written when they changed.
    void BeforeStep(const world::CarInput inputs[2], const bool hasCar[2]);
    // After each step: the bodies as they now stand.
    void AfterStep(const WorldSnapshot& world);
    // A situation placed: its lines replayed at this point; `world` is after them.
    void PlaceSituation(const std::vector<const char*>& lines, const WorldSnapshot& world);
    // A line typed on the console. Its effect on the settings is taken as known at the
    // next PageDrawn, not written again as a setting.
    void Typed(const std::string& line);
    // The page as just drawn: a setting that differs from the one known is written as
    // the console command that sets it.
    void PageDrawn(const PageSettings& settings);

    long long Steps() const { return steps_; }

    // The replay of the last `seconds` (0: the whole recording), as script text. A cut
    // reaches back no further than the ring holds.
    std::string Replay(int seconds, const ReplayHeader& header) const;

private:
    enum class Kind { Hold, Console, Setting, SettingsKnown, Situation };
    struct Event {
        long long step = 0;
        Kind kind = Kind::Hold;
        int car = 0;
        world::CarInput input;
        std::string line;                        // Console, Setting
        const std::vector<const char*>* lines = nullptr;  // Situation
        PageSettings settings;                   // Setting, SettingsKnown: after it
    };
    void Push(Event event);
    // The snapshot after `step` steps, when the ring (or the start) still holds it.
    const WorldSnapshot* SnapshotAt(long long step) const;

    bool started_ = false;
    long long steps_ = 0;
    int keptSeconds_ = 0;
    WorldSnapshot start_;
    std::vector<WorldSnapshot> ring_;  // ring_[step % size]
    long long ringFrom_ = 1;           // no older step is in it (it was made longer after that one)
    std::vector<Event> events_;
    world::CarInput known_[2];
    PageSettings initialSettings_;
    PageSettings settings_;
    bool typedSinceSettings_ = false;
};

} // namespace playground
