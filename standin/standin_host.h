#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/backend.h"
#include "host/types.h"
#include "standin/camera.h"  // the camera ProjectF sees through
#include "world/world.h"

// A host that stands in for the real one on a machine without the game: a console,
// event hooks, drawables, and a world of cars, a ball, a server game event, a camera
// and a canvas that records what is drawn on it. The ball and the cars are bodies of a
// physical world (world/world.h) that the host owns; the host keeps the handles the
// plugin's wrappers hold to them.
namespace standin {

using host::ObjectAddress;

enum class ObjectKind { Car, Ball, Server, Camera, Canvas };

// One call the plugin made on the host, when call logging is on. Besides the host's
// operations the log holds the handle traffic ("Retain" and "Release" of the object a
// handle is made or dropped for) and, where a test routes the plugin's steady clock
// through the host (Host::ReadClock), each read of it ("SteadyNowNs", object 0).
struct HostCall {
    const char* operation;
    ObjectAddress object;
};

constexpr const char* kRetainCall = "Retain";
constexpr const char* kReleaseCall = "Release";
constexpr const char* kClockReadCall = "SteadyNowNs";

// A host operation proper: neither handle traffic nor a clock read.
bool IsHostOperation(const HostCall& call);
std::vector<HostCall> HostOperations(const std::vector<HostCall>& calls);

// One call made on the canvas during a frame.
struct CanvasCall {
    enum class Kind { Color, Position, Text };
    Kind kind = Kind::Color;
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    Vector2 position;
    std::string text;
    float xScale = 0.0f, yScale = 0.0f;
    bool dropShadow = false, wrapText = false;
};
// The same call with the same arguments.
bool operator==(const CanvasCall& a, const CanvasCall& b);
inline bool operator!=(const CanvasCall& a, const CanvasCall& b) { return !(a == b); }

// What a canvas draws a text with: the colour and the position the calls before it set.
struct Pen {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    Vector2 position;
};
// Carries one call of a frame into the pen: a colour or a position call changes it.
// True for a text call, which is drawn with the pen as it then stands.
bool ApplyToPen(Pen& pen, const CanvasCall& call);

struct Notifier {
    std::string name;
    host::NotifierCallback callback;
    std::string description;
    std::uint8_t permissions = 0;
    int owner = 0;
};

struct Hook {
    std::string eventName;
    host::EventCallback callback;
    int owner = 0;
};

struct Drawable {
    host::CanvasCallback callback;
    int owner = 0;
};

// The console lines a host keeps for a program to show: the newest 2,000, more than a
// console window is ever scrolled back through, each at most 4 KiB (a longer one is kept
// cut, ending in a note of its length), so that however many lines come, and however
// long, what is kept stays under about 8 MB.
constexpr std::size_t kKeptConsoleLines = 2000;
constexpr std::size_t kKeptConsoleLineBytes = 4096;

// How many of the first `maxBytes` bytes of `text` to keep so as not to end inside a
// UTF-8 character (a cut backs over at most 3 continuation bytes: not UTF-8, it is cut
// where it is).
std::size_t WholeCharactersIn(std::string_view text, std::size_t maxBytes);

// A touch of the ball, the one record every reader of touches reads (the transcript,
// the story, the playground's log and trail, the recorder): the car; the world's steps
// taken before it (a touch in a step is in the step after that many); the ball's
// velocity as car and ball came together and as the ball-hit event's handlers left it;
// whether they changed it (any bit of it).
struct BallTouch {
    ObjectAddress car = 0;
    std::int64_t step = 0;
    Vector ballBefore;
    Vector ballAfter;
    bool changed = false;
};

// What one step of the world raised, or a script's `hit` between steps, the one record
// every reader of a step reads: the step's touches, in the order their handlers ran, and
// its goals (at most one: world::World::StepGoals). A `hit` is a list of one touch (none
// without a ball: there is nothing to touch) and no goal.
struct StepEvents {
    std::vector<BallTouch> touches;
    std::vector<world::GoalScored> goals;
    bool hit = false;  // raised by a `hit` between steps, not by a step
};

// The rotation a car placed without one is given: facing its horizontal travel (yaw
// only), or +X when it has none.
Rotator FacingTravel(Vector velocity);

class PluginSession;

class Host final : public host::ObjectBackend {
public:
    static constexpr const char* kBallHitEvent = "Function TAGame.Car_TA.OnHitBall";
    static constexpr float kDefaultFovDegrees = 90.0f;

    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // --- World ---
    // Bodies go into the physical world. One the world cannot hold as given (a number
    // that is not finite, a place inside a wall or outside the arena, a ball faster than
    // the world lets it go) is kept by the host as plain numbers, out of play, so that a
    // test or a fuzzer reads back exactly what it placed; the world never sees it. A
    // script checks its lines first (world::CheckBallPlacement, CheckCarPlacement).
    // A car without a rotation faces its travel (FacingTravel).
    ObjectAddress AddCar(Vector location, Vector velocity);
    ObjectAddress AddCar(Vector location, Vector velocity, Rotator rotation);
    // A car placed with its whole state: its spin too.
    ObjectAddress AddCar(const world::BodyState& state);
    // Every car added so far, in the order added.
    std::vector<ObjectAddress> Cars() const;
    void SetServer(bool present);
    // Places the server's ball, creating it on first use.
    ObjectAddress SetBall(Vector location, Vector velocity);
    // The same with its whole state: its spin too (its rotation is the ball's own).
    ObjectAddress SetBall(const world::BodyState& state);
    // Takes the ball off the world; its object goes with the last handle to it.
    void RemoveBall();
    void SetCamera(Vector location, Rotator rotation, float fovDegrees = kDefaultFovDegrees);
    // No active camera; its object goes with the last handle to it.
    void RemoveCamera();
    void SetCanvasSize(int width, int height);

    ObjectAddress Server() const { return serverPresent_ ? server_ : 0; }
    ObjectAddress Ball() const { return ball_; }
    ObjectAddress Camera() const { return camera_; }
    ObjectAddress Canvas() const { return canvas_; }
    Vector2 CanvasSize() const { return canvasSize_; }
    Vector Location(ObjectAddress object) const;
    Vector Velocity(ObjectAddress object) const;
    // A car's or the ball's orientation in the world, a camera's as set.
    Rotator Rotation(ObjectAddress object) const;
    // A car's or the ball's angular velocity (rad/s, world axes).
    Vector AngularVelocity(ObjectAddress object) const;
    // Places a body again (spin stopped); a car without a rotation faces its travel.
    void Place(ObjectAddress object, Vector location, Vector velocity);
    void Place(ObjectAddress object, Vector location, Vector velocity, Rotator rotation);
    // Places a body again with its whole state, spin and all.
    void Place(ObjectAddress object, const world::BodyState& state);
    Rotator CameraRotation() const;
    float CameraFovDegrees() const;

    // --- Physics ---
    // The input a car holds in the steps to come (world::CarInput; axes clamped to -1..1);
    // false for anything but a car in the world.
    bool SetCarInput(ObjectAddress car, const world::CarInput& input);
    world::CarInput CarInputOf(ObjectAddress car) const;
    // Whether a car in the world had its wheels on a surface at the start of the last
    // step (world::World::CarOnWheels); false for anything else.
    bool CarOnWheels(ObjectAddress car) const;
    // What a picture shows of a car: its wheels as they stand (world::World::CarWheels; a
    // car off the world hangs its wheels as world::WheelPosesOf says, unsteered), false
    // for anything but a car; whether it boosts in the coming step (world::World::CarBoosting).
    bool CarWheels(ObjectAddress car, world::WheelPose out[world::kWheelCount]) const;
    bool CarBoosting(ObjectAddress car) const;
    // Whether the car is in the world: placed where the world could hold it.
    bool InWorld(ObjectAddress object) const;
    // The world made anew from the bodies as they stand (world::World::Copy), with none
    // of the engine's contact caches: for every load. A body placed or taken off renews
    // it before the next step as well, so that what follows a placement plays out the
    // same whatever went before (Bullet's caches would carry the past into it).
    void RenewWorld();
    const world::World& PhysicalWorld() const { return *world_; }
    // One step of the world (world::kStepSeconds). Each car whose contact with the ball
    // begins raises the ball-hit event with that car, after collision detection and
    // before the contacts are resolved, so its handlers read the velocities car and ball
    // came together with and a velocity they set is what the ball leaves with; several
    // in one step come in the order the cars were placed. Returns the step's touches and
    // goals, valid until the next step or hit; no allocation once the lists have grown.
    const StepEvents& Step();
    // The game raises the ball-hit event with `car` between steps, as at a touch the
    // world did not make (the script's `hit`): its touch as a step would tell it, in the
    // same record (valid until the next step or hit).
    const StepEvents& Hit(ObjectAddress car);

    // Objects the host keeps: the server, the canvas, the bodies, the camera, and any
    // taken off that a handle still holds.
    std::size_t ObjectCount() const { return objects_.size(); }

    // Handles alive to all objects together.
    int TotalLiveHandles() const;
    // Releases of a handle that was never made; always 0 for a sound plugin.
    int UnbalancedReleases() const { return unbalancedReleases_; }

    // --- Console ---
    // Enters one typed line: the words, split on blanks, go to the command's notifier.
    void Execute(const std::string& line);
    // Shows a line: the listener hears it whole; kept, it is cut to kKeptConsoleLineBytes.
    void ShowLine(std::string text);
    // The kept lines, oldest first: at most kKeptConsoleLines, the newest.
    const std::deque<std::string>& ConsoleLines() const { return consoleLines_; }
    // Every line shown since the host began, kept or not.
    long long ConsoleLinesShown() const { return consoleLinesShown_; }
    void ClearConsole() { consoleLines_.clear(); }
    void SetConsoleListener(std::function<void(const std::string&)> listener) { consoleListener_ = std::move(listener); }
    // Off, shown lines go to the listener only and ConsoleLines() stays as it is: a
    // long run's console then takes no memory.
    void KeepConsoleLines(bool keep) { keepConsoleLines_ = keep; }
    const std::vector<Notifier>& Notifiers() const { return notifiers_; }

    // --- Game ---
    void RaiseEvent(const std::string& eventName, ObjectAddress caller);
    void RaiseBallHit(ObjectAddress car) { RaiseEvent(kBallHitEvent, car); }
    // Draws one overlay frame; the canvas then holds that frame's calls.
    void DrawFrame();
    const std::vector<CanvasCall>& CanvasCalls() const { return canvasCalls_; }
    const std::vector<Hook>& Hooks() const { return hooks_; }
    const std::vector<Drawable>& Drawables() const { return drawables_; }

    // --- Calls the plugin made ---
    void SetCallLogging(bool on) { logCalls_ = on; }
    // Logs one read of the plugin's steady clock. The clock is the module's own; a test
    // that links the plugin in-process routes it here with a clock source that calls this.
    void ReadClock() { Record(kClockReadCall, 0); }
    const std::vector<HostCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // --- Plugins ---
    // Each loaded plugin talks to the host through a session of its own, so that its
    // registrations can be removed when it is unloaded.
    std::unique_ptr<PluginSession> OpenSession();
    void RemoveRegistrations(int owner);

    // --- host::ObjectBackend ---
    void Retain(ObjectAddress object) override;
    void Release(ObjectAddress object) override;
    bool IsNull(ObjectAddress object) override;
    Vector GetLocation(ObjectAddress actor) override;
    Vector GetVelocity(ObjectAddress actor) override;
    void SetVelocity(ObjectAddress actor, Vector velocity) override;
    Rotator GetRotation(ObjectAddress camera) override;
    ObjectAddress GetBall(ObjectAddress server) override;
    Vector2 GetSize(ObjectAddress canvas) override;
    void SetColor(ObjectAddress canvas, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                  std::uint8_t alpha) override;
    void SetPosition(ObjectAddress canvas, Vector2 position) override;
    void DrawString(ObjectAddress canvas, std::string text, float xScale, float yScale, bool dropShadow,
                    bool wrapText) override;
    Vector2F ProjectF(ObjectAddress canvas, Vector location) override;

    // Called by sessions.
    void AddNotifier(Notifier notifier) { notifiers_.push_back(std::move(notifier)); }
    void AddHook(Hook hook) { hooks_.push_back(std::move(hook)); }
    void AddDrawable(Drawable drawable) { drawables_.push_back(std::move(drawable)); }
    ObjectAddress CurrentServer();
    ObjectAddress CurrentCamera();
    void Record(const char* operation, ObjectAddress object)
    {
        if (logCalls_) calls_.push_back({operation, object});
    }

private:
    struct Object {
        ObjectKind kind;
        // A camera's place; a body's while the world does not hold it.
        world::BodyState held;
        float fovDegrees = kDefaultFovDegrees;
        int handles = 0;
        bool inWorld = false;             // a ball or car the world holds
        world::CarId car = world::kNoCar;  // a car's id in the world
        bool removed = false;             // taken off: goes with its last handle
    };

    ObjectAddress AddObject(ObjectKind kind);
    // The world's state of a body it holds; the held numbers otherwise.
    world::BodyState StateOf(const Object& object) const;
    // Into the world when it can hold `state`, else kept as numbers off it.
    void PlaceBody(Object& object, const world::BodyState& state);
    // Takes an object off: freed now, or with its last handle.
    void Drop(ObjectAddress object);
    ObjectAddress AddressOfCar(world::CarId car) const;
    BallTouch RaiseTouch(ObjectAddress car, std::int64_t step);
    // Logs the operation and adds a call of that kind to the frame's record, for the
    // caller to fill in.
    CanvasCall& AddCanvasCall(const char* operation, ObjectAddress canvas, CanvasCall::Kind kind);
    Object* Find(ObjectAddress object);
    const Object* Find(ObjectAddress object) const;

    std::unique_ptr<world::World> world_;
    std::map<ObjectAddress, Object> objects_;  // by address, in the order made
    ObjectAddress nextAddress_ = 1;            // never reused; 0 is null
    StepEvents events_;  // the last step's or hit's
    bool renewBeforeStep_ = false;  // a body was placed or taken off since the last step
    ObjectAddress server_ = 0;
    bool serverPresent_ = true;
    ObjectAddress ball_ = 0;
    ObjectAddress camera_ = 0;
    ObjectAddress canvas_ = 0;
    Vector2 canvasSize_{1920, 1080};
    int unbalancedReleases_ = 0;

    std::deque<std::string> consoleLines_;
    long long consoleLinesShown_ = 0;
    std::function<void(const std::string&)> consoleListener_;
    bool keepConsoleLines_ = true;
    std::vector<Notifier> notifiers_;
    std::vector<Hook> hooks_;
    std::vector<Drawable> drawables_;
    std::vector<CanvasCall> canvasCalls_;
    std::vector<HostCall> calls_;
    bool logCalls_ = false;
    int nextOwner_ = 1;
};

// One plugin's view of the host: the console and game backends its wrappers use.
class PluginSession final : public host::ConsoleBackend, public host::GameBackend {
public:
    PluginSession(Host& host, int owner) : host_(host), owner_(owner) {}
    int Owner() const { return owner_; }

    void RegisterNotifier(std::string name, host::NotifierCallback callback, std::string description,
                          std::uint8_t permissions) override;
    void Log(std::string text) override;
    void HookEventWithCaller(std::string eventName, host::EventCallback callback) override;
    void RegisterDrawable(host::CanvasCallback callback) override;
    ObjectAddress GetGameEventAsServer() override;
    ObjectAddress GetCamera() override;
    host::ObjectBackend& Objects() override { return host_; }

private:
    Host& host_;
    int owner_;
};

} // namespace standin
