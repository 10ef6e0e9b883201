// Every kind of script line: the registry by first word, and for each the function that
// reads the rest of the line and, when all of it is good, applies it. It stays whole past
// 400 lines: the registry, the outcomes and the word readers the lines share are private
// to it, and splitting it would put them in a header with this file as its one user.
#include "script/line_kinds.h"

#include <cmath>
#include <memory>

#include "script/run.h"
#include "script/pictures.h"
#include "script/session.h"
#include "script/story.h"
#include "script/transcript.h"
#include "script/words.h"
#include "script/steps.h"
#include "standin/gui_host.h"
#include "pictures/gui_picture.h"
#include "standin/plugin_loader.h"
#include "world/vector_math.h"

namespace hostscript {

namespace {

// The longest `wait` a script may ask for, in seconds: a day.
constexpr float kMaxWaitSeconds = 86400.0f;
// The longest `simulate`, in seconds (it runs in real time), and its frames a second.
constexpr float kMaxSimulateSeconds = 600.0f;
constexpr int kDefaultSimulateFramesPerSecond = 30;

enum class Outcome {
    Done,
    BadShape,      // wrong words or count: the line's expected form says it all
    BadWord,       // `error` names the word in error; the expected form follows it
    BadState,      // `error` says why the line cannot run now
    ModuleFailed,  // `error` says why the module could not be loaded
};

// One kind of script line: its first word, what it expects, and the function that reads
// the rest of the line and, only when all of it is good, applies it.
struct LineKind {
    const char* word;
    const char* expected;
    bool allowedWhileUnloaded;
    Outcome (*run)(Session& session, const Words& args, std::string& error);
};

Outcome RunConsole(Session& session, const Words& args, std::string& /*error*/)
{
    if (args.empty()) return Outcome::BadShape;
    std::string typed;
    for (std::string_view word : args) {
        if (!typed.empty()) typed += ' ';
        typed += word;
    }
    session.host.Execute(typed);
    return Outcome::Done;
}

// Six numbers: a location (UU) and a velocity (UU/s), finite: the world takes no other.
bool ReadPlace(const Words& args, Vector& location, Vector& velocity, std::string& error)
{
    float v[6];
    if (!ReadFloats(args, 0, 6, v, error)) return false;
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(v[i])) {
            error = Quoted(args[i]) + " is not a finite number";
            return false;
        }
    }
    location = Vector{v[0], v[1], v[2]};
    velocity = Vector{v[3], v[4], v[5]};
    return true;
}

// Why a body cannot be placed there, for the error; empty when it can.
std::string Unplaceable(const char* body, world::Placement placement)
{
    if (placement == world::Placement::Ok) return std::string();
    return std::string("the ") + body + " would be " + world::PlacementName(placement);
}

Outcome RunBall(Session& session, const Words& args, std::string& error)
{
    if (args.size() == 1 && args[0] == "off") {
        session.host.RemoveBall();
        return Outcome::Done;
    }
    if (args.size() != 6) return Outcome::BadShape;
    world::BodyState state;
    if (!ReadPlace(args, state.location, state.velocity, error)) return Outcome::BadWord;
    error = Unplaceable("ball", world::CheckBallPlacement(state));
    if (error.empty() && std::sqrt(world::Dot(state.velocity, state.velocity)) > world::kMaxBallSpeedUps)
        error = "the ball would be faster than the world's 6000 UU/s";
    if (!error.empty()) return Outcome::BadWord;
    session.host.SetBall(state.location, state.velocity);
    return Outcome::Done;
}

// The input axes a `hold` word may set, by name (`throttle=0.5`).
struct InputAxis {
    const char* name;
    float world::CarInput::*axis;
};
const InputAxis kInputAxes[] = {
    {"throttle", &world::CarInput::throttle}, {"steer", &world::CarInput::steer}, {"pitch", &world::CarInput::pitch},
    {"yaw", &world::CarInput::yaw},           {"roll", &world::CarInput::roll},
};

// Held input from words[first...]: axes `NAME=V` (-1..1) and the buttons `jump` and
// `dive`; none is hands off.
bool ReadInput(const Words& words, std::size_t first, world::CarInput& input, std::string& error)
{
    input = world::CarInput{};
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "jump" || word == "dive") {
            (word == "jump" ? input.jump : input.dive) = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const InputAxis* found = nullptr;
        for (const InputAxis& axis : kInputAxes)
            if (equals != std::string_view::npos && word.substr(0, equals) == axis.name) found = &axis;
        if (found == nullptr) {
            error = Quoted(word) + " is not an input (throttle=V steer=V pitch=V yaw=V roll=V jump dive)";
            return false;
        }
        float value = 0.0f;
        if (!ParseScriptFloat(word.substr(equals + 1), value) || !(value >= -1.0f && value <= 1.0f)) {
            error = Quoted(word) + " does not hold a value from -1 to 1";
            return false;
        }
        input.*(found->axis) = value;
    }
    return true;
}

// Places the car kept in `slot`, adding it to the world the first time:
// X Y Z VX VY VZ [rotation PITCH YAW ROLL] [hold INPUT...].
Outcome PlaceCar(Session& session, standin::ObjectAddress& slot, const Words& args, std::string& error)
{
    if (args.size() < 6) return Outcome::BadShape;
    world::BodyState state;
    if (!ReadPlace(args, state.location, state.velocity, error)) return Outcome::BadWord;
    std::size_t next = 6;
    state.rotation = standin::FacingTravel(state.velocity);
    if (next < args.size() && args[next] == "rotation") {
        if (args.size() < next + 4) return Outcome::BadShape;
        int rotation[3];
        if (!ReadInts(args, next + 1, 3, rotation, error)) return Outcome::BadWord;
        state.rotation = Rotator{rotation[0], rotation[1], rotation[2]};
        next += 4;
    }
    world::CarInput input;
    if (next < args.size()) {
        if (args[next] != "hold") return Outcome::BadShape;
        if (!ReadInput(args, next + 1, input, error)) return Outcome::BadWord;
    }
    error = Unplaceable("car", world::CheckCarPlacement(state));
    if (!error.empty()) return Outcome::BadWord;
    if (slot == 0)
        slot = session.host.AddCar(state.location, state.velocity, state.rotation);
    else
        session.host.Place(slot, state.location, state.velocity, state.rotation);
    session.host.SetCarInput(slot, input);
    return Outcome::Done;
}

Outcome RunCar(Session& session, const Words& args, std::string& error)
{
    return PlaceCar(session, session.car, args, error);
}

// A second car only plays in `simulate`, which raises the hit event with whichever car
// touches the ball; `hit` stays with the first.
Outcome RunSecondCar(Session& session, const Words& args, std::string& error)
{
    return PlaceCar(session, session.secondCar, args, error);
}

// A placed car's held input for the steps to come, without placing it again.
Outcome RunHold(Session& session, const Words& args, std::string& error)
{
    if (args.empty() || (args[0] != "car" && args[0] != "car2")) return Outcome::BadShape;
    const standin::ObjectAddress car = args[0] == "car" ? session.car : session.secondCar;
    world::CarInput input;
    if (!ReadInput(args, 1, input, error)) return Outcome::BadWord;
    if (car == 0) {
        error = "no " + std::string(args[0]) + " is placed; expected a " + std::string(args[0]) + " line before hold";
        return Outcome::BadState;
    }
    session.host.SetCarInput(car, input);
    return Outcome::Done;
}

// The world as it stands: the ball, then each car.
Outcome RunState(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    const standin::Host& host = session.host;
    if (const standin::ObjectAddress ball = host.Ball()) WriteBallState(session.out, host.Location(ball), host.Velocity(ball));
    const standin::ObjectAddress cars[] = {session.car, session.secondCar};
    for (int i = 0; i < 2; ++i) {
        if (cars[i] != 0)
            WriteCarState(session.out, i + 1, host.Location(cars[i]), host.Velocity(cars[i]), host.Rotation(cars[i]));
    }
    return Outcome::Done;
}

// The bodies `camera follow` may chase.
struct FollowedBody {
    const char* word;
    Follow follow;
};
const FollowedBody kFollowedBodies[] = {{"ball", Follow::Ball}, {"car", Follow::Car}, {"car2", Follow::SecondCar}};

// A camera placed, taken off, or set to chase a body (every line but `camera follow`
// ends the chase).
Outcome RunCamera(Session& session, const Words& args, std::string& error)
{
    if (!args.empty() && args[0] == "follow") {
        if (args.size() != 2) return Outcome::BadShape;
        for (const FollowedBody& body : kFollowedBodies) {
            if (args[1] != body.word) continue;
            session.follow = body.follow;
            PlaceChaseCamera(session);
            return Outcome::Done;
        }
        error = Quoted(args[1]) + " is not a body to follow (ball car car2)";
        return Outcome::BadWord;
    }
    if (args.size() == 1 && args[0] == "off") {
        session.follow = Follow::None;
        session.host.RemoveCamera();
        return Outcome::Done;
    }
    const bool withFov = args.size() == 8 && args[6] == "fov";
    if (args.size() != 6 && !withFov) return Outcome::BadShape;
    float location[3];
    int rotation[3];
    float fovDegrees = standin::Host::kDefaultFovDegrees;
    if (!ReadFloats(args, 0, 3, location, error) || !ReadInts(args, 3, 3, rotation, error) ||
        (withFov && !ReadFloats(args, 7, 1, &fovDegrees, error)))
        return Outcome::BadWord;
    session.follow = Follow::None;
    session.host.SetCamera(Vector{location[0], location[1], location[2]}, Rotator{rotation[0], rotation[1], rotation[2]},
                           fovDegrees);
    return Outcome::Done;
}

Outcome RunServer(Session& session, const Words& args, std::string& /*error*/)
{
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return Outcome::BadShape;
    session.host.SetServer(args[0] == "on");
    return Outcome::Done;
}

Outcome RunCanvas(Session& session, const Words& args, std::string& error)
{
    if (args.size() != 2) return Outcome::BadShape;
    int size[2];
    if (!ReadInts(args, 0, 2, size, error)) return Outcome::BadWord;
    if (size[0] < 0 || size[1] < 0) {
        error = "a canvas size is never negative";
        return Outcome::BadWord;
    }
    if (!CanvasFits(size[0], size[1], error)) return Outcome::BadWord;
    session.host.SetCanvasSize(size[0], size[1]);
    return Outcome::Done;
}

Outcome RunHit(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    HitBall(session);
    return Outcome::Done;
}

Outcome RunFrame(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    if (!PicturesFit(session, 1, error)) return Outcome::BadState;
    DrawOneFrame(session);
    return Outcome::Done;
}

Outcome RunPage(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    if (!PicturesFit(session, 1, error)) return Outcome::BadState;
    if (BakkesMod::Plugin::PluginSettingsWindow* page = session.plugin->SettingsWindow()) {
        if (session.gui == nullptr) session.gui = std::make_unique<standin::GuiHost>();
        const ImDrawData* drawn = session.gui->DrawPage(*page);
        // The draw data lasts only until the next page: the picture is made now.
        if (session.pictures != nullptr)
            session.pictures->AddPage(session.pages + 1,
                                      standin::EncodePng(standin::RenderGuiPicture(session.gui->Context(), drawn)));
    }
    WritePageLine(session.out, ++session.pages);
    if (session.story != nullptr) session.story->AfterPage(session.pages);
    return Outcome::Done;
}

// Plays the world forward in real time, so that the banner's clock agrees with the
// simulated one; frames are drawn at the asked rate.
Outcome RunSimulate(Session& session, const Words& args, std::string& error)
{
    if (args.empty() || args.size() > 2) return Outcome::BadShape;
    float seconds = 0.0f;
    if (!ReadFloats(args, 0, 1, &seconds, error)) return Outcome::BadWord;
    if (!(seconds >= 0.0f && seconds <= kMaxSimulateSeconds)) {
        error = Quoted(args[0]) + " is not a time from 0 to 600 seconds";
        return Outcome::BadWord;
    }
    int framesPerSecond = kDefaultSimulateFramesPerSecond;
    if (args.size() == 2) {
        if (!ReadInts(args, 1, 1, &framesPerSecond, error)) return Outcome::BadWord;
        if (framesPerSecond < 1 || framesPerSecond > world::kStepsPerSecond) {
            error = Quoted(args[1]) + " is not a rate from 1 to 120 frames a second";
            return Outcome::BadWord;
        }
    }
    const int steps = StepsFor(seconds);
    if (!PicturesFit(session, FramesAhead(session, steps, framesPerSecond), error)) return Outcome::BadState;
    StartSimulate(session, steps, framesPerSecond);
    return Outcome::Done;
}

Outcome RunWait(Session& session, const Words& args, std::string& error)
{
    if (args.size() != 1) return Outcome::BadShape;
    float seconds = 0.0f;
    if (!ReadFloats(args, 0, 1, &seconds, error)) return Outcome::BadWord;
    if (!(seconds >= 0.0f && seconds <= kMaxWaitSeconds)) {
        error = Quoted(args[0]) + " is not a time from 0 to 86400 seconds";
        return Outcome::BadWord;
    }
    StartWait(session, seconds);
    return Outcome::Done;
}

Outcome RunUnload(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    return session.Unload(error) ? Outcome::Done : Outcome::ModuleFailed;
}

Outcome RunLoad(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    if (session.plugin != nullptr) {
        error = "the module is already loaded; expected unload before load";
        return Outcome::BadState;
    }
    return session.Load(error) ? Outcome::Done : Outcome::ModuleFailed;
}

// Every line a script may hold, by its first word.
const LineKind kLineKinds[] = {
    {"console", "console WORDS...", false, RunConsole},
    {"ball", "ball X Y Z VX VY VZ or ball off", false, RunBall},
    {"car", "car X Y Z VX VY VZ [rotation PITCH YAW ROLL] [hold INPUT...]", false, RunCar},
    {"car2", "car2 X Y Z VX VY VZ [rotation PITCH YAW ROLL] [hold INPUT...]", false, RunSecondCar},
    {"hold", "hold car|car2 [INPUT...]", false, RunHold},
    {"camera", "camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off or camera follow ball|car|car2", false,
     RunCamera},
    {"server", "server on or server off", false, RunServer},
    {"canvas", "canvas W H", false, RunCanvas},
    {"hit", "hit", false, RunHit},
    {"frame", "frame", false, RunFrame},
    {"page", "page", false, RunPage},
    {"simulate", "simulate SECONDS [FPS]", false, RunSimulate},
    {"state", "state", false, RunState},
    {"wait", "wait SECONDS", false, RunWait},
    {"unload", "unload", false, RunUnload},
    {"load", "load", true, RunLoad},
};

const LineKind* FindKind(std::string_view word)
{
    for (const LineKind& kind : kLineKinds)
        if (word == kind.word) return &kind;
    return nullptr;
}

std::string UnknownLine(std::string_view word)
{
    std::string error = "unknown command " + Quoted(word) + "; expected one of";
    for (const LineKind& kind : kLineKinds) {
        error += ' ';
        error += kind.word;
    }
    return error;
}

} // namespace

std::vector<std::string> ScriptLineKinds()
{
    std::vector<std::string> kinds;
    for (const LineKind& kind : kLineKinds) kinds.push_back(kind.word);
    return kinds;
}

int StartOneLine(Session& session, std::string_view line, long long number, std::string& error)
{
    const Words words = SplitScriptLine(line);
    if (words.empty()) return kExitOk;

    const LineKind* kind = FindKind(words[0]);
    Outcome outcome = Outcome::BadState;
    error.clear();
    if (kind == nullptr)
        error = UnknownLine(words[0]);
    else if (session.plugin == nullptr && !kind->allowedWhileUnloaded)
        error = "the module is unloaded; expected load";
    else
        outcome = kind->run(session, Words(words.begin() + 1, words.end()), error);

    if (outcome == Outcome::Done) return kExitOk;
    if (outcome == Outcome::ModuleFailed) return kExitModuleFailed;
    if (outcome == Outcome::BadShape) error = std::string("expected ") + kind->expected;
    if (outcome == Outcome::BadWord) error = error + "; expected " + kind->expected;
    error = "line " + ToText(number) + ": " + error;
    return kExitBadInput;
}

} // namespace hostscript
