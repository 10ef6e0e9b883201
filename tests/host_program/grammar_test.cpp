// The script language's grammar as one table: every line the writer writes reads back
// through the reader to the values it was written from, the numbers to the bit, and the
// completion offers the table's words.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/completion.h"
#include "script/grammar.h"
#include "script/steps.h"
#include "script/words.h"

namespace {

using hostscript::Body;
using hostscript::LineKind;
using hostscript::LineParse;

// Copies the float's four bytes into an integer so tests compare bit patterns rather than values;
// with plain float equality, 0.0f and -0.0f would count as the same, and a reader that dropped the
// sign of a zero would pass.
std::uint32_t Bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The words of a written line after its first word, which must be the kind's.
hostscript::Words ArgsOf(const std::string& line, LineKind kind)
{
    // Rejects an empty split before words[0] is read. The words after the first are returned even
    // when the kind check fails, so the caller's read still runs and reports its own failure
    // beside this one.
    hostscript::Words words = hostscript::SplitScriptLine(line);
    EXPECT_FALSE(words.empty()) << line;
    if (words.empty()) return words;
    const hostscript::LineForm* form = hostscript::FindLineForm(words[0]);
    EXPECT_TRUE(form != nullptr && form->kind == kind) << line;
    return hostscript::Words(words.begin() + 1, words.end());
}

void ExpectSameBody(const world::BodyState& read, const world::BodyState& written, const std::string& line)
{
    // Both arrays hold the nine numbers of a body line in the same order: location 0 to 2,
    // velocity 3 to 5, spin 6 to 8. That index is what the failure message names. Rotation is left
    // to the callers, since a ball line carries none.
    const float a[9] = {read.location.X, read.location.Y, read.location.Z, read.velocity.X, read.velocity.Y,
                        read.velocity.Z, read.angularVelocity.X, read.angularVelocity.Y, read.angularVelocity.Z};
    const float b[9] = {written.location.X, written.location.Y, written.location.Z, written.velocity.X,
                        written.velocity.Y, written.velocity.Z, written.angularVelocity.X, written.angularVelocity.Y,
                        written.angularVelocity.Z};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Bits(a[i]), Bits(b[i])) << "number " << i << " of " << line;
}

void ExpectSameInput(const world::CarInput& read, const world::CarInput& written, const std::string& line)
{
    // Each table entry holds a member pointer, applied with .* to both inputs, so every axis and
    // button is compared and named on its own. SameInput then has to agree with that
    // field-by-field verdict.
    for (const hostscript::InputAxisWord& axis : hostscript::kInputAxes)
        EXPECT_EQ(read.*(axis.axis), written.*(axis.axis)) << axis.name << " in " << line;
    for (const hostscript::InputButtonWord& button : hostscript::kInputButtons)
        EXPECT_EQ(read.*(button.button), written.*(button.button)) << button.name << " in " << line;
    EXPECT_TRUE(hostscript::SameInput(read, written)) << line;
}

// Numbers a replay meets: plain ones, ones that need all nine digits, an exponent's, the
// extremes of a float, a negative zero.
const float kNumbers[] = {0.0f,      -0.0f,         200.0f,       0.85f,   5553.9668f, 4.86119006e-06f,
                          1.0f / 3,  -92.75f,       16384.0f,     0.1f,    1e-45f,     -3.40282347e38f,
                          1.17549435e-38f, 123456792.0f, -0.000123f, 6000.0f};

// Each input word alone, at the ends of its range and inside it, then all at once.
std::vector<world::CarInput> Inputs()
{
    // Starts with one default-constructed input, which has every hand off.
    std::vector<world::CarInput> inputs(1);  // hands off
    for (const hostscript::InputAxisWord& axis : hostscript::kInputAxes) {
        // Each axis alone at both ends of its range, at an inside value, and at a tiny negative
        // value whose shortest text needs an exponent.
        for (float value : {hostscript::kInputLowest, hostscript::kInputHighest, 0.3f, -1e-7f}) {
            world::CarInput input;
            input.*(axis.axis) = value;
            inputs.push_back(input);
        }
    }
    // all gathers every button and every axis at once, for the last entry.
    world::CarInput all;
    for (const hostscript::InputButtonWord& button : hostscript::kInputButtons) {
        world::CarInput input;
        input.*(button.button) = true;
        inputs.push_back(input);
        all.*(button.button) = true;
    }
    // Each axis gets the running value after 0.35 is added to it, so the first gets -0.55, the
    // next -0.2, then 0.15, and so on.
    float value = -0.9f;
    for (const hostscript::InputAxisWord& axis : hostscript::kInputAxes) all.*(axis.axis) = value += 0.35f;
    inputs.push_back(all);
    return inputs;
}

// The replays written before the grammar wrote their numbers with printf in the C locale:
// up to six decimals, else up to nine digits with `%g`, the first that reads back.
std::string PrintfShortest(float value)
{
    // Tries "%.0f" through "%.6f" and returns the first text that parses back equal to the value.
    // For 0.85f, "%.0f" gives "1" and "%.1f" gives "0.9", neither of which matches, so "0.85" is
    // returned.
    char text[64];
    for (int decimals = 0; decimals <= 6; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        float back = 0.0f;
        if (hostscript::ParseScriptFloat(text, back) && back == value) return text;
    }
    // When no fixed form up to six decimals reads back, tries one to nine significant digits with
    // "%g" and stops at the first that does; 4.86119006e-06f stops at six digits, "4.86119e-06".
    // If none matched, text still holds the nine-digit form.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        float back = 0.0f;
        if (hostscript::ParseScriptFloat(text, back) && back == value) break;
    }
    return text;
}

TEST(ScriptGrammar, ShortestFloatsReadBackToTheBit)
{
    // The hand-picked numbers first, then a sample drawn from the whole 32-bit range.
    std::vector<float> values(std::begin(kNumbers), std::end(kNumbers));
    // Floats across the whole range, a sample of their bit patterns.
    for (std::uint64_t bits = 0; bits < 0x100000000u; bits += 65521) {
        const std::uint32_t pattern = static_cast<std::uint32_t>(bits);
        float value = 0.0f;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    for (float value : values) {
        // back starts at 1.0f, so a parse that reports success without writing shows as a bit
        // mismatch. The bit check also catches -0.0f written as "0".
        const std::string text = hostscript::ShortestFloat(value);
        float back = 1.0f;
        ASSERT_TRUE(hostscript::ParseScriptFloat(text, back)) << text;
        ASSERT_EQ(Bits(back), Bits(value)) << text;
        // The new writer must give byte for byte what the printf search gives, so replays it
        // writes match the older ones.
        ASSERT_EQ(text, PrintfShortest(value)) << "the same bytes as the replays written before";
    }
    // Plain decimals where a few do, else the fewest digits with an exponent.
    EXPECT_EQ(hostscript::ShortestFloat(200.0f), "200");
    // Checks where the fixed-decimal branch ends and the exponent branch begins.
    EXPECT_EQ(hostscript::ShortestFloat(0.85f), "0.85");
    EXPECT_EQ(hostscript::ShortestFloat(5553.967f), "5553.967");
    EXPECT_EQ(hostscript::ShortestFloat(4.86119e-06f), "4.86119e-06");
    EXPECT_EQ(hostscript::ShortestFloat(-1.0f), "-1");
}

TEST(ScriptGrammar, BodyLinesReadBackAsWritten)
{
    // Parallel arrays: cars[c] is written, and the line's first word must be the kind at
    // carKinds[c].
    const Body cars[] = {Body::Car, Body::SecondCar};
    const LineKind carKinds[] = {LineKind::Car, LineKind::Car2};
    const std::vector<world::CarInput> inputs = Inputs();
    // One body per entry of kNumbers. The modulo 16 assumes kNumbers has exactly 16 entries, and
    // it rotates them through the nine slots; n = 15 gives a location of 6000, 0, -0. The rotation
    // integers vary with n, reaching 16384 × 15 for the yaw.
    for (std::size_t n = 0; n < sizeof kNumbers / sizeof kNumbers[0]; ++n) {
        world::BodyState body;
        body.location = Vector{kNumbers[n], kNumbers[(n + 1) % 16], kNumbers[(n + 2) % 16]};
        body.velocity = Vector{kNumbers[(n + 3) % 16], kNumbers[(n + 4) % 16], kNumbers[(n + 5) % 16]};
        body.rotation = Rotator{static_cast<int>(n) - 8, 16384 * static_cast<int>(n), -32768 + static_cast<int>(n)};
        // Every other body spins (a negative zero alone is a spin too, to the bit); the
        // others are written without `spin`, as lines were before bodies could spin.
        if (n % 2 == 1)
            body.angularVelocity = Vector{kNumbers[(n + 6) % 16], kNumbers[(n + 7) % 16], kNumbers[(n + 8) % 16]};

        // A ball line is written and read back; the ball must not read as off, and its nine
        // numbers must come back to the bit.
        const std::string ball = hostscript::FormatBallLine(body);
        hostscript::BallLine ballRead;
        std::string error;
        ASSERT_EQ(hostscript::ReadBallLine(ArgsOf(ball, LineKind::Ball), ballRead, error), LineParse::Ok) << ball << error;
        EXPECT_FALSE(ballRead.off);
        ExpectSameBody(ballRead.body, body, ball);
        // The word spin appears exactly on the odd entries, the ones given an angular velocity.
        EXPECT_EQ(ball.find(" spin ") != std::string::npos, n % 2 == 1) << ball;

        // Both car kinds are checked with the same body. The input cycles through Inputs() by n,
        // so each body carries a different hold.
        for (int c = 0; c < 2; ++c) {
            const world::CarInput& input = inputs[n % inputs.size()];
            const std::string car = hostscript::FormatCarLine(cars[c], body, input);
            hostscript::CarLine carRead;
            ASSERT_EQ(hostscript::ReadCarLine(ArgsOf(car, carKinds[c]), carRead, error), LineParse::Ok) << car << error;
            ExpectSameBody(carRead.body, body, car);
            // Car lines always write a rotation, so reading one must mark it given and return the
            // three rotation integers unchanged.
            EXPECT_TRUE(carRead.rotated) << car;
            EXPECT_EQ(carRead.body.rotation.Pitch, body.rotation.Pitch) << car;
            EXPECT_EQ(carRead.body.rotation.Yaw, body.rotation.Yaw) << car;
            EXPECT_EQ(carRead.body.rotation.Roll, body.rotation.Roll) << car;
            ExpectSameInput(carRead.input, input, car);
        }
    }
}

// Every input from Inputs() goes through a hold line for each car, and must read back as the same
// car and the same input.
TEST(ScriptGrammar, EveryInputWordReadsBackAsWritten)
{
    for (const world::CarInput& input : Inputs()) {
        for (Body car : {Body::Car, Body::SecondCar}) {
            const std::string line = hostscript::FormatHoldLine(car, input);
            hostscript::HoldLine read;
            // The car to be read is preset to the other car, so a reader that never set it would
            // fail rather than pass by chance.
            read.car = car == Body::Car ? Body::SecondCar : Body::Car;
            std::string error;
            ASSERT_EQ(hostscript::ReadHoldLine(ArgsOf(line, LineKind::Hold), read, error), LineParse::Ok) << line << error;
            EXPECT_EQ(read.car, car) << line;
            ExpectSameInput(read.input, input, line);
        }
    }
}

// An axis takes the values of its range and none beyond it; a button takes no value.
TEST(ScriptGrammar, InputWordsHoldTheirRange)
{
    // nextafter gives the float one step beyond each end of the range, so the check is exact at
    // the boundary: the ends themselves are accepted by the round trips above.
    const float below = std::nextafter(hostscript::kInputLowest, -2.0f);
    const float above = std::nextafter(hostscript::kInputHighest, 2.0f);
    for (const hostscript::InputAxisWord& axis : hostscript::kInputAxes) {
        for (float value : {below, above}) {
            const std::string word = std::string(axis.name) + "=" + hostscript::ShortestFloat(value);
            world::CarInput input;
            std::string error;
            // Both out-of-range values must fail, and the error quotes the word and names the
            // range.
            EXPECT_FALSE(hostscript::ReadInputWords({word}, 0, input, error)) << word;
            EXPECT_EQ(error, "'" + word + "' does not hold a value from -1 to 1");
        }
    }
    for (const hostscript::InputButtonWord& button : hostscript::kInputButtons) {
        // A button given a value is not treated as a button with an argument. It is rejected as no
        // input at all, and the error lists every accepted form.
        const std::string word = std::string(button.name) + "=1";
        world::CarInput input;
        std::string error;
        EXPECT_FALSE(hostscript::ReadInputWords({word}, 0, input, error)) << word;
        EXPECT_EQ(error,
                  "'" + word + "' is not an input (throttle=V steer=V pitch=V yaw=V roll=V jump boost handbrake dive)");
    }
}

TEST(ScriptGrammar, ConsoleAndFollowLinesReadBackAsWritten)
{
    // A console line carries the typed command through whole, including any extra words after it.
    for (const char* typed : {"sf_setspeed 150.5", "sf_toggle", "sf_help extra words"}) {
        const std::string line = hostscript::FormatConsoleLine(typed);
        std::string read;
        ASSERT_EQ(hostscript::ReadConsoleLine(ArgsOf(line, LineKind::Console), read), LineParse::Ok) << line;
        EXPECT_EQ(read, typed);
    }
    // A follow line is camera follow plus the body's word. kBodyWords is indexed by the Body
    // value, so the enum's order and the table's order must agree.
    const Body bodies[] = {Body::Ball, Body::Car, Body::SecondCar};
    for (Body body : bodies) {
        const std::string line = hostscript::FormatFollowLine(body);
        const hostscript::Words args = ArgsOf(line, LineKind::Camera);
        ASSERT_EQ(args.size(), 2u);
        EXPECT_EQ(args[0], hostscript::kFollowWord);
        EXPECT_EQ(args[1], hostscript::kBodyWords[static_cast<int>(body)]);
    }
}

// The steps between two changes, written as `simulate` lines of at most 600 s each, read
// back as exactly those steps.
TEST(ScriptGrammar, SimulateLinesReadBackAsTheirSteps)
{
    // longest is 600 seconds of steps, the most one simulate line may hold.
    const int longest = 600 * world::kStepsPerSecond;
    // Covers zero steps, a single step, values around one second, exactly one full line, one step
    // over it, and three full lines plus seven steps.
    for (long long steps : {0LL, 1LL, 119LL, 120LL, 12345LL, static_cast<long long>(longest),
                            static_cast<long long>(longest) + 1, 3LL * longest + 7}) {
        const std::string lines = hostscript::FormatSimulateLines(steps);
        long long read = 0;
        std::size_t begin = 0;
        int count = 0;
        // Walks the newline-terminated lines. begin reaches lines.size() at the end only when the
        // text finishes with a newline, which is what the check after the loop relies on.
        for (std::size_t end; (end = lines.find('\n', begin)) != std::string::npos; begin = end + 1, ++count) {
            const std::string line = lines.substr(begin, end - begin);
            hostscript::SimulateLine simulate;
            std::string error;
            ASSERT_EQ(hostscript::ReadSimulateLine(ArgsOf(line, LineKind::Simulate), simulate, error), LineParse::Ok)
                << line << error;
            EXPECT_EQ(simulate.framesPerSecond, hostscript::kDefaultSimulateFramesPerSecond);
            read += hostscript::StepsFor(simulate.seconds);
        }
        EXPECT_EQ(begin, lines.size()) << "every line ends in a newline: " << lines;
        EXPECT_EQ(read, steps) << lines;
        // The line count is steps divided by longest, rounded up: 0 steps write no line, longest +
        // 1 write two, and 3 × longest + 7 write four.
        EXPECT_EQ(count, (steps + longest - 1) / longest) << lines;
    }
}

// The ranges of the timed lines, named in their errors.
TEST(ScriptGrammar, TimedLinesNameTheirRanges)
{
    // Each line with the parse it must give. The error text is checked only for BadWord, since a
    // wrong shape is reported without a reason.
    const struct {
        const char* line;
        LineParse parse;
        const char* error;
    } cases[] = {
        {"simulate 600 120", LineParse::Ok, ""},
        {"simulate 0 1", LineParse::Ok, ""},
        {"simulate 600.1", LineParse::BadWord, "'600.1' is not a time from 0 to 600 seconds"},
        {"simulate -0.5", LineParse::BadWord, "'-0.5' is not a time from 0 to 600 seconds"},
        {"simulate 1 121", LineParse::BadWord, "'121' is not a rate from 1 to 120 frames a second"},
        {"simulate 1 0", LineParse::BadWord, "'0' is not a rate from 1 to 120 frames a second"},
        {"simulate 1 2 3", LineParse::BadShape, ""},
        {"wait 86400", LineParse::Ok, ""},
        {"wait 86401", LineParse::BadWord, "'86401' is not a time from 0 to 86400 seconds"},
        {"wait", LineParse::BadShape, ""},
    };
    for (const auto& c : cases) {
        const hostscript::Words words = hostscript::SplitScriptLine(c.line);
        // Every case has at least one word, so words[0] and the slice after it are valid.
        const hostscript::Words args(words.begin() + 1, words.end());
        std::string error;
        LineParse parse = LineParse::Ok;
        // The first word picks the reader: wait lines go to ReadWaitLine and all others to
        // ReadSimulateLine.
        if (words[0] == "wait") {
            float seconds = 0.0f;
            parse = hostscript::ReadWaitLine(args, seconds, error);
        } else {
            hostscript::SimulateLine line;
            parse = hostscript::ReadSimulateLine(args, line, error);
        }
        EXPECT_EQ(parse, c.parse) << c.line;
        if (c.parse == LineParse::BadWord) {
            EXPECT_EQ(error, c.error) << c.line;
        }
    }
}

// Every count of steps a `simulate` line may hold reads back as exactly that count.
TEST(ScriptGrammar, SimulateSecondsReadBackAsTheirExactSteps)
{
    // Every whole count of steps one line may hold must survive the trip to text and back. A float
    // that read back one step short or long would fail here.
    for (int steps = 1; steps <= 600 * world::kStepsPerSecond; ++steps) {
        const std::string text = hostscript::SimulateSeconds(steps);
        float seconds = 0.0f;
        ASSERT_TRUE(hostscript::ParseScriptFloat(text, seconds)) << text;
        ASSERT_EQ(hostscript::StepsFor(seconds), steps) << text;
    }
    // "1" is 120 steps, as the loop above confirms, so 75 steps is 75/120 = 0.625 s and is written
    // with its three decimals.
    EXPECT_EQ(hostscript::SimulateSeconds(120), "1");
    EXPECT_EQ(hostscript::SimulateSeconds(1), "0.01");
    EXPECT_EQ(hostscript::SimulateSeconds(75), "0.625");
    EXPECT_EQ(hostscript::SimulateSeconds(2400), "20");  // plain, not "2e+01"
}

TEST(ScriptGrammar, HeldInputInTheWordsOfAHoldLine)
{
    // A default input writes no words at all.
    world::CarInput input;
    EXPECT_EQ(hostscript::InputWords(input), "");
    input.pitch = -1.0f;
    input.roll = 0.25f;
    input.jump = true;
    input.dive = true;
    // Words come out in table order, not in the order they were set: axes before buttons, so jump
    // comes before dive.
    EXPECT_EQ(hostscript::InputWords(input), "pitch=-1 roll=0.25 jump dive");
    EXPECT_EQ(hostscript::FormatHoldLine(Body::SecondCar, input), "hold car2 pitch=-1 roll=0.25 jump dive");
    EXPECT_EQ(hostscript::FormatHoldLine(Body::Car, world::CarInput{}), "hold car");
    world::CarInput driving;
    driving.throttle = 1.0f;
    driving.steer = -0.5f;
    driving.handbrake = true;
    driving.boost = true;
    // handbrake was set before boost, yet boost is written first; the order is the table's.
    EXPECT_EQ(hostscript::FormatHoldLine(Body::Car, driving), "hold car throttle=1 steer=-0.5 boost handbrake");
}

// A body that does not spin is written as lines were before bodies could: no `spin`.
TEST(ScriptGrammar, BodyLinesWriteSpinOnlyWhenTheBodySpins)
{
    // A body with no angular velocity writes no spin. A car's held input follows its rotation
    // after hold.
    world::BodyState body;
    body.location = Vector{0.0f, -500.0f, 17.01f};
    body.velocity = Vector{0.0f, 1000.0f, 0.0f};
    body.rotation = Rotator{0, 16384, 0};
    world::CarInput input;
    input.boost = true;
    EXPECT_EQ(hostscript::FormatBallLine(body), "ball 0 -500 17.01 0 1000 0");
    EXPECT_EQ(hostscript::FormatCarLine(Body::Car, body, input), "car 0 -500 17.01 0 1000 0 rotation 0 16384 0 hold boost");
    // Once the body spins, both line kinds add spin and its three numbers. A hands-off car then
    // writes no hold at all.
    body.angularVelocity = Vector{0.0f, -2.5f, 5.5f};
    EXPECT_EQ(hostscript::FormatBallLine(body), "ball 0 -500 17.01 0 1000 0 spin 0 -2.5 5.5");
    EXPECT_EQ(hostscript::FormatCarLine(Body::SecondCar, body, world::CarInput{}),
              "car2 0 -500 17.01 0 1000 0 rotation 0 16384 0 spin 0 -2.5 5.5");
}

// A body line without `spin` reads as a body that does not spin (positive zeros); with
// it, the spin given; a car's rotation and held input read beside it.
TEST(ScriptGrammar, BodyLinesReadASpinOnlyWhenGiven)
{
    // Each case gives the spin expected to the bit and whether a rotation was given.
    struct Case {
        const char* line;
        LineKind kind;
        Vector spin;
        bool rotated;
    };
    // The last case gives a spin of -0 but no rotation, so it reads as spinning, keeps the
    // negative zero, and is not marked rotated.
    const Case cases[] = {
        {"ball 0 -500 17.01 0 1000 0", LineKind::Ball, Vector{0.0f, 0.0f, 0.0f}, false},
        {"ball 0 -500 17.01 0 1000 0 spin 0 -2.5 5.5", LineKind::Ball, Vector{0.0f, -2.5f, 5.5f}, false},
        {"car 0 -500 17.01 0 1000 0 rotation 0 16384 0 hold boost", LineKind::Car, Vector{0.0f, 0.0f, 0.0f}, true},
        {"car2 0 -500 17.01 0 1000 0 rotation 0 16384 0 spin 0 -2.5 5.5", LineKind::Car2, Vector{0.0f, -2.5f, 5.5f},
         true},
        {"car 0 -500 17.01 0 1000 0 spin -0 0 1 hold jump", LineKind::Car, Vector{-0.0f, 0.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        world::BodyState read;
        std::string error;
        bool rotated = false;
        if (c.kind == LineKind::Ball) {
            hostscript::BallLine ball;
            ASSERT_EQ(hostscript::ReadBallLine(ArgsOf(c.line, c.kind), ball, error), LineParse::Ok) << c.line << error;
            read = ball.body;
        } else {
            hostscript::CarLine car;
            ASSERT_EQ(hostscript::ReadCarLine(ArgsOf(c.line, c.kind), car, error), LineParse::Ok) << c.line << error;
            read = car.body;
            rotated = car.rotated;
            // A car's held input is non-empty exactly when its line has a hold part.
            EXPECT_EQ(hostscript::InputWords(car.input).empty(), std::string(c.line).find(" hold ") == std::string::npos)
                << c.line;
        }
        // A line without spin must read positive zeros; the bit comparison tells these apart from
        // negative ones.
        EXPECT_EQ(Bits(read.angularVelocity.X), Bits(c.spin.X)) << c.line;
        EXPECT_EQ(Bits(read.angularVelocity.Y), Bits(c.spin.Y)) << c.line;
        EXPECT_EQ(Bits(read.angularVelocity.Z), Bits(c.spin.Z)) << c.line;
        EXPECT_EQ(rotated, c.rotated) << c.line;
        // The body's other numbers read the same whatever follows them.
        EXPECT_EQ(Bits(read.location.Z), Bits(17.01f)) << c.line;
        EXPECT_EQ(Bits(read.velocity.Y), Bits(1000.0f)) << c.line;
    }
}

// The camera, server and canvas lines: each form read, each fault told as the runner
// reports it (a wrong shape, or a word with its reason).
TEST(ScriptGrammar, CameraServerAndCanvasLines)
{
    // The camera forms each line may take: a placement, with or without fov, a follow, and off.
    // The faults include a short placement, an unknown trailing word (a shape fault), and a word
    // that is no number or no body.
    const struct {
        const char* line;
        LineParse read;
        std::string error;
    } cameras[] = {
        {"camera 1 -2 3.5 -100 16384 0", LineParse::Ok, ""},
        {"camera 0 0 500 0 0 0 fov 100", LineParse::Ok, ""},
        {"camera follow car2", LineParse::Ok, ""},
        {"camera off", LineParse::Ok, ""},
        {"camera follow", LineParse::BadShape, ""},
        {"camera follow goal", LineParse::BadWord, "'goal' is not a body to follow (ball car car2)"},
        {"camera 0 0 500 0 0", LineParse::BadShape, ""},
        {"camera 0 0 500 0 0 0 zoom 100", LineParse::BadShape, ""},
        {"camera 0 0 high 0 0 0", LineParse::BadWord, "'high' is not a number"},
    };
    for (const auto& c : cameras) {
        hostscript::CameraLine line;
        std::string error;
        EXPECT_EQ(hostscript::ReadCameraLine(ArgsOf(c.line, LineKind::Camera), line, error), c.read) << c.line;
        if (c.read == LineParse::BadWord) {
            EXPECT_EQ(error, c.error) << c.line;
        }
    }
    // One CameraLine is reused for both reads, so the follow read must overwrite the kind the
    // placement set.
    hostscript::CameraLine line;
    std::string error;
    ASSERT_EQ(hostscript::ReadCameraLine(ArgsOf("camera 1 -2 3.5 -100 16384 0 fov 100", LineKind::Camera), line, error),
              LineParse::Ok);
    EXPECT_EQ(line.kind, hostscript::CameraLineKind::Place);
    EXPECT_EQ(line.location.Y, -2.0f);
    EXPECT_EQ(line.rotation.Yaw, 16384);
    EXPECT_TRUE(line.fovGiven);
    EXPECT_EQ(line.fovDegrees, 100.0f);
    ASSERT_EQ(hostscript::ReadCameraLine(ArgsOf("camera follow car2", LineKind::Camera), line, error), LineParse::Ok);
    EXPECT_EQ(line.kind, hostscript::CameraLineKind::Follow);
    EXPECT_EQ(line.follow, Body::SecondCar);

    bool on = false;
    // Only on and off are read; any other word, such as maybe, is a wrong shape rather than a bad
    // word.
    EXPECT_EQ(hostscript::ReadServerLine(ArgsOf("server on", LineKind::Server), on), LineParse::Ok);
    EXPECT_TRUE(on);
    EXPECT_EQ(hostscript::ReadServerLine(ArgsOf("server off", LineKind::Server), on), LineParse::Ok);
    EXPECT_FALSE(on);
    EXPECT_EQ(hostscript::ReadServerLine(ArgsOf("server maybe", LineKind::Server), on), LineParse::BadShape);

    // The canvas takes exactly two sizes. A negative size is a bad word, reported with its own
    // sentence.
    int width = 0, height = 0;
    EXPECT_EQ(hostscript::ReadCanvasLine(ArgsOf("canvas 640 360", LineKind::Canvas), width, height, error), LineParse::Ok);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    EXPECT_EQ(hostscript::ReadCanvasLine(ArgsOf("canvas 640", LineKind::Canvas), width, height, error), LineParse::BadShape);
    EXPECT_EQ(hostscript::ReadCanvasLine(ArgsOf("canvas -1 360", LineKind::Canvas), width, height, error),
              LineParse::BadWord);
    EXPECT_EQ(error, "a canvas size is never negative");
}

// The completion's first words and input words are the table's.
TEST(ScriptGrammar, CompletionOffersTheTablesWords)
{
    // Completing an empty line must offer every line kind's first word, in sorted order.
    std::vector<std::string> kinds;
    for (const hostscript::LineForm& form : hostscript::kLineForms) kinds.push_back(form.word);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(hostscript::CompleteScriptWord("", {}), kinds);
    // The same choices must be offered after a hold line's car and after a car line's hold.
    std::vector<std::string> inputs = hostscript::InputWordChoices();
    ASSERT_EQ(inputs.size(), 9u);
    std::sort(inputs.begin(), inputs.end());
    EXPECT_EQ(hostscript::CompleteScriptWord("hold car2 ", {}), inputs);
    EXPECT_EQ(hostscript::CompleteScriptWord("car2 1 2 3 4 5 6 hold ", {}), inputs);
}

// A `simulate` written with a frame rate other than the default keeps it on every line it
// takes, and reads back as the same steps at that rate.
TEST(ScriptGrammar, SimulateLinesKeepTheirFrameRate)
{
    // A non-default rate is written after the seconds, while the default rate is left off.
    EXPECT_EQ(hostscript::FormatSimulateLines(75, 60), "simulate 0.625 60\n");
    EXPECT_EQ(hostscript::FormatSimulateLines(75, hostscript::kDefaultSimulateFramesPerSecond), "simulate 0.625\n");
    // One step over a full line forces a second line, and both lines must keep the rate of 120
    // frames a second.
    const long long steps = 600LL * world::kStepsPerSecond + 3;
    const std::string lines = hostscript::FormatSimulateLines(steps, 120);
    std::istringstream in(lines);
    long long read = 0;
    for (std::string line; std::getline(in, line);) {
        const hostscript::Words words = hostscript::SplitScriptLine(line);
        ASSERT_EQ(words[0], "simulate");
        hostscript::SimulateLine simulate;
        std::string error;
        ASSERT_EQ(hostscript::ReadSimulateLine(hostscript::Words(words.begin() + 1, words.end()), simulate, error),
                  hostscript::LineParse::Ok)
            << line << ": " << error;
        EXPECT_EQ(simulate.framesPerSecond, 120) << line;
        read += hostscript::StepsFor(simulate.seconds);
    }
    EXPECT_EQ(read, steps) << lines;
}

} // namespace

namespace {

// The lines of a script as the reader meets them: the note it gives at each (empty for
// none), and where the first one came.
struct HeaderNotes {
    // notes holds one entry per line fed in, empty where the reader said nothing. firstAt stays -1
    // if no note came.
    std::vector<std::string> notes;
    int firstAt = -1;
};
HeaderNotes NotesOf(const std::vector<std::string>& lines)
{
    // One reader sees every line in turn, so whatever it tracks carries from line to line.
    hostscript::ReplayHeaderReader reader;
    HeaderNotes result;
    for (const std::string& line : lines) {
        std::string note = reader.Next(line);
        // Only the first non-empty note sets firstAt; later ones are checked by the caller.
        if (!note.empty() && result.firstAt < 0) result.firstAt = static_cast<int>(result.notes.size());
        result.notes.push_back(std::move(note));
    }
    return result;
}

} // namespace

// A replay's header names the world's version it was recorded on; one recorded on
// another (or naming none, as before versions were named) is told once, at its first
// line that plays, and no other script is.
TEST(ScriptGrammar, AReplayOfAnotherWorldVersionIsToldOnceBeforeItPlays)
{
    // The header line names the current world version; other names the version one past it.
    const std::string here = hostscript::FormatWorldVersionLine();
    ASSERT_EQ(here, "# world: " + std::to_string(world::kWorldVersion));
    const std::string other = "# world: " + std::to_string(world::kWorldVersion + 1);
    const std::string title = hostscript::kReplayTitle;
    const std::string older = "note: this replay was recorded on world version " +
                              std::to_string(world::kWorldVersion + 1) + "; this is world version " +
                              std::to_string(world::kWorldVersion) + ", so it may not play out as it was recorded";
    const std::string unnamed = "note: this replay was recorded on a world before version " +
                                std::to_string(world::kWorldVersion) + " (its header names none); this is world version " +
                                std::to_string(world::kWorldVersion) + ", so it may not play out as it was recorded";
    // noteAt is the index of the line where the note must first appear.
    const struct {
        std::vector<std::string> lines;
        int noteAt;  // -1: none
        std::string note;
    } cases[] = {
        {{title, "# date: 2026-12-13 07:32:15", "# module: Slamforge 1.0", here, "# the whole session", "ball 0 0 93.15 0 0 0",
          "simulate 1"},
         -1, ""},
        {{title, "# date: 2026-12-13 07:32:15", other, "", "  # settings at the start", "lead-in", "simulate 1"}, 5, older},
        {{title, "# module: Slamforge 1.0", "console sf_setspeed 200", "simulate 1", other}, 2, unnamed},
        {{title, other}, -1, ""},  // nothing after the header: nothing plays
        {{"# A pinch", other, "ball 0 0 93.15 0 0 0"}, -1, ""},  // not a replay: its comments are its own
        {{"ball 0 0 93.15 0 0 0", title, other, "simulate 1"}, -1, ""},
        {{title, "#world: 1", "# world: one", "hit"}, 3, unnamed},  // no version it can read
        {{title, "# world: 0", "hit"}, 2,
         "note: this replay was recorded on world version 0; this is world version " +
             std::to_string(world::kWorldVersion) + ", so it may not play out as it was recorded"},
    };
    // Checks where the first note came, that it is the expected sentence, and that it is never
    // repeated.
    for (const auto& c : cases) {
        const HeaderNotes notes = NotesOf(c.lines);
        EXPECT_EQ(notes.firstAt, c.noteAt) << c.lines[0] << " ... " << c.lines.back();
        if (c.noteAt < 0) continue;
        EXPECT_EQ(notes.notes[static_cast<std::size_t>(c.noteAt)], c.note);
        // Every line after the note must get an empty note, so it is told once.
        for (std::size_t i = static_cast<std::size_t>(c.noteAt) + 1; i < notes.notes.size(); ++i)
            EXPECT_EQ(notes.notes[i], "") << "told once: " << c.lines[i];
    }
}
