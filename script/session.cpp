/*
 * Runs a Session's time. A `simulate` or `wait` is set up as a TimedLine, and Advance runs each
 * step whose due moment, counted from the line's start, has passed. RunNow is the real clock plus
 * `skipped`, the time the run jumped over. LetTimePass sleeps only under RealTime, or while the
 * banner may show outside the lead-in; otherwise it adds the gap to `skipped`. StepWorld and
 * HitBall pass each event list to HearEvents, where a touch that changed the ball marks the banner
 * as possibly showing. DrawOneFrame clears that mark at the first frame without the banner. While
 * `leadIn` is set, nothing is written.
 */
#include "script/session.h"

#include <algorithm>
#include <ostream>
#include <thread>
#include <vector>

#include "script/grammar.h"
#include "script/pictures.h"
#include "script/story.h"
#include "script/transcript.h"
#include "pictures/frame_picture.h"
#include "script/steps.h"
#include "standin/gui_host.h"
#include "standin/plugin_loader.h"

namespace hostscript {

namespace {

Clock::time_point StepDue(const TimedLine& timed, int step)
{
    // Step n is due n / kStepsPerSecond seconds after the start. It is computed from the start
    // each time rather than summed, so rounding never drifts.
    const std::chrono::duration<double> stepTime(1.0 / world::kStepsPerSecond);
    return timed.start + std::chrono::duration_cast<Clock::duration>(step * stepTime);
}

// A boost arms the plugin's banner on its real clock: from here the run keeps to it.
void WatchForBoosts(Session& session, const standin::BallTouch& touch)
{
    // Only a touch whose handlers changed the ball counts as a boost.
    if (!touch.changed) return;
    // The boost's real and simulated moments are kept so EndLeadIn can tell when the real time has
    // caught up.
    session.bannerMayShow = true;
    session.lastBoostReal = Clock::now();
    session.lastBoostSimulated = session.simulatedSeconds;
}

// What a step or a `hit` raised, heard by the run: a boost sets the clock watching, and
// the story tells it.
void HearEvents(Session& session, const standin::StepEvents& events)
{
    for (const standin::BallTouch& touch : events.touches) WatchForBoosts(session, touch);
    if (session.story != nullptr && !session.leadIn)
        session.story->AfterEvents(LineSeconds(session), events, session.host, session.car);
}

// One physics step of a `simulate`: what it raised written (`ball:` and `goal:` lines),
// as `hit` writes its own, and a frame when one is due.
void RunStep(Session& session)
{
    TimedLine& timed = session.timed;
    ++timed.stepsDone;
    const standin::StepEvents& events = StepWorld(session);
    if (!session.leadIn) WriteEvents(session.out, events, LineSeconds(session));
    // Frames are spread over steps by an accumulator. For example, with 120 steps a second and 50
    // frames, the phase goes 50, 100, 150 (a frame is drawn, 30 is kept), 80, 130 (a frame, 10 is
    // kept), and so on.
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
    // Console lines raised during the lead-in are dropped; all others are written and told to the
    // story.
    host.SetConsoleListener([this](const std::string& line) {
        if (leadIn) return;
        WriteConsoleLine(this->out, line);
        if (story != nullptr) story->ConsoleLine(line);
    });
    host.KeepConsoleLines(false);  // printed as they come; a long run keeps none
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
    // A session whose module never loaded counts as unloaded cleanly.
    const bool clean = plugin == nullptr || plugin->Unload(error);
    plugin.reset();
    return clean;
}

bool PicturesFit(const Session& session, long long more, std::string& error)
{
    // Frames and pages count together against one limit; a run without pictures always fits.
    return session.pictures == nullptr || session.pictures->Fit(session.frames + session.pages, more, error);
}

long long FramesAhead(const Session& session, int steps, int framesPerSecond)
{
    // Uses the same accumulator as RunStep, so it counts exactly the frames those steps would
    // draw. For example, a phase of 100, 3 steps and 50 frames a second at 120 steps a second give
    // (100 + 150) / 120 = 2.
    return (session.framePhase + static_cast<long long>(steps) * framesPerSecond) / world::kStepsPerSecond;
}

Clock::time_point RunNow(const Session& session) { return Clock::now() + session.skipped; }

void LetTimePass(Session& session, Clock::time_point due)
{
    const Clock::time_point now = RunNow(session);
    if (due <= now) return;
    // Sleeps until the real moment at which the run's clock reaches `due`. Otherwise it jumps
    // ahead at once by adding the gap to `skipped`.
    if (session.pace == Pace::RealTime || (session.bannerMayShow && !session.leadIn))
        std::this_thread::sleep_until(due - session.skipped);
    else
        session.skipped += due - now;
}

double LineSeconds(const Session& session) { return session.simulatedSeconds - session.cutSeconds; }

const standin::StepEvents& StepWorld(Session& session)
{
    standin::Host& host = session.host;
    if (session.observer != nullptr) session.observer->BeforeStep(host);
    const standin::StepEvents& events = host.Step();
    // Advanced before HearEvents, so a boost records the simulated time at the end of its step.
    session.simulatedSeconds += world::kStepSeconds;
    HearEvents(session, events);
    // The camera moves after each step, so the next frame follows the body where it now is.
    PlaceChaseCamera(session);
    if (session.observer != nullptr) session.observer->AfterEvents(host, events);
    return events;
}

// The same path as a step's, but for where the lines go: a `hit`'s `ball:` line comes
// before the observer hears of it (the playground's log has always had it so), a step's
// after (`simulate` writes what StepWorld returns).
void HitBall(Session& session)
{
    const standin::StepEvents& events = session.host.Hit(session.car);
    HearEvents(session, events);
    if (!session.leadIn) WriteEvents(session.out, events, LineSeconds(session));
    if (session.observer != nullptr) session.observer->AfterEvents(session.host, events);
}

void PlaceChaseCamera(Session& session)
{
    standin::Host& host = session.host;
    const standin::ObjectAddress body = session.follow == Follow::Ball        ? host.Ball()
                                        : session.follow == Follow::Car       ? session.car
                                        : session.follow == Follow::SecondCar ? session.secondCar
                                                                              : 0;
    // With nothing followed, or the body gone from the world, the camera stays as it is.
    if (body == 0 || !host.InWorld(body)) return;
    const CameraPose pose = FollowCamera(session.follow, host.Location(body), host.Rotation(body).Yaw);
    host.SetCamera(pose.location, pose.rotation,
                   FovFor(FollowRule(session.follow),
                          host.Camera() != 0 ? host.CameraFovDegrees() : standin::Host::kDefaultFovDegrees));
}

void DrawOneFrame(Session& session)
{
    session.host.DrawFrame();
    // A lead-in frame is drawn but neither written nor counted; it can still end the banner's
    // watch.
    if (session.leadIn) {
        if (!ShowsBanner(session.host.CanvasCalls())) session.bannerMayShow = false;
        return;
    }
    for (const standin::CanvasCall& call : session.host.CanvasCalls()) WriteCanvasCall(session.out, call);
    WriteFrameLine(session.out, ++session.frames);
    // The first frame without the banner: the plugin's clock is not read again until a boost.
    if (!ShowsBanner(session.host.CanvasCalls())) session.bannerMayShow = false;
    if (session.story != nullptr) session.story->AfterFrame(session.frames, session.host.CanvasCalls());
    if (session.pictures != nullptr)
        session.pictures->AddFrame(session.frames, pictures::SceneOf(session.host), session.simulatedSeconds,
                                   std::chrono::duration<double>(RunNow(session) - session.started).count());
}

void EndLeadIn(Session& session)
{
    const bool wasLeadIn = session.leadIn;
    // LineSeconds counts from here on.
    session.cutSeconds = session.simulatedSeconds;
    // Only under WhileTheBannerMayShow does a lead-in wait for the banner; otherwise it just ends.
    if (!wasLeadIn || session.pace != Pace::WhileTheBannerMayShow) {
        session.leadIn = false;
        return;
    }
    // The frames go on unshown while the banner's real time catches up.
    const std::chrono::duration<double> sinceBoost(session.simulatedSeconds - session.lastBoostSimulated);
    // caughtUp is the real moment when as much real time has passed since the boost as simulated
    // time has. For example, a boost at simulated 10.0 s with 11.5 s now gives the boost's real
    // time plus 1.5 s.
    const Clock::time_point caughtUp = session.lastBoostReal + std::chrono::duration_cast<Clock::duration>(sinceBoost);
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / kDefaultSimulateFramesPerSecond));
    // Frames go on at the default rate until the banner is gone or the real time has caught up,
    // whichever comes first.
    while (session.bannerMayShow && Clock::now() < caughtUp) {
        std::this_thread::sleep_until(std::min(caughtUp, Clock::now() + frameTime));
        DrawOneFrame(session);
    }
    session.leadIn = false;
}

void StartSimulate(Session& session, int steps, int framesPerSecond)
{
    TimedLine& timed = session.timed;
    timed = TimedLine();
    // A count of zero or less starts nothing, so Busy() stays false.
    timed.kind = steps > 0 ? TimedLine::Kind::Simulate : TimedLine::Kind::None;
    timed.start = RunNow(session);
    timed.steps = steps;
    timed.framesPerSecond = framesPerSecond;
    // The latest possible time is past every step's due moment, so all steps run now.
    if (session.pace == Pace::None) Advance(session, Clock::time_point::max());
}

void StartWait(Session& session, float seconds)
{
    if (session.pace == Pace::None) return;
    session.timed = TimedLine();
    session.timed.kind = TimedLine::Kind::Wait;
    // The seconds go to nanoseconds through a double, truncated.
    session.timed.waitEnd = RunNow(session) + std::chrono::nanoseconds(static_cast<long long>(double(seconds) * 1e9));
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
    // The earliest time is returned when nothing is running.
    return Clock::time_point::min();
}

void Advance(Session& session, Clock::time_point now)
{
    TimedLine& timed = session.timed;
    // A wait ends only once `now` reaches its end.
    if (timed.kind == TimedLine::Kind::Wait && now >= timed.waitEnd) timed.kind = TimedLine::Kind::None;
    if (timed.kind != TimedLine::Kind::Simulate) return;
    while (timed.stepsDone < timed.steps && StepDue(timed, timed.stepsDone + 1) <= now) RunStep(session);
    if (timed.stepsDone == timed.steps) timed.kind = TimedLine::Kind::None;
}

void Stop(Session& session) { session.timed.kind = TimedLine::Kind::None; }

} // namespace hostscript
