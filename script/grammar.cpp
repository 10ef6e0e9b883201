/*
 * Reads and writes the script's lines so that what is written reads back the same: numbers are
 * printed in the shortest text that parses back to the value, and each `Format*` writes a line
 * that the matching `Read*` accepts. Each `Read*` takes the words after the line's first word,
 * clears its output struct, and returns `LineParse::Ok`, `BadShape` (wrong count or order of
 * words) or `BadWord` (a word that will not read, with `error` set). Car lines may carry input
 * words, read and written through the `kInputAxes` and `kInputButtons` tables by pointer to
 * member. `Unplaceable` checks a read body against the world's limits. `ReplayHeaderReader` is fed
 * a replay's lines from the top and keeps its place between calls.
 */
#include "script/grammar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "script/steps.h"
#include "world/vector_math.h"

namespace hostscript {

// ---- Numbers ----

namespace {

// `value` written by to_chars, which writes as printf does in the C locale.
template <typename Number>
std::string Printed(Number value, std::chars_format format, int precision)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    // `result.ptr` marks the end of what to_chars wrote; no terminating zero is written, so the
    // string is built from the range.
    return std::string(text, result.ptr);
}

bool ReadsBackAs(const std::string& text, float value)
{
    float back = 0.0f;
    // True only when the text parses with the script's own reader and compares equal to `value`,
    // which is the test every printed number must pass.
    return ParseScriptFloat(text, back) && back == value;
}

} // namespace

std::string FormatG9(float value) { return Printed(value, std::chars_format::general, 9); }

std::string FormatFixed(double value, int decimals) { return Printed(value, std::chars_format::fixed, decimals); }

// Fixed notation with 0 to 6 decimals is tried first, then general notation with 1 to 9
// significant digits; the first text that reads back equal wins. For 0.5f, "0" fails and "0.5" is
// returned; for 1e-7f, every fixed text up to "0.000000" fails, and general with one digit gives
// "1e-07".
std::string ShortestFloat(float value)
{
    for (int decimals = 0; decimals <= 6; ++decimals) {
        std::string text = Printed(value, std::chars_format::fixed, decimals);
        if (ReadsBackAs(text, value)) return text;
    }
    // When no digit count reads back, the 9-digit text, the last one tried, is returned.
    std::string text;
    for (int digits = 1; digits <= 9; ++digits) {
        text = Printed(value, std::chars_format::general, digits);
        if (ReadsBackAs(text, value)) break;
    }
    return text;
}

// The text of `steps` as seconds, chosen so that reading it back and passing it through `StepsFor`
// gives the same step count, and not merely the nearest float. Fixed decimals are tried first,
// then significant digits, as in `ShortestFloat`.
std::string SimulateSeconds(int steps)
{
    const double seconds = static_cast<double>(steps) / world::kStepsPerSecond;
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const std::string text = Printed(seconds, std::chars_format::fixed, decimals);
        float read = 0.0f;
        if (ParseScriptFloat(text, read) && StepsFor(read) == steps) return text;
    }
    std::string text = "0";
    for (int digits = 1; digits <= 9; ++digits) {
        text = Printed(static_cast<double>(steps) / world::kStepsPerSecond, std::chars_format::general, digits);
        float seconds = 0.0f;
        if (ParseScriptFloat(text, seconds) && StepsFor(seconds) == steps) break;
    }
    return text;
}

// ---- Kinds of line ----

const LineForm kLineForms[18] = {
    {LineKind::Console, "console", "console WORDS..."},
    {LineKind::Ball, "ball", "ball X Y Z VX VY VZ [spin WX WY WZ] or ball off"},
    {LineKind::Car, "car", "car X Y Z VX VY VZ [rotation PITCH YAW ROLL] [spin WX WY WZ] [hold INPUT...]"},
    {LineKind::Car2, "car2", "car2 X Y Z VX VY VZ [rotation PITCH YAW ROLL] [spin WX WY WZ] [hold INPUT...]"},
    {LineKind::Hold, "hold", "hold car|car2 [INPUT...]"},
    {LineKind::Camera, "camera",
     "camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off or camera follow ball|car|car2"},
    {LineKind::Server, "server", "server on or server off"},
    {LineKind::Canvas, "canvas", "canvas W H"},
    {LineKind::Hit, "hit", "hit"},
    {LineKind::Frame, "frame", "frame"},
    {LineKind::Page, "page", "page"},
    {LineKind::Simulate, "simulate", "simulate SECONDS [FPS]"},
    {LineKind::State, "state", "state"},
    {LineKind::Wait, "wait", "wait SECONDS"},
    {LineKind::Unload, "unload", "unload"},
    {LineKind::Load, "load", "load"},
    {LineKind::LeadIn, "lead-in", "lead-in"},
    {LineKind::Cut, "cut", "cut"},
};

// Linear search of `kLineForms`; nullptr for a word that names no kind of line.
const LineForm* FindLineForm(std::string_view word)
{
    for (const LineForm& form : kLineForms)
        if (word == form.word) return &form;
    return nullptr;
}

// An empty string for a kind that has no entry in the table.
const char* LineWord(LineKind kind)
{
    for (const LineForm& form : kLineForms)
        if (form.kind == kind) return form.word;
    return "";
}

// Only the first word is compared, so any arguments after it are ignored; an empty or blank line
// is never of any kind.
bool LineIs(std::string_view line, LineKind kind)
{
    const Words words = SplitScriptLine(line);
    return !words.empty() && words[0] == LineWord(kind);
}

// In table order; completion sorts the list itself.
std::vector<std::string> ScriptLineKinds()
{
    std::vector<std::string> kinds;
    for (const LineForm& form : kLineForms) kinds.push_back(form.word);
    return kinds;
}

// ---- The words beside the numbers ----

const char* const kBodyWords[3] = {"ball", "car", "car2"};

// ---- Input words ----

const InputAxisWord kInputAxes[5] = {
    {"throttle", &world::CarInput::throttle}, {"steer", &world::CarInput::steer}, {"pitch", &world::CarInput::pitch},
    {"yaw", &world::CarInput::yaw},           {"roll", &world::CarInput::roll},
};
const InputButtonWord kInputButtons[4] = {
    {"jump", &world::CarInput::jump},
    {"boost", &world::CarInput::boost},
    {"handbrake", &world::CarInput::handbrake},
    {"dive", &world::CarInput::dive},
};

// Axis words end in "=" so that a completion offers the name with the value still to be typed;
// buttons stand as bare words.
std::vector<std::string> InputWordChoices()
{
    std::vector<std::string> choices;
    for (const InputAxisWord& axis : kInputAxes) choices.push_back(std::string(axis.name) + "=");
    for (const InputButtonWord& button : kInputButtons) choices.push_back(button.name);
    return choices;
}

namespace {

// "(throttle=V steer=V pitch=V yaw=V roll=V jump boost handbrake dive)": what an input
// word may be.
std::string InputWordsList()
{
    std::string list;
    // The opening parenthesis goes before the first axis, so the list begins with an axis name.
    for (const InputAxisWord& axis : kInputAxes) list += std::string(list.empty() ? "(" : " ") + axis.name + "=V";
    for (const InputButtonWord& button : kInputButtons) list += std::string(" ") + button.name;
    return list + ")";
}

} // namespace

// The input is reset first, so every axis not named stays 0 and every button not named is
// released; an empty range of words yields that default input and true. Each word is either a
// button name, which presses it, or NAME=VALUE for an axis. A later word for the same axis
// overwrites an earlier one.
bool ReadInputWords(const Words& words, std::size_t first, world::CarInput& input, std::string& error)
{
    input = world::CarInput{};
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const InputButtonWord* button = nullptr;
        for (const InputButtonWord& b : kInputButtons)
            if (word == b.name) button = &b;
        if (button != nullptr) {
            input.*(button->button) = true;
            continue;
        }
        // An axis matches only with an "=": "throttle" alone, or "jump=1" (no axis is named jump),
        // fails as "not an input".
        const std::size_t equals = word.find('=');
        const InputAxisWord* found = nullptr;
        for (const InputAxisWord& axis : kInputAxes)
            if (equals != std::string_view::npos && word.substr(0, equals) == axis.name) found = &axis;
        if (found == nullptr) {
            error = Quoted(word) + " is not an input " + InputWordsList();
            return false;
        }
        float value = 0.0f;
        // The range test is written negated so that a NaN value, for which every comparison is
        // false, is refused too.
        if (!ParseScriptFloat(word.substr(equals + 1), value) || !(value >= kInputLowest && value <= kInputHighest)) {
            error = Quoted(word) + " does not hold a value from " + ShortestFloat(kInputLowest) + " to " +
                    ShortestFloat(kInputHighest);
            return false;
        }
        // The pointer to member in the table picks the field of `CarInput` to set.
        input.*(found->axis) = value;
    }
    return true;
}

// Axes at 0 and released buttons are left out, so a default input gives an empty string. Axes come
// in table order, then buttons, each as `ReadInputWords` reads them back.
std::string InputWords(const world::CarInput& input)
{
    std::string words;
    for (const InputAxisWord& axis : kInputAxes) {
        const float value = input.*(axis.axis);
        if (value == 0.0f) continue;
        if (!words.empty()) words += ' ';
        words += std::string(axis.name) + "=" + ShortestFloat(value);
    }
    for (const InputButtonWord& button : kInputButtons) {
        if (!(input.*(button.button))) continue;
        if (!words.empty()) words += ' ';
        words += button.name;
    }
    return words;
}

// Only the fields named in the two tables are compared.
bool SameInput(const world::CarInput& a, const world::CarInput& b)
{
    for (const InputAxisWord& axis : kInputAxes)
        if (a.*(axis.axis) != b.*(axis.axis)) return false;
    for (const InputButtonWord& button : kInputButtons)
        if (a.*(button.button) != b.*(button.button)) return false;
    return true;
}

// ---- Lines read and written ----

namespace {

// Six numbers: a location (UU) and a velocity (UU/s), finite: the world takes no other.
bool ReadPlace(const Words& args, world::BodyState& body, std::string& error)
{
    // Callers check the word count before this, since exactly `kPlaceNumbers` words from index 0
    // are read.
    float v[kPlaceNumbers];
    if (!ReadFloats(args, 0, kPlaceNumbers, v, error)) return false;
    for (std::size_t i = 0; i < kPlaceNumbers; ++i) {
        // Any infinite or NaN value that was read is refused here, with the word that gave it
        // named in the error.
        if (!std::isfinite(v[i])) {
            error = Quoted(args[i]) + " is not a finite number";
            return false;
        }
    }
    body.location = Vector{v[0], v[1], v[2]};
    body.velocity = Vector{v[3], v[4], v[5]};
    return true;
}

// `spin WX WY WZ` at words[first...], when that is the word there: the spin (rad/s,
// world axes), finite. `first` moves past it.
LineParse ReadSpin(const Words& args, std::size_t& first, world::BodyState& body, std::string& error)
{
    // With no `spin` word here, the body's spin and `first` are left as they were and the result
    // is Ok, which makes the spin optional.
    if (first >= args.size() || args[first] != kSpinWord) return LineParse::Ok;
    // Too few words after `spin` is a fault of shape, not of a word.
    if (args.size() < first + 1 + kSpinNumbers) return LineParse::BadShape;
    float w[kSpinNumbers];
    if (!ReadFloats(args, first + 1, kSpinNumbers, w, error)) return LineParse::BadWord;
    for (std::size_t i = 0; i < kSpinNumbers; ++i) {
        if (!std::isfinite(w[i])) {
            error = Quoted(args[first + 1 + i]) + " is not a finite number";
            return LineParse::BadWord;
        }
    }
    body.angularVelocity = Vector{w[0], w[1], w[2]};
    // `first` moves past the four words, so the caller can look at what follows.
    first += 1 + kSpinNumbers;
    return LineParse::Ok;
}

std::string NumberWords(std::initializer_list<float> values)
{
    std::string words;
    for (float value : values) {
        if (!words.empty()) words += ' ';
        // Each number is in its shortest read-back form, separated by single blanks.
        words += ShortestFloat(value);
    }
    return words;
}

std::string PlaceWords(const world::BodyState& body)
{
    return NumberWords({body.location.X, body.location.Y, body.location.Z, body.velocity.X, body.velocity.Y,
                        body.velocity.Z});
}

// " spin WX WY WZ" for a spinning body (any component not 0, a negative zero too, so that
// it reads back to the bit); nothing for one that does not spin.
std::string SpinWords(const world::BodyState& body)
{
    const Vector& w = body.angularVelocity;
    // The `signbit` checks are needed because -0.0 compares equal to 0.0; without them a negative
    // zero spin would be dropped and read back as +0.
    const bool spins = w.X != 0.0f || w.Y != 0.0f || w.Z != 0.0f || std::signbit(w.X) || std::signbit(w.Y) ||
                       std::signbit(w.Z);
    if (!spins) return std::string();
    return std::string(" ") + kSpinWord + ' ' + NumberWords({w.X, w.Y, w.Z});
}

// `car` or `car2` as the word of a line: which car, or false for another word.
bool ReadCarWord(std::string_view word, Body& car)
{
    // Only the two cars are accepted; "ball" is refused, as a `hold` line takes no ball.
    for (Body body : {Body::Car, Body::SecondCar}) {
        if (word != kBodyWords[static_cast<int>(body)]) continue;
        car = body;
        return true;
    }
    return false;
}

} // namespace

// Three shapes are accepted: "off", six place numbers, or six numbers followed by `spin` and three
// more. A count of 7 or 9 without `spin` at index 6 is BadShape.
LineParse ReadBallLine(const Words& args, BallLine& line, std::string& error)
{
    line = BallLine{};
    if (args.size() == 1 && args[0] == kOffWord) {
        line.off = true;
        return LineParse::Ok;
    }
    const bool spins = args.size() == kPlaceNumbers + 1 + kSpinNumbers && args[kPlaceNumbers] == kSpinWord;
    if (args.size() != kPlaceNumbers && !spins) return LineParse::BadShape;
    if (!ReadPlace(args, line.body, error)) return LineParse::BadWord;
    std::size_t next = kPlaceNumbers;
    // When there are just the six numbers, `ReadSpin` finds no word at `next` and returns Ok with
    // no spin.
    return ReadSpin(args, next, line.body, error);
}

std::string FormatBallLine(const world::BodyState& body)
{
    return std::string(LineWord(LineKind::Ball)) + ' ' + PlaceWords(body) + SpinWords(body);
}

// The optional parts must come in the order rotation, spin, hold. `spin` before `rotation` leaves
// `rotation` where `hold` is expected, which gives BadShape.
LineParse ReadCarLine(const Words& args, CarLine& line, std::string& error)
{
    line = CarLine{};
    if (args.size() < kPlaceNumbers) return LineParse::BadShape;
    if (!ReadPlace(args, line.body, error)) return LineParse::BadWord;
    std::size_t next = kPlaceNumbers;
    if (next < args.size() && args[next] == kRotationWord) {
        if (args.size() < next + 1 + kRotationNumbers) return LineParse::BadShape;
        int rotation[kRotationNumbers];
        if (!ReadInts(args, next + 1, kRotationNumbers, rotation, error)) return LineParse::BadWord;
        line.body.rotation = Rotator{rotation[0], rotation[1], rotation[2]};
        // `rotated` records whether the line gave a rotation at all, since a zero rotation would
        // look the same.
        line.rotated = true;
        next += 1 + kRotationNumbers;
    }
    if (const LineParse spin = ReadSpin(args, next, line.body, error); spin != LineParse::Ok) return spin;
    // `hold` with no words after it is accepted and gives the default input.
    if (next < args.size()) {
        if (args[next] != kHoldWord) return LineParse::BadShape;
        if (!ReadInputWords(args, next + 1, line.input, error)) return LineParse::BadWord;
    }
    return LineParse::Ok;
}

// The rotation is always written, even when it is zero, so reading the line back sets `rotated`.
// `hold` is written only when some input is not at rest.
std::string FormatCarLine(Body car, const world::BodyState& body, const world::CarInput& input)
{
    const Rotator& r = body.rotation;
    std::string line = std::string(kBodyWords[static_cast<int>(car)]) + ' ' + PlaceWords(body) + ' ' + kRotationWord +
                       ' ' + ToText(r.Pitch) + ' ' + ToText(r.Yaw) + ' ' + ToText(r.Roll) + SpinWords(body);
    const std::string held = InputWords(input);
    if (!held.empty()) line += std::string(" ") + kHoldWord + ' ' + held;
    return line;
}

LineParse ReadHoldLine(const Words& args, HoldLine& line, std::string& error)
{
    line = HoldLine{};
    if (args.empty() || !ReadCarWord(args[0], line.car)) return LineParse::BadShape;
    return ReadInputWords(args, 1, line.input, error) ? LineParse::Ok : LineParse::BadWord;
}

std::string FormatHoldLine(Body car, const world::CarInput& input)
{
    std::string line = std::string(LineWord(LineKind::Hold)) + ' ' + kBodyWords[static_cast<int>(car)];
    const std::string held = InputWords(input);
    if (!held.empty()) line += ' ' + held;
    return line;
}

// The words are joined again with one blank each, so any other spacing between them is not kept.
LineParse ReadConsoleLine(const Words& args, std::string& typed)
{
    if (args.empty()) return LineParse::BadShape;
    typed.clear();
    for (std::string_view word : args) {
        if (!typed.empty()) typed += ' ';
        typed += word;
    }
    return LineParse::Ok;
}

std::string FormatConsoleLine(std::string_view typed) { return std::string(LineWord(LineKind::Console)) + ' ' + std::string(typed); }

LineParse ReadSimulateLine(const Words& args, SimulateLine& line, std::string& error)
{
    line = SimulateLine{};
    // One or two words: the seconds, then an optional rate.
    if (args.empty() || args.size() > 2) return LineParse::BadShape;
    if (!ReadFloats(args, 0, 1, &line.seconds, error)) return LineParse::BadWord;
    // Negated like the input range, so that NaN is refused as well.
    if (!(line.seconds >= 0.0f && line.seconds <= kMaxSimulateSeconds)) {
        error = Quoted(args[0]) + " is not a time from 0 to " + ShortestFloat(kMaxSimulateSeconds) + " seconds";
        return LineParse::BadWord;
    }
    if (args.size() == 2) {
        if (!ReadInts(args, 1, 1, &line.framesPerSecond, error)) return LineParse::BadWord;
        if (line.framesPerSecond < 1 || line.framesPerSecond > world::kStepsPerSecond) {
            error = Quoted(args[1]) + " is not a rate from 1 to " + ToText(world::kStepsPerSecond) +
                    " frames a second";
            return LineParse::BadWord;
        }
    }
    return LineParse::Ok;
}

// A run of `steps` is split into as many lines as needed, each of at most `longest` steps, so
// every line reads back within `kMaxSimulateSeconds`. For example, 2.5 × `longest` steps gives
// three lines of `longest`, `longest` and half of it. A count of 0 or less gives no lines at all.
std::string FormatSimulateLines(long long steps, int framesPerSecond)
{
    // The cast truncates `kMaxSimulateSeconds` to whole seconds, so a chunk never exceeds the
    // limit that `ReadSimulateLine` checks.
    const int longest = static_cast<int>(kMaxSimulateSeconds) * world::kStepsPerSecond;
    std::string lines;
    while (steps > 0) {
        const int chunk = static_cast<int>(std::min<long long>(steps, longest));
        lines += std::string(LineWord(LineKind::Simulate)) + ' ' + SimulateSeconds(chunk);
        // The rate is written only when it differs from the default, matching a line that left it
        // out.
        if (framesPerSecond != kDefaultSimulateFramesPerSecond) lines += ' ' + ToText(framesPerSecond);
        lines += '\n';
        steps -= chunk;
    }
    return lines;
}

// Three forms: `follow` and a body word, `off`, or X Y Z as floats and PITCH YAW ROLL as ints,
// optionally followed by `fov` and degrees (8 words in all).
LineParse ReadCameraLine(const Words& args, CameraLine& line, std::string& error)
{
    line = CameraLine{};
    if (!args.empty() && args[0] == kFollowWord) {
        if (args.size() != 2) return LineParse::BadShape;
        line.kind = CameraLineKind::Follow;
        std::string bodies;
        // The loop index doubles as the `Body` value, so the order of `kBodyWords` must match the
        // order of `Body`. The body names for the error message are gathered during the same scan.
        for (int body = 0; body < 3; ++body) {
            bodies += std::string(bodies.empty() ? "" : " ") + kBodyWords[body];
            if (args[1] != kBodyWords[body]) continue;
            line.follow = static_cast<Body>(body);
            return LineParse::Ok;
        }
        error = Quoted(args[1]) + " is not a body to follow (" + bodies + ")";
        return LineParse::BadWord;
    }
    if (args.size() == 1 && args[0] == kOffWord) {
        line.kind = CameraLineKind::Off;
        return LineParse::Ok;
    }
    // `args[6]` is read only once the size is known to be 8, through the short-circuit.
    line.fovGiven = args.size() == 8 && args[6] == kFovWord;
    if (args.size() != 6 && !line.fovGiven) return LineParse::BadShape;
    float location[3];
    int rotation[3];
    if (!ReadFloats(args, 0, 3, location, error) || !ReadInts(args, 3, 3, rotation, error) ||
        (line.fovGiven && !ReadFloats(args, 7, 1, &line.fovDegrees, error)))
        return LineParse::BadWord;
    line.location = Vector{location[0], location[1], location[2]};
    line.rotation = Rotator{rotation[0], rotation[1], rotation[2]};
    return LineParse::Ok;
}

// `on` is left untouched when the line is refused.
LineParse ReadServerLine(const Words& args, bool& on)
{
    if (args.size() != 1 || (args[0] != kOnWord && args[0] != kOffWord)) return LineParse::BadShape;
    on = args[0] == kOnWord;
    return LineParse::Ok;
}

LineParse ReadCanvasLine(const Words& args, int& width, int& height, std::string& error)
{
    if (args.size() != 2) return LineParse::BadShape;
    int size[2];
    if (!ReadInts(args, 0, 2, size, error)) return LineParse::BadWord;
    // A size of 0 is accepted; only negative sizes are refused.
    if (size[0] < 0 || size[1] < 0) {
        error = "a canvas size is never negative";
        return LineParse::BadWord;
    }
    width = size[0];
    height = size[1];
    return LineParse::Ok;
}

LineParse ReadWaitLine(const Words& args, float& seconds, std::string& error)
{
    if (args.size() != 1) return LineParse::BadShape;
    // `seconds` keeps the value read even when the range check below refuses it.
    if (!ReadFloats(args, 0, 1, &seconds, error)) return LineParse::BadWord;
    if (!(seconds >= 0.0f && seconds <= kMaxWaitSeconds)) {
        error = Quoted(args[0]) + " is not a time from 0 to " + ShortestFloat(kMaxWaitSeconds) + " seconds";
        return LineParse::BadWord;
    }
    return LineParse::Ok;
}

std::string FormatFollowLine(Body body)
{
    return std::string(LineWord(LineKind::Camera)) + ' ' + kFollowWord + ' ' + kBodyWords[static_cast<int>(body)];
}

// ---- Where a body line may place a body ----

std::string Unplaceable(Body body, const world::BodyState& state)
{
    // An empty string means the body may be placed. Otherwise the first failing check names the
    // reason, tried in this order: the world's placement check, then the ball's speed, then the
    // spin. A car's speed is not checked here.
    const bool ball = body == Body::Ball;
    const world::Placement placement = ball ? world::CheckBallPlacement(state) : world::CheckCarPlacement(state);
    if (placement != world::Placement::Ok)
        return std::string("the ") + (ball ? "ball" : "car") + " would be " + world::PlacementName(placement);
    if (ball && world::Length(state.velocity) > world::kMaxBallSpeedUps)
        return "the ball would be faster than the world's " + ShortestFloat(world::kMaxBallSpeedUps) + " UU/s";
    const float maxSpin = ball ? world::kMaxBallSpinRadps : world::kMaxCarSpinRadps;
    if (world::Length(state.angularVelocity) > maxSpin)
        return std::string("the ") + (ball ? "ball" : "car") + " would spin faster than the world's " +
               ShortestFloat(maxSpin) + " rad/s";
    return std::string();
}

// ---- A replay's header ----

std::string FormatWorldVersionLine() { return kWorldVersionHeading + ToText(world::kWorldVersion); }

namespace {

// The line without the blanks and tabs it starts with.
std::string_view Unindented(std::string_view line)
{
    // A line that is all blanks and tabs gives an empty view.
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// The line after `start`, without the blanks and tabs around it.
std::string_view After(std::string_view line, std::string_view start)
{
    // `line` is taken to begin with `start`. The rest loses trailing blanks, tabs and a carriage
    // return, then leading blanks and tabs.
    std::string_view rest = line.substr(start.size());
    const std::size_t end = rest.find_last_not_of(" \t\r");
    return end == std::string_view::npos ? std::string_view() : Unindented(rest.substr(0, end + 1));
}

} // namespace

// The first line decides: a line beginning with the replay title opens the header, and any other
// line ends the reading. Blank lines and comment lines then belong to the header, and a comment
// that begins with the version heading and a whole number records that version, a later one
// overwriting an earlier one. The first other line closes the header. Only that call can return
// text: a note when no version was named or it differs from this world's. Every later call returns
// an empty string.
std::string ReplayHeaderReader::Next(std::string_view line)
{
    if (part_ == Part::Past) return std::string();
    const std::string_view text = Unindented(line);
    const std::string_view title = kReplayTitle;
    const std::string_view heading = kWorldVersionHeading;
    if (part_ == Part::First) {
        part_ = text.substr(0, title.size()) == title ? Part::ReplayHeader : Part::Past;
        return std::string();
    }
    if (text.empty() || text[0] == '#') {
        int version = 0;
        // A comment whose heading is not followed by a readable number is passed over and leaves
        // any version already recorded.
        if (text.substr(0, heading.size()) == heading && ParseScriptInt(After(text, heading), version)) {
            version_ = version;
            named_ = true;
        }
        return std::string();
    }
    part_ = Part::Past;
    // A header that names this world's version gives no note.
    if (named_ && version_ == world::kWorldVersion) return std::string();
    const std::string here = ToText(world::kWorldVersion);
    const std::string recorded = named_ ? "on world version " + ToText(version_)
                                               : "on a world before version " + here + " (its header names none)";
    return "note: this replay was recorded " + recorded + "; this is world version " + here +
           ", so it may not play out as it was recorded";
}

} // namespace hostscript
