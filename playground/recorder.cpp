#include "playground/recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "script/steps.h"
#include "script/words.h"
#include "world/vector_math.h"

namespace playground {
namespace {

// A `simulate` line is at most 600 s: longer stretches are written as several.
constexpr int kMaxStepsPerSimulateLine = 600 * world::kStepsPerSecond;

bool ReadsBackAs(const char* text, float value)
{
    float back = 0.0f;
    return hostscript::ParseScriptFloat(text, back) && back == value;
}

// The shortest decimal that reads back as exactly this float: plain decimals ("5553.9668",
// "200") where a few do, else the shortest with an exponent ("4.86119006e-06").
std::string ShortestFloat(float value)
{
    char text[64];
    for (int decimals = 0; decimals <= 6; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        if (ReadsBackAs(text, value)) return text;
    }
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (ReadsBackAs(text, value)) break;
    }
    return text;
}

std::string Numbers(const float* values, int count)
{
    std::string words;
    for (int i = 0; i < count; ++i) {
        if (i > 0) words += ' ';
        words += ShortestFloat(values[i]);
    }
    return words;
}

std::string PlaceWords(const world::BodyState& body)
{
    const float values[6] = {body.location.X, body.location.Y, body.location.Z,
                             body.velocity.X, body.velocity.Y, body.velocity.Z};
    return Numbers(values, 6);
}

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
            out += std::string("console ") + kSettingRows[i].command + ' ' + ShortestFloat(to.values[i]) + '\n';
    if (from != nullptr ? from->enabled != to.enabled : !to.enabled) out += std::string("console ") + kToggleCommand + '\n';
}

void AppendSimulate(std::string& out, long long steps)
{
    while (steps > 0) {
        const int chunk = static_cast<int>(std::min<long long>(steps, kMaxStepsPerSimulateLine));
        out += "simulate " + SimulateSeconds(chunk) + '\n';
        steps -= chunk;
    }
}

// A body as the world held it may not pass the placement check a script line gets: a car
// resting on the floor sinks into it by a hair, its rotation is written to the whole
// unit, and the ball's speed at the world's limit may come out a hair over it. Lifted in
// steps of kLiftStepUu (at most kMaxLiftUu) and slowed to the limit, it can be placed;
// the distance it was lifted, in UU, is returned for the replay to say.
constexpr float kLiftStepUu = 0.25f;
constexpr float kMaxLiftUu = 20.0f;
float MakePlaceable(world::BodyState& body, bool car)
{
    const float speed = std::sqrt(world::Dot(body.velocity, body.velocity));
    if (!car && speed > world::kMaxBallSpeedUps) {
        const float scale = world::kMaxBallSpeedUps / speed * 0.999999f;
        body.velocity = Vector{body.velocity.X * scale, body.velocity.Y * scale, body.velocity.Z * scale};
    }
    const float z = body.location.Z;
    for (float lift = 0.0f; lift <= kMaxLiftUu; lift += kLiftStepUu) {
        body.location.Z = z + lift;
        const world::Placement placement = car ? world::CheckCarPlacement(body) : world::CheckBallPlacement(body);
        if (placement == world::Placement::Ok) return lift;
    }
    body.location.Z = z;  // written as it was: the replay says why it cannot be placed
    return 0.0f;
}

void AppendSnapshot(std::string& out, const WorldSnapshot& snapshot)
{
    WorldSnapshot world = snapshot;
    const char* const kBodyWords[3] = {"ball", "car", "car2"};
    world::BodyState* bodies[3] = {&world.ball, &world.cars[0], &world.cars[1]};
    const bool present[3] = {world.hasBall, world.hasCar[0], world.hasCar[1]};
    for (int i = 0; i < 3; ++i) {
        if (!present[i]) continue;
        const float lift = MakePlaceable(*bodies[i], i > 0);
        if (lift > 0.0f)
            out += std::string("# the ") + kBodyWords[i] + " lifted " + ShortestFloat(lift) +
                   " UU off where it lay, to stand clear of the floor as placed\n";
    }
    if (world.hasBall) out += "ball " + PlaceWords(world.ball) + '\n';
    static const char* const kCarWords[2] = {"car", "car2"};
    for (int i = 0; i < 2; ++i) {
        if (!world.hasCar[i]) continue;
        const Rotator& r = world.cars[i].rotation;
        out += std::string(kCarWords[i]) + ' ' + PlaceWords(world.cars[i]) + " rotation " + std::to_string(r.Pitch) +
               ' ' + std::to_string(r.Yaw) + ' ' + std::to_string(r.Roll);
        const std::string held = InputWords(world.inputs[i]);
        if (!held.empty()) out += " hold " + held;
        out += '\n';
    }
}

std::string SettingsComment(const PageSettings& s)
{
    if (!s.known) return "# settings at the start: not known (the page was not drawn)\n";
    return "# settings at the start: plugin " + std::string(s.enabled ? "on" : "off") + ", target speed " +
           ShortestFloat(s.values[0]) + " km/h, lift " + ShortestFloat(s.values[1]) + " UU/s, highest ball " +
           ShortestFloat(s.values[2]) + " UU, blend " + ShortestFloat(s.values[3]) + '\n';
}

// The number that begins `text` after blanks and the brace Dear ImGui's log puts around
// a widget's frame ("{ 200.0 }"); false when none does.
bool LeadingNumber(std::string_view text, std::size_t begin, std::size_t end, float& value)
{
    while (begin < end && (text[begin] == ' ' || text[begin] == '{')) ++begin;
    std::size_t last = begin;
    while (last < end && text[last] != ' ' && text[last] != '}') ++last;
    return last > begin && hostscript::ParseScriptFloat(text.substr(begin, last - begin), value);
}

} // namespace

PageSettings ReadPageSettings(std::string_view pageText)
{
    PageSettings settings;
    bool found[5] = {false, false, false, false, false};
    std::size_t begin = 0;
    while (begin < pageText.size()) {
        std::size_t end = pageText.find('\n', begin);
        if (end == std::string::npos) end = pageText.size();
        const std::string_view line = pageText.substr(begin, end - begin);
        if (line.find(kEnabledLabel) != std::string_view::npos) {
            const std::size_t box = line.find('[');
            if (box != std::string_view::npos && box + 2 < line.size() && line[box + 2] == ']') {
                settings.enabled = line[box + 1] == 'x';
                found[4] = true;
            }
        }
        for (int i = 0; i < 4; ++i) {
            const std::size_t label = line.find(kSettingRows[i].label);
            if (label != std::string_view::npos && LeadingNumber(pageText, begin, begin + label, settings.values[i]))
                found[i] = true;
        }
        begin = end + 1;
    }
    settings.known = std::all_of(found, found + 5, [](bool f) { return f; });
    return settings;
}

std::string InputWords(const world::CarInput& input)
{
    const struct {
        const char* name;
        float value;
    } axes[] = {{"throttle", input.throttle}, {"steer", input.steer}, {"pitch", input.pitch},
                {"yaw", input.yaw},           {"roll", input.roll}};
    std::string words;
    for (const auto& axis : axes) {
        if (axis.value == 0.0f) continue;
        if (!words.empty()) words += ' ';
        words += std::string(axis.name) + "=" + ShortestFloat(axis.value);
    }
    if (input.jump) words += words.empty() ? "jump" : " jump";
    if (input.dive) words += words.empty() ? "dive" : " dive";
    return words;
}

bool SameInput(const world::CarInput& a, const world::CarInput& b)
{
    return a.throttle == b.throttle && a.steer == b.steer && a.pitch == b.pitch && a.yaw == b.yaw &&
           a.roll == b.roll && a.jump == b.jump && a.dive == b.dive;
}

std::string SimulateSeconds(int steps)
{
    char text[32] = "0";
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(steps) / world::kStepsPerSecond);
        float seconds = 0.0f;
        if (hostscript::ParseScriptFloat(text, seconds) && hostscript::StepsFor(seconds) == steps) break;
    }
    return text;
}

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
        if (!hasCar[i] || SameInput(inputs[i], known_[i])) continue;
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
    out += "camera follow ball\n";
    const WorldSnapshot* from = SnapshotAt(cut);
    AppendSnapshot(out, from != nullptr ? *from : start_);

    long long at = cut;
    for (const Event& event : events_) {
        if (event.step < cut || event.kind == Kind::SettingsKnown) continue;
        AppendSimulate(out, event.step - at);
        at = event.step;
        switch (event.kind) {
        case Kind::Hold:
            out += std::string(event.car == 0 ? "hold car" : "hold car2");
            if (const std::string held = InputWords(event.input); !held.empty()) out += ' ' + held;
            out += '\n';
            break;
        case Kind::Console:
            out += "console " + event.line + '\n';
            break;
        case Kind::Setting:
            out += event.line;
            break;
        case Kind::Situation:
            for (const char* line : *event.lines)
                if (std::strncmp(line, "camera", 6) != 0) out += std::string(line) + '\n';
            break;
        case Kind::SettingsKnown:
            break;
        }
    }
    AppendSimulate(out, steps_ - at);
    return out;
}

} // namespace playground
