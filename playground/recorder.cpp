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

std::string SettingsComment(const PageSettings& s)
{
    if (!s.known) return "# settings at the start: not known (the page was not drawn)\n";
    return "# settings at the start: plugin " + std::string(s.enabled ? "on" : "off") + ", target speed " +
           ShortestFloat(s.values[0]) + " km/h, lift " + ShortestFloat(s.values[1]) + " UU/s, highest ball " +
           ShortestFloat(s.values[2]) + " UU, blend " + ShortestFloat(s.values[3]) + '\n';
}

bool IsCameraLine(const std::string& line) { return hostscript::LineIs(line.c_str(), hostscript::LineKind::Camera); }

std::string Plural(long long count, const char* one) { return std::to_string(count) + " " + one + (count == 1 ? "" : "s"); }

// The frame rate of a script's `simulate` line; false for any other line.
bool SimulateRate(const std::string& line, int& fps)
{
    const hostscript::Words words = hostscript::SplitScriptLine(line);
    if (words.empty() || words[0] != hostscript::LineWord(hostscript::LineKind::Simulate)) return false;
    hostscript::SimulateLine simulate;
    std::string error;
    if (hostscript::ReadSimulateLine(hostscript::Words(words.begin() + 1, words.end()), simulate, error) !=
        hostscript::LineParse::Ok)
        return false;
    fps = simulate.framesPerSecond;
    return true;
}

} // namespace

// The replay's lines after its header, written in step order: `simulate` lines for the
// steps between the things that happened, the cut among them where it falls.
struct Recorder::Writer {
    std::string lines;
    long long cut = 0;
    long long at = 0;  // the steps written so far
    bool cutWritten = true;
    // Steps up to fpsUntil are a script's `simulate` at this rate, split where things
    // happened inside it.
    int fps = hostscript::kDefaultSimulateFramesPerSecond;
    long long fpsUntil = 0;

    // The replay's camera chases the ball (edit it to `car` to ride along); the
    // situations' own cameras would end the chase, and are left out.
    void WriteCut()
    {
        lines += hostscript::FormatFollowLine(hostscript::Body::Ball) + '\n';
        if (cut > 0) lines += std::string(hostscript::LineWord(hostscript::LineKind::Cut)) + '\n';
        cutWritten = true;
    }
    // Steps up to `to`, the cut where it falls; then the cut when it is at `to`.
    void Reach(long long to)
    {
        while (at < to) {
            long long next = to;
            int rate = hostscript::kDefaultSimulateFramesPerSecond;
            if (at < fpsUntil) {
                next = std::min(next, fpsUntil);
                rate = fps;
            }
            if (!cutWritten && cut > at) next = std::min(next, cut);
            lines += hostscript::FormatSimulateLines(next - at, rate);
            at = next;
            if (!cutWritten && at >= cut) WriteCut();
        }
        if (!cutWritten && at >= cut) WriteCut();
    }
};

Recorder::Recorder() { events_.reserve(4096); }

void Recorder::Start(bool script)
{
    steps_ = 0;
    events_.clear();
    known_[0] = known_[1] = world::CarInput{};
    settled_[0] = settled_[1] = kSettledSteps;
    served_ = true;
    started_ = true;
    scriptPlaying_ = anyScript_ = script;
    scriptEnd_ = 0;
    scriptLoad_ = 0;
    if (settings_.known) initialSettings_ = settings_;
}

void Recorder::ScriptLine(std::string_view line)
{
    if (!scriptPlaying_) return;
    Event event;
    event.step = steps_;
    event.kind = Kind::Script;
    event.line = std::string(line);
    // A module loaded again starts from its defaults: the settings are the lines' after it.
    if (hostscript::LineIs(event.line, hostscript::LineKind::Load)) scriptLoad_ = events_.size();
    Push(std::move(event));
}

void Recorder::ScriptDone(const WorldSnapshot& world)
{
    scriptPlaying_ = false;
    scriptEnd_ = steps_;
    for (int i = 0; i < 2; ++i) {
        known_[i] = world.inputs[i];
        settled_[i] = world.hasCar[i] ? 0 : kSettledSteps;  // what the script left under way is not known
    }
    served_ = world.served;
}

void Recorder::BeforeStep(const world::CarInput inputs[2], const bool hasCar[2])
{
    if (scriptPlaying_) return;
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
    for (int i = 0; i < 2; ++i) {
        if (!world.hasCar[i])
            settled_[i] = kSettledSteps;
        else if (world.onWheels[i] && !known_[i].jump && !known_[i].dive && !known_[i].boost && !scriptPlaying_)
            settled_[i] = std::min(settled_[i] + 1, kSettledSteps);
        else
            settled_[i] = 0;
    }
    served_ = world.served;
}

void Recorder::PlaceSituation(const char* name, const std::vector<std::string>& lines, const WorldSnapshot& world)
{
    Event event;
    event.step = steps_;
    event.kind = Kind::Situation;
    event.name = name;
    event.lines = lines;
    // The situation places the ball and the first car; it makes the world anew whole only
    // when no other car stays and nothing of the first car's past goes on.
    event.whole = !scriptPlaying_ && world.served && !world.hasCar[1] && settled_[0] >= kSettledSteps;
    Push(std::move(event));
    known_[0] = world.inputs[0];
    known_[1] = world.inputs[1];
    settled_[0] = settled_[1] = kSettledSteps;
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
    // While the script plays, its own lines change the settings.
    const bool known = typedSinceSettings_ || scriptPlaying_;
    event.kind = known ? Kind::SettingsKnown : Kind::Setting;
    event.settings = settings;
    if (!known) AppendSettingLines(event.line, &settings_, settings);
    typedSinceSettings_ = false;
    settings_ = settings;
    Push(std::move(event));
}

void Recorder::Push(Event event) { events_.push_back(std::move(event)); }

// Where a replay with its cut at `cut` starts: the last situation at or before the cut
// that made the world anew whole (its index in `index`), else null for the session's start.
const Recorder::Event* Recorder::MakingSituation(long long cut, std::size_t& index) const
{
    const Event* made = nullptr;
    index = 0;
    for (std::size_t i = 0; i < events_.size(); ++i)
        if (events_[i].kind == Kind::Situation && events_[i].whole && events_[i].step <= cut) {
            index = i;
            made = &events_[i];
        }
    return made;
}

PageSettings Recorder::SettingsBefore(long long cut) const
{
    PageSettings settings = initialSettings_;
    for (const Event& event : events_)
        if (event.step < cut && (event.kind == Kind::Setting || event.kind == Kind::SettingsKnown))
            settings = event.settings;
    return settings;
}

// The replay's header: the title, date, module, world version, the settings at the cut,
// and what the replay holds.
std::string Recorder::HeaderLines(int seconds, long long cut, const Event* made, const ReplayHeader& header) const
{
    std::string out = std::string(hostscript::kReplayTitle) + '\n';
    out += "# date: " + header.dateTime + '\n';
    out += "# module: " + header.module + '\n';
    out += hostscript::FormatWorldVersionLine() + '\n';
    out += SettingsComment(SettingsBefore(cut));
    if (cut == 0) {
        out += "# the whole session: " + std::to_string(steps_) + " steps of 1/120 s";
    } else {
        const long long start = made != nullptr ? made->step : 0;
        out += "# the last " + std::to_string(seconds) + " seconds: " + std::to_string(steps_ - cut) +
               " steps of 1/120 s, after a lead-in of " + Plural(cut - start, "step") + " from " +
               (made != nullptr ? std::string("the situation ") + made->name
                                : std::string(anyScript_ ? "the script the session started with" : "the session's start")) +
               ", played unshown";
    }
    return out + "; each line below is one change\n";
}

// Before the situation the replay starts from: the settings as the lines before it made them.
void Recorder::WriteLeadUp(Writer& writer, std::size_t made) const
{
    for (std::size_t i = 0; i < made; ++i) {
        const Event& event = events_[i];
        if (event.kind == Kind::Console) writer.lines += hostscript::FormatConsoleLine(event.line) + '\n';
        if (event.kind == Kind::Setting) writer.lines += event.line;
        if (event.kind == Kind::Script && i >= scriptLoad_ && hostscript::LineIs(event.line, hostscript::LineKind::Console))
            writer.lines += event.line + '\n';
    }
    writer.at = events_[made].step;
}

// A script's line: its steps run to the script's next line (or its end). Written as
// read, unless the cut or something done meanwhile falls inside: then as the same steps
// at its rate, split there.
void Recorder::WriteScriptLine(Writer& writer, std::size_t i) const
{
    const Event& event = events_[i];
    const long long scriptEnd = scriptPlaying_ ? steps_ : scriptEnd_;
    std::size_t next = i + 1;
    while (next < events_.size() && events_[next].kind != Kind::Script) ++next;
    const long long end = next < events_.size() ? events_[next].step : scriptEnd;
    bool inside = !writer.cutWritten && event.step < writer.cut && writer.cut < end;
    for (std::size_t j = i + 1; j < next; ++j)
        if (events_[j].kind != Kind::SettingsKnown && events_[j].step < end) inside = true;
    int fps = 0;
    if (inside && end > event.step && SimulateRate(event.line, fps)) {
        writer.fps = fps;
        writer.fpsUntil = end;
        return;
    }
    writer.lines += event.line + '\n';
    writer.at = std::max(writer.at, end);
}

// The events from `from` on, each at its step.
void Recorder::WriteEvents(Writer& writer, std::size_t from) const
{
    for (std::size_t i = from; i < events_.size(); ++i) {
        const Event& event = events_[i];
        if (event.kind == Kind::SettingsKnown) continue;
        writer.Reach(event.step);
        if (!writer.cutWritten && event.step >= writer.cut) writer.WriteCut();
        switch (event.kind) {
        case Kind::Hold:
            writer.lines += hostscript::FormatHoldLine(event.car == 0 ? Body::Car : Body::SecondCar, event.input) + '\n';
            break;
        case Kind::Console:
            writer.lines += hostscript::FormatConsoleLine(event.line) + '\n';
            break;
        case Kind::Setting:
            writer.lines += event.line;
            break;
        case Kind::Situation:
            for (const std::string& line : event.lines)
                if (!IsCameraLine(line)) writer.lines += line + '\n';
            break;
        case Kind::Script:
            WriteScriptLine(writer, i);
            break;
        case Kind::SettingsKnown:
            break;
        }
    }
}

std::string Recorder::Replay(int seconds, const ReplayHeader& header) const
{
    const long long cut =
        seconds > 0 ? std::max<long long>(0, steps_ - static_cast<long long>(seconds) * world::kStepsPerSecond) : 0;
    std::size_t from = 0;
    const Event* made = MakingSituation(cut, from);
    Writer writer;
    writer.cut = cut;
    writer.cutWritten = false;
    if (cut > 0) writer.lines += std::string(hostscript::LineWord(hostscript::LineKind::LeadIn)) + '\n';
    if (!anyScript_ && initialSettings_.known) AppendSettingLines(writer.lines, nullptr, initialSettings_);
    if (cut == 0) writer.WriteCut();
    if (made != nullptr) WriteLeadUp(writer, from);
    WriteEvents(writer, made != nullptr ? from : 0);
    writer.Reach(steps_);
    if (!writer.cutWritten) writer.WriteCut();
    return HeaderLines(seconds, cut, made, header) + writer.lines;
}

} // namespace playground
