// Every kind of script line the grammar (script/grammar.h) knows, each with the function
// that reads the rest of its line and, when all of it is good, applies it.
#include "script/line_kinds.h"

#include <memory>

#include "script/grammar.h"
#include "script/run_types.h"
#include "script/pictures.h"
#include "script/session.h"
#include "script/story.h"
#include "script/transcript.h"
#include "script/words.h"
#include "script/steps.h"
#include "standin/gui_host.h"
#include "pictures/gui_picture.h"
#include "standin/plugin_loader.h"

namespace hostscript {

namespace {

enum class Outcome {
    Done,
    BadShape,      // wrong words or count: the line's expected form says it all
    BadWord,       // `error` names the word in error; the expected form follows it
    BadState,      // `error` says why the line cannot run now
    ModuleFailed,  // `error` says why the module could not be loaded
};

// The grammar's reading of a line as the outcome of running it, when it is not good.
Outcome OutcomeOfParse(LineParse read) { return read == LineParse::BadShape ? Outcome::BadShape : Outcome::BadWord; }

// One kind of script line as the runner runs it: its kind in the grammar, and the
// function that reads the rest of the line and, only when all of it is good, applies it.
struct LineRunner {
    LineKind kind;
    bool allowedWhileUnloaded;
    Outcome (*run)(Session& session, const Words& args, std::string& error);
};

Outcome RunConsole(Session& session, const Words& args, std::string& /*error*/)
{
    std::string typed;
    if (ReadConsoleLine(args, typed) != LineParse::Ok) return Outcome::BadShape;
    session.host.Execute(typed);
    return Outcome::Done;
}

Outcome RunBall(Session& session, const Words& args, std::string& error)
{
    BallLine line;
    if (const LineParse read = ReadBallLine(args, line, error); read != LineParse::Ok) return OutcomeOfParse(read);
    if (line.off) {
        session.host.RemoveBall();
        return Outcome::Done;
    }
    error = Unplaceable(Body::Ball, line.body);
    if (!error.empty()) return Outcome::BadWord;
    session.host.SetBall(line.body);
    return Outcome::Done;
}

// Places the car kept in `slot`, adding it to the world the first time; a car given no
// rotation faces its travel.
Outcome PlaceCar(Session& session, standin::ObjectAddress& slot, const Words& args, std::string& error)
{
    CarLine line;
    if (const LineParse read = ReadCarLine(args, line, error); read != LineParse::Ok) return OutcomeOfParse(read);
    world::BodyState& state = line.body;
    if (!line.rotated) state.rotation = standin::FacingTravel(state.velocity);
    error = Unplaceable(Body::Car, state);
    if (!error.empty()) return Outcome::BadWord;
    if (slot == 0)
        slot = session.host.AddCar(state);
    else
        session.host.Place(slot, state);
    session.host.SetCarInput(slot, line.input);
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
    HoldLine line;
    if (const LineParse read = ReadHoldLine(args, line, error); read != LineParse::Ok) return OutcomeOfParse(read);
    const standin::ObjectAddress car = line.car == Body::Car ? session.car : session.secondCar;
    if (car == 0) {
        const std::string word = kBodyWords[static_cast<int>(line.car)];
        error = "no " + word + " is placed; expected a " + word + " line before hold";
        return Outcome::BadState;
    }
    session.host.SetCarInput(car, line.input);
    return Outcome::Done;
}

// The world as it stands: the ball, then each car.
Outcome RunState(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    if (session.leadIn) return Outcome::Done;
    const standin::Host& host = session.host;
    if (const standin::ObjectAddress ball = host.Ball())
        WriteBallState(session.out, host.Location(ball), host.Velocity(ball), host.AngularVelocity(ball));
    const standin::ObjectAddress cars[] = {session.car, session.secondCar};
    for (int i = 0; i < 2; ++i) {
        if (cars[i] != 0)
            WriteCarState(session.out, i + 1, host.Location(cars[i]), host.Velocity(cars[i]), host.Rotation(cars[i]),
                          host.AngularVelocity(cars[i]));
    }
    return Outcome::Done;
}

// The chase of each body `camera follow` may name, in the order of the grammar's Body.
const Follow kFollows[3] = {Follow::Ball, Follow::Car, Follow::SecondCar};

// A camera placed, taken off, or set to chase a body (every line but `camera follow`
// ends the chase).
Outcome RunCamera(Session& session, const Words& args, std::string& error)
{
    CameraLine line;
    if (const LineParse read = ReadCameraLine(args, line, error); read != LineParse::Ok) return OutcomeOfParse(read);
    switch (line.kind) {
    case CameraLineKind::Follow:
        session.follow = kFollows[static_cast<int>(line.follow)];
        PlaceChaseCamera(session);
        break;
    case CameraLineKind::Off:
        session.follow = Follow::None;
        session.host.RemoveCamera();
        break;
    case CameraLineKind::Place:
        session.follow = Follow::None;
        if (line.fovGiven) session.host.SetCamera(line.location, line.rotation, line.fovDegrees);
        else session.host.SetCamera(line.location, line.rotation);
        break;
    }
    return Outcome::Done;
}

Outcome RunServer(Session& session, const Words& args, std::string& /*error*/)
{
    bool on = false;
    if (ReadServerLine(args, on) != LineParse::Ok) return Outcome::BadShape;
    session.host.SetServer(on);
    return Outcome::Done;
}

Outcome RunCanvas(Session& session, const Words& args, std::string& error)
{
    int width = 0, height = 0;
    if (const LineParse read = ReadCanvasLine(args, width, height, error); read != LineParse::Ok)
        return OutcomeOfParse(read);
    if (!CanvasFits(width, height, error)) return Outcome::BadWord;
    session.host.SetCanvasSize(width, height);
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
    if (!session.leadIn && !PicturesFit(session, 1, error)) return Outcome::BadState;
    DrawOneFrame(session);
    return Outcome::Done;
}

Outcome RunPage(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    if (!session.leadIn && !PicturesFit(session, 1, error)) return Outcome::BadState;
    if (BakkesMod::Plugin::PluginSettingsWindow* page = session.plugin->SettingsWindow()) {
        if (session.gui == nullptr) session.gui = std::make_unique<standin::GuiHost>();
        const ImDrawData* drawn = session.gui->DrawPage(*page);
        // The draw data lasts only until the next page: the picture is made now.
        if (session.pictures != nullptr && !session.leadIn)
            session.pictures->AddPage(session.pages + 1,
                                      pictures::EncodePng(pictures::RenderGuiPicture(session.gui->Context(), drawn)));
    }
    if (session.leadIn) return Outcome::Done;
    WritePageLine(session.out, ++session.pages);
    if (session.story != nullptr) session.story->AfterPage(session.pages);
    return Outcome::Done;
}

// Plays the world forward in real time, so that the banner's clock agrees with the
// simulated one; frames are drawn at the asked rate.
Outcome RunSimulate(Session& session, const Words& args, std::string& error)
{
    SimulateLine line;
    if (const LineParse read = ReadSimulateLine(args, line, error); read != LineParse::Ok) return OutcomeOfParse(read);
    const int steps = StepsFor(line.seconds);
    if (!session.leadIn && !PicturesFit(session, FramesAhead(session, steps, line.framesPerSecond), error))
        return Outcome::BadState;
    StartSimulate(session, steps, line.framesPerSecond);
    return Outcome::Done;
}

Outcome RunWait(Session& session, const Words& args, std::string& error)
{
    float seconds = 0.0f;
    if (const LineParse read = ReadWaitLine(args, seconds, error); read != LineParse::Ok) return OutcomeOfParse(read);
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

// What follows, to its `cut`, is played without being shown (a replay's part before its
// cut: the world as it was last made and what happened since).
Outcome RunLeadIn(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    session.leadIn = true;
    return Outcome::Done;
}

// The shown part starts: the output, the story, the pictures and the clip.
Outcome RunCut(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    EndLeadIn(session);
    return Outcome::Done;
}

// How each kind of line the grammar knows is run.
const LineRunner kLineRunners[] = {
    {LineKind::Console, false, RunConsole}, {LineKind::Ball, false, RunBall},
    {LineKind::Car, false, RunCar},         {LineKind::Car2, false, RunSecondCar},
    {LineKind::Hold, false, RunHold},       {LineKind::Camera, false, RunCamera},
    {LineKind::Server, false, RunServer},   {LineKind::Canvas, false, RunCanvas},
    {LineKind::Hit, false, RunHit},         {LineKind::Frame, false, RunFrame},
    {LineKind::Page, false, RunPage},       {LineKind::Simulate, false, RunSimulate},
    {LineKind::State, false, RunState},     {LineKind::Wait, false, RunWait},
    {LineKind::Unload, false, RunUnload},   {LineKind::Load, true, RunLoad},
    {LineKind::LeadIn, true, RunLeadIn},    {LineKind::Cut, true, RunCut},
};
static_assert(sizeof kLineRunners / sizeof kLineRunners[0] == sizeof kLineForms / sizeof kLineForms[0],
              "every kind of line the grammar knows is run");

const LineRunner& RunnerOf(LineKind kind)
{
    for (const LineRunner& runner : kLineRunners)
        if (runner.kind == kind) return runner;
    return kLineRunners[0];  // not reached: every kind has its runner
}

std::string UnknownLine(std::string_view word)
{
    std::string error = "unknown command " + Quoted(word) + "; expected one of";
    for (const LineForm& form : kLineForms) {
        error += ' ';
        error += form.word;
    }
    return error;
}

} // namespace

int StartOneLine(Session& session, std::string_view line, long long number, std::string& error)
{
    const Words words = SplitScriptLine(line);
    if (words.empty()) return kExitOk;

    const LineForm* form = FindLineForm(words[0]);
    Outcome outcome = Outcome::BadState;
    error.clear();
    if (form == nullptr) {
        error = UnknownLine(words[0]);
    } else {
        const LineRunner& runner = RunnerOf(form->kind);
        if (session.plugin == nullptr && !runner.allowedWhileUnloaded)
            error = "the module is unloaded; expected load";
        else
            outcome = runner.run(session, Words(words.begin() + 1, words.end()), error);
    }

    if (outcome == Outcome::Done) return kExitOk;
    if (outcome == Outcome::ModuleFailed) return kExitModuleFailed;
    if (outcome == Outcome::BadShape) error = std::string("expected ") + form->expected;
    if (outcome == Outcome::BadWord) error = error + "; expected " + form->expected;
    error = "line " + ToText(number) + ": " + error;
    return kExitBadInput;
}

} // namespace hostscript
