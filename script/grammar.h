#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "script/words.h"
#include "world/controller.h"
#include "world/world.h"

// The script language's grammar, read and written from one place: the kinds of line and
// their forms, the words a line takes beside its numbers, the input words and their
// range, and the numbers as a line writes them. The runner (line_kinds) reads every line
// that takes words through it and then applies it; the completion offers its words; the
// playground's recorder writes its replays and the drills their set-ups with it, so what
// they write is what is read.
namespace hostscript {

// ---- Numbers ----

// `%.9g`, whatever the process locale: the numbers of the run's output.
std::string FormatG9(float value);

// `%.Nf` with `decimals` decimals, whatever the process locale: the times and speeds of
// the run's output and its story ("2.41", "198").
std::string FormatFixed(double value, int decimals);

// The shortest decimal that reads back as exactly this float: plain decimals ("5553.967",
// "200", up to six decimals) where they do, else the fewest digits with an exponent
// ("4.86119e-06"), whatever the process locale. The numbers of the lines the writer writes.
std::string ShortestFloat(float value);

// The shortest `simulate` seconds that read back as exactly `steps` steps (at most
// kMaxSimulateSeconds of steps).
std::string SimulateSeconds(int steps);

// ---- Kinds of line ----

enum class LineKind { Console, Ball, Car, Car2, Hold, Camera, Server, Canvas, Hit, Frame, Page, Simulate, State, Wait,
                      Unload, Load, LeadIn, Cut };

// One kind of script line: its first word and the form an error shows as expected.
struct LineForm {
    LineKind kind;
    const char* word;
    const char* expected;
};
// Every kind, in the order the errors and the completion list them.
extern const LineForm kLineForms[18];

// The form whose first word this is; null for none.
const LineForm* FindLineForm(std::string_view word);
// The first word of a kind of line.
const char* LineWord(LineKind kind);
// Whether a script line is of that kind (its first word is the kind's).
bool LineIs(std::string_view line, LineKind kind);
// The first words of every kind of script line, in the table's order.
std::vector<std::string> ScriptLineKinds();

// ---- The words beside the numbers ----

// The bodies a line names: `ball`, `car` (the first car) and `car2`, indexed by Body.
enum class Body { Ball, Car, SecondCar };
extern const char* const kBodyWords[3];
constexpr const char* kOffWord = "off";            // `ball off`, `camera off`, `server off`
constexpr const char* kOnWord = "on";              // `server on`
constexpr const char* kFollowWord = "follow";      // `camera follow BODY`
constexpr const char* kFovWord = "fov";            // `camera ... fov DEGREES`
constexpr const char* kRotationWord = "rotation";  // a car line's `rotation PITCH YAW ROLL`
constexpr const char* kSpinWord = "spin";          // a body line's `spin WX WY WZ`
constexpr const char* kHoldWord = "hold";          // a car line's `hold INPUT...`
// A body's place is its location and velocity: six numbers; a rotation is three, and so
// is a spin (angular velocity, rad/s about the world axes).
constexpr std::size_t kPlaceNumbers = 6;
constexpr std::size_t kRotationNumbers = 3;
constexpr std::size_t kSpinNumbers = 3;

// ---- Input words ----

// The axes an input word may set, by name (`throttle=0.5`), and the buttons it may hold
// (`jump`), in the order the writer writes them.
struct InputAxisWord {
    const char* name;
    float world::CarInput::*axis;
};
struct InputButtonWord {
    const char* name;
    bool world::CarInput::*button;
};
extern const InputAxisWord kInputAxes[5];
extern const InputButtonWord kInputButtons[4];
// Every axis takes a value in this range.
constexpr float kInputLowest = -1.0f;
constexpr float kInputHighest = 1.0f;

// The input words as the completion offers them: each axis with its `=`, then the buttons.
std::vector<std::string> InputWordChoices();
// Held input from words[first...]; none is hands off. False, with the word in error and
// why in `error`, when one is not an input word or its value is out of range.
bool ReadInputWords(const Words& words, std::size_t first, world::CarInput& input, std::string& error);
// The input in its words: the axes that are not 0, then the buttons held ("throttle=1
// steer=-0.5 jump"); empty when hands off.
std::string InputWords(const world::CarInput& input);
// The same input words.
bool SameInput(const world::CarInput& a, const world::CarInput& b);

// ---- Lines read and written ----
// Each reader takes the words after the line's first word.

enum class LineParse {
    Ok,
    BadShape,  // wrong words or count: the line's expected form says it all
    BadWord,   // `error` names the word in error and why
};

// `ball X Y Z VX VY VZ [spin WX WY WZ]` or `ball off`.
struct BallLine {
    bool off = false;
    world::BodyState body;  // location, velocity and spin (none unless given)
};
LineParse ReadBallLine(const Words& args, BallLine& line, std::string& error);
// With `spin` only when the body spins.
std::string FormatBallLine(const world::BodyState& body);

// `car X Y Z VX VY VZ [rotation PITCH YAW ROLL] [spin WX WY WZ] [hold INPUT...]`, and the
// same for `car2`.
struct CarLine {
    world::BodyState body;
    bool rotated = false;  // a rotation was given (else the runner turns the car to face its travel)
    world::CarInput input;
};
LineParse ReadCarLine(const Words& args, CarLine& line, std::string& error);
// Always with its rotation; with `spin` only when the car spins, with `hold` only when an
// input is held. `car` is Car or SecondCar.
std::string FormatCarLine(Body car, const world::BodyState& body, const world::CarInput& input);

// `hold car|car2 [INPUT...]`.
struct HoldLine {
    Body car = Body::Car;
    world::CarInput input;
};
LineParse ReadHoldLine(const Words& args, HoldLine& line, std::string& error);
std::string FormatHoldLine(Body car, const world::CarInput& input);

// `console WORDS...`: the words typed, joined by one blank.
LineParse ReadConsoleLine(const Words& args, std::string& typed);
std::string FormatConsoleLine(std::string_view typed);

// `simulate SECONDS [FPS]`: seconds from 0 to kMaxSimulateSeconds, frames a second from
// 1 to the world's steps a second.
constexpr float kMaxSimulateSeconds = 600.0f;
constexpr int kDefaultSimulateFramesPerSecond = 30;
struct SimulateLine {
    float seconds = 0.0f;
    int framesPerSecond = kDefaultSimulateFramesPerSecond;
};
LineParse ReadSimulateLine(const Words& args, SimulateLine& line, std::string& error);
// As many `simulate` lines as `steps` take (each at most kMaxSimulateSeconds), each with
// its newline, the frame rate written when it is not the default; none for no steps.
std::string FormatSimulateLines(long long steps, int framesPerSecond = kDefaultSimulateFramesPerSecond);

// `wait SECONDS`: from 0 to a day.
constexpr float kMaxWaitSeconds = 86400.0f;
LineParse ReadWaitLine(const Words& args, float& seconds, std::string& error);

// `camera X Y Z PITCH YAW ROLL [fov DEGREES]`, `camera follow ball|car|car2` or
// `camera off`.
enum class CameraLineKind { Place, Follow, Off };
struct CameraLine {
    CameraLineKind kind = CameraLineKind::Place;
    Body follow = Body::Ball;  // for Follow
    Vector location;           // for Place
    Rotator rotation;
    bool fovGiven = false;  // else the host's own
    float fovDegrees = 0.0f;
};
LineParse ReadCameraLine(const Words& args, CameraLine& line, std::string& error);
// `camera follow BODY`.
std::string FormatFollowLine(Body body);

// `server on|off`.
LineParse ReadServerLine(const Words& args, bool& on);

// `canvas WIDTH HEIGHT`: whole pixels, neither negative (how large a canvas may be is the
// runner's to say).
LineParse ReadCanvasLine(const Words& args, int& width, int& height, std::string& error);

// ---- Where a body line may place a body ----

// Why a `ball` or `car` line could not place the body there (outside the arena, in a
// wall, the ball faster than the world allows, a body spinning faster than the world lets
// it spin), for the line's error; empty when it can.
std::string Unplaceable(Body body, const world::BodyState& state);

// ---- A replay's header ----

// A replay written by the playground starts with comment lines: this title, then among
// the others the world's version it was recorded on ("# world: 2").
constexpr const char* kReplayTitle = "# Slamforge replay, recorded by slamforge-playground";
constexpr const char* kWorldVersionHeading = "# world: ";
// The header line naming this world's version.
std::string FormatWorldVersionLine();

// Watches a script's first lines, each before it runs, for a replay recorded on another
// world's version than this one (world::kWorldVersion): such a replay still plays, but
// may not play out as it was recorded. The header is the comment and blank lines before
// the first other line.
class ReplayHeaderReader {
public:
    // The next line of the script, before it runs. At the first line after the header of
    // a replay of another world version (or of one naming none), one line to tell the
    // person on standard error, without its newline; empty for every other line.
    std::string Next(std::string_view line);

private:
    enum class Part { First, ReplayHeader, Past };
    Part part_ = Part::First;
    bool named_ = false;  // the header names a version...
    int version_ = 0;     // ...this one
};

} // namespace hostscript
