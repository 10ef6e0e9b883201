#include "playground/recorder.h"

#include <algorithm>

#include "script/grammar.h"

namespace playground {
namespace {

using hostscript::Body;
using hostscript::ShortestFloat;

bool SameSettings(const PageSettings& a, const PageSettings& b)
{
    if (a.enabled != b.enabled) return false;
    for (int i = 0; i < 4; ++i)
        if (a.values[i] != b.values[i]) return false;
    return true;
}

// The console lines that take the plugin from `from` to `to` (all of them when `from`
// is not known: a freshly loaded plugin is on).
void AppendSettingLines(std::string& out, const PageSettings* from, const PageSettings& to)
{
    for (int i = 0; i < 4; ++i)
        if (from == nullptr || from->values[i] != to.values[i])
            out += hostscript::FormatConsoleLine(std::string(standin::kPageSettingRows[i].command) + ' ' +
                                                 ShortestFloat(to.values[i])) +
                   '\n';
    if (from != nullptr ? from->enabled != to.enabled : !to.enabled)
        out += hostscript::FormatConsoleLine(standin::kPageEnabledRow.command) + '\n';
}

// The bodies and held inputs of a snapshot as the lines that place them. A body that the
// lines could not place as the world held it is lifted clear of the floor (and the ball
// slowed to the world's limit), and a comment says so.
void AppendSnapshot(std::string& out, const WorldSnapshot& snapshot)
{
    WorldSnapshot world = snapshot;
    const Body kBodies[3] = {Body::Ball, Body::Car, Body::SecondCar};
    world::BodyState* bodies[3] = {&world.ball, &world.cars[0], &world.cars[1]};
    const bool present[3] = {world.hasBall, world.hasCar[0], world.hasCar[1]};
    for (int i = 0; i < 3; ++i) {
        if (!present[i]) continue;
        const float lift = hostscript::MakePlaceable(kBodies[i], *bodies[i]);
        if (lift > 0.0f)
            out += std::string("# the ") + hostscript::kBodyWords[i] + " lifted " + ShortestFloat(lift) +
                   " UU off where it lay, to stand clear of the floor as placed\n";
    }
    if (world.hasBall) out += hostscript::FormatBallLine(world.ball) + '\n';
    for (int i = 0; i < 2; ++i)
        if (world.hasCar[i]) out += hostscript::FormatCarLine(kBodies[i + 1], world.cars[i], world.inputs[i]) + '\n';
}

bool StartsWithWord(const char* line, const char* word)
{
    const hostscript::Words words = hostscript::SplitScriptLine(line);
    return !words.empty() && words[0] == word;
}

std::string SettingsComment(const PageSettings& s)
{
    if (!s.known) return "# settings at the start: not known (the page was not drawn)\n";
    return "# settings at the start: plugin " + std::string(s.enabled ? "on" : "off") + ", target speed " +
           ShortestFloat(s.values[0]) + " km/h, lift " + ShortestFloat(s.values[1]) + " UU/s, highest ball " +
           ShortestFloat(s.values[2]) + " UU, blend " + ShortestFloat(s.values[3]) + '\n';
}

} // namespace

Recorder::Recorder()
{
    events_.reserve(4096);
    KeepLastSeconds(kDefaultReplaySeconds);
}

void Recorder::KeepLastSeconds(int seconds)
{
    seconds = std::clamp(seconds, 0, kMaxReplaySeconds);
    if (seconds <= keptSeconds_) return;  // a shorter cut is served by the ring as it is
    std::vector<WorldSnapshot> ring(static_cast<std::size_t>(seconds) * world::kStepsPerSecond + 1);
    long long oldest = steps_ + 1;
    for (long long step = std::max(ringFrom_, steps_ - static_cast<long long>(ring_.size()) + 1); step <= steps_; ++step) {
        if (const WorldSnapshot* kept = SnapshotAt(step)) {
            ring[static_cast<std::size_t>(step) % ring.size()] = *kept;
            oldest = std::min(oldest, step);
        }
    }
    ring_.swap(ring);
    ringFrom_ = std::min(oldest, steps_ + 1);
    keptSeconds_ = seconds;
}

void Recorder::Start(const WorldSnapshot& world)
{
    start_ = world;
    known_[0] = world.inputs[0];
    known_[1] = world.inputs[1];
    steps_ = 0;
    ringFrom_ = 1;
    events_.clear();
    started_ = true;
    if (settings_.known) initialSettings_ = settings_;
}

void Recorder::BeforeStep(const world::CarInput inputs[2], const bool hasCar[2])
{
    for (int i = 0; i < 2; ++i) {
        if (!hasCar[i] || hostscript::SameInput(inputs[i], known_[i])) continue;
        known_[i] = inputs[i];
        Event event;
        event.step = steps_;
        event.kind = Kind::Hold;
        event.car = i;
        event.input = inputs[i];
        Push(std::move(event));
    }
}

void Recorder::AfterStep(const WorldSnapshot& world)
{
    ++steps_;
    if (!ring_.empty()) ring_[static_cast<std::size_t>(steps_ % static_cast<long long>(ring_.size()))] = world;
}

void Recorder::PlaceSituation(const std::vector<const char*>& lines, const WorldSnapshot& world)
{
    Event event;
    event.step = steps_;
    event.kind = Kind::Situation;
    event.lines = &lines;
    Push(std::move(event));
    known_[0] = world.inputs[0];
    known_[1] = world.inputs[1];
}

void Recorder::Typed(const std::string& line)
{
    if (!started_) return;
    Event event;
    event.step = steps_;
    event.kind = Kind::Console;
    event.line = line;
    Push(std::move(event));
    typedSinceSettings_ = true;
}

void Recorder::PageDrawn(const PageSettings& settings)
{
    if (!settings.known) return;
    if (!started_ || !initialSettings_.known) {
        settings_ = settings;
        if (started_) initialSettings_ = settings;
        return;
    }
    if (SameSettings(settings, settings_)) {
        typedSinceSettings_ = false;
        return;
    }
    Event event;
    event.step = steps_;
    event.kind = typedSinceSettings_ ? Kind::SettingsKnown : Kind::Setting;
    event.settings = settings;
    if (!typedSinceSettings_) AppendSettingLines(event.line, &settings_, settings);
    typedSinceSettings_ = false;
    settings_ = settings;
    Push(std::move(event));
}

void Recorder::Push(Event event) { events_.push_back(std::move(event)); }

const WorldSnapshot* Recorder::SnapshotAt(long long step) const
{
    if (step == 0) return &start_;
    if (ring_.empty() || step < ringFrom_ || step > steps_ || steps_ - step >= static_cast<long long>(ring_.size()))
        return nullptr;
    return &ring_[static_cast<std::size_t>(step % static_cast<long long>(ring_.size()))];
}

std::string Recorder::Replay(int seconds, const ReplayHeader& header) const
{
    long long cut = 0;
    if (seconds > 0) {
        cut = std::max<long long>(0, steps_ - static_cast<long long>(seconds) * world::kStepsPerSecond);
        while (cut > 0 && cut < steps_ && SnapshotAt(cut) == nullptr) ++cut;  // no further back than the ring holds
    }
    PageSettings settings = initialSettings_;
    for (const Event& event : events_)
        if (event.step < cut && (event.kind == Kind::Setting || event.kind == Kind::SettingsKnown))
            settings = event.settings;

    std::string out = "# Slamforge replay, recorded by slamforge-playground\n";
    out += "# date: " + header.dateTime + '\n';
    out += "# module: " + header.module + '\n';
    out += SettingsComment(settings);
    out += "# " + std::string(cut == 0 ? "the whole session" : "the last " + std::to_string(seconds) + " seconds") +
           ": " + std::to_string(steps_ - cut) + " steps of 1/120 s; each line below is one change\n";
    if (settings.known) AppendSettingLines(out, nullptr, settings);
    // The replay's camera chases the ball (edit it to `car` to ride along); the
    // situations' own cameras would end the chase, and are left out.
    out += hostscript::FormatFollowLine(Body::Ball) + '\n';
    const WorldSnapshot* from = SnapshotAt(cut);
    AppendSnapshot(out, from != nullptr ? *from : start_);

    long long at = cut;
    for (const Event& event : events_) {
        if (event.step < cut || event.kind == Kind::SettingsKnown) continue;
        out += hostscript::FormatSimulateLines(event.step - at);
        at = event.step;
        switch (event.kind) {
        case Kind::Hold:
            out += hostscript::FormatHoldLine(event.car == 0 ? Body::Car : Body::SecondCar, event.input) + '\n';
            break;
        case Kind::Console:
            out += hostscript::FormatConsoleLine(event.line) + '\n';
            break;
        case Kind::Setting:
            out += event.line;
            break;
        case Kind::Situation:
            for (const char* line : *event.lines)
                if (!StartsWithWord(line, hostscript::LineWord(hostscript::LineKind::Camera)))
                    out += std::string(line) + '\n';
            break;
        case Kind::SettingsKnown:
            break;
        }
    }
    out += hostscript::FormatSimulateLines(steps_ - at);
    return out;
}

} // namespace playground
