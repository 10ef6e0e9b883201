#include "script/session.h"

#include <ostream>
#include <vector>

#include "script/pictures.h"
#include "script/story.h"
#include "script/transcript.h"
#include "pictures/frame_picture.h"
#include "script/steps.h"
#include "standin/gui_host.h"
#include "standin/plugin_loader.h"

namespace hostscript {

namespace {

// The owner of the script's own hook: plugins are owners 1 and on.
constexpr int kScriptHookOwner = 0;

Clock::time_point StepDue(const TimedLine& timed, int step)
{
    const std::chrono::duration<double> stepTime(1.0 / world::kStepsPerSecond);
    return timed.start + std::chrono::duration_cast<Clock::duration>(step * stepTime);
}

// One physics step of a `simulate`: each ball touch that begins raises the hit event
// and prints the ball's velocity as the handlers left it, as `hit` does; a frame when
// one is due.
void RunStep(Session& session)
{
    TimedLine& timed = session.timed;
    ++timed.stepsDone;
    session.host.Step([&session](const standin::BallTouch& touch) {
        if (session.story != nullptr) session.story->TouchHandled(touch.ballAfter);
        WriteBallLine(session.out, touch.ballAfter);
    });
    session.simulatedSeconds += world::kStepSeconds;
    if (session.story != nullptr) session.story->AfterStep(session.simulatedSeconds, session.host, session.car);
    PlaceChaseCamera(session);
    session.framePhase += timed.framesPerSecond;
    if (session.framePhase >= world::kStepsPerSecond) {
        session.framePhase -= world::kStepsPerSecond;
        DrawOneFrame(session);
    }
}

} // namespace

Session::Session(std::ostream& out, std::string modulePath, std::ostream* storyOut)
    : out(out), modulePath(std::move(modulePath)), story(storyOut != nullptr ? std::make_unique<Story>(*storyOut) : nullptr)
{
    host.SetConsoleListener([this](const std::string& line) {
        WriteConsoleLine(this->out, line);
        if (story != nullptr) story->ConsoleLine(line);
    });
    host.KeepConsoleLines(false);  // printed as they come; a long run keeps none
    // Registered before any plugin's hook, so the story sees the ball as the touch found it.
    if (story != nullptr)
        host.AddHook(standin::Hook{standin::Host::kBallHitEvent,
                                   [this](standin::ObjectAddress touching, void*, std::string) {
                                       const standin::ObjectAddress ball = host.Ball();
                                       story->NoteTouch(touching, ball != 0 ? host.Velocity(ball) : Vector{});
                                   },
                                   kScriptHookOwner});
}

Session::~Session() = default;

bool Session::Load(std::string& error)
{
    host.RenewWorld();
    plugin = standin::LoadedPlugin::Load(host, modulePath, error);
    return plugin != nullptr;
}

bool Session::Unload(std::string& error)
{
    gui.reset();
    const bool clean = plugin == nullptr || plugin->Unload(error);
    plugin.reset();
    return clean;
}

bool PicturesFit(const Session& session, long long more, std::string& error)
{
    return session.pictures == nullptr || session.pictures->Fit(session.frames + session.pages, more, error);
}

long long FramesAhead(const Session& session, int steps, int framesPerSecond)
{
    return (session.framePhase + static_cast<long long>(steps) * framesPerSecond) / world::kStepsPerSecond;
}

void PlaceChaseCamera(Session& session)
{
    standin::Host& host = session.host;
    const standin::ObjectAddress body = session.follow == Follow::Ball        ? host.Ball()
                                        : session.follow == Follow::Car       ? session.car
                                        : session.follow == Follow::SecondCar ? session.secondCar
                                                                              : 0;
    if (body == 0 || !host.InWorld(body)) return;
    const ChasePose pose = ChaseCamera(session.follow, host.Location(body), host.Rotation(body).Yaw);
    host.SetCamera(pose.location, pose.rotation,
                   host.Camera() != 0 ? host.CameraFovDegrees() : standin::Host::kDefaultFovDegrees);
}

void DrawOneFrame(Session& session)
{
    session.host.DrawFrame();
    for (const standin::CanvasCall& call : session.host.CanvasCalls()) WriteCanvasCall(session.out, call);
    WriteFrameLine(session.out, ++session.frames);
    if (session.story != nullptr) session.story->AfterFrame(session.frames, session.host.CanvasCalls());
    if (session.pictures != nullptr)
        session.pictures->AddFrame(session.frames, standin::SceneOf(session.host), session.simulatedSeconds);
}

void StartSimulate(Session& session, int steps, int framesPerSecond)
{
    TimedLine& timed = session.timed;
    timed = TimedLine();
    timed.kind = steps > 0 ? TimedLine::Kind::Simulate : TimedLine::Kind::None;
    timed.start = Clock::now();
    timed.steps = steps;
    timed.framesPerSecond = framesPerSecond;
    if (!session.realTime) Advance(session, Clock::time_point::max());
}

void StartWait(Session& session, float seconds)
{
    if (!session.realTime) return;
    session.timed = TimedLine();
    session.timed.kind = TimedLine::Kind::Wait;
    session.timed.waitEnd = Clock::now() + std::chrono::nanoseconds(static_cast<long long>(double(seconds) * 1e9));
}

bool Busy(const Session& session) { return session.timed.kind != TimedLine::Kind::None; }

Clock::time_point NextDue(const Session& session)
{
    const TimedLine& timed = session.timed;
    switch (timed.kind) {
    case TimedLine::Kind::Simulate:
        return StepDue(timed, timed.stepsDone + 1);
    case TimedLine::Kind::Wait:
        return timed.waitEnd;
    case TimedLine::Kind::None:
        break;
    }
    return Clock::time_point::min();
}

void Advance(Session& session, Clock::time_point now)
{
    TimedLine& timed = session.timed;
    if (timed.kind == TimedLine::Kind::Wait && now >= timed.waitEnd) timed.kind = TimedLine::Kind::None;
    if (timed.kind != TimedLine::Kind::Simulate) return;
    while (timed.stepsDone < timed.steps && StepDue(timed, timed.stepsDone + 1) <= now) RunStep(session);
    if (timed.stepsDone == timed.steps) timed.kind = TimedLine::Kind::None;
}

void Stop(Session& session) { session.timed.kind = TimedLine::Kind::None; }

} // namespace hostscript
