#include "standin/standin_host.h"


#include <cstring>
#include <sstream>

namespace standin {
namespace {

// Where a point behind the camera lands: well off any canvas.
constexpr float kOffCanvasPixels = -100000.0f;


} // namespace

// Every field is compared, including the ones a call's kind leaves at their defaults, so calls of
// different kinds are never equal.
bool operator==(const CanvasCall& a, const CanvasCall& b)
{
    return a.kind == b.kind && a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
           a.position.X == b.position.X && a.position.Y == b.position.Y && a.text == b.text && a.xScale == b.xScale &&
           a.yScale == b.yScale && a.dropShadow == b.dropShadow && a.wrapText == b.wrapText;
}

// A colour call sets all four channels and a position call sets only the position. For example,
// Color(255,0,0,255), Position(10,20), Text draws that text red at (10,20).
bool ApplyToPen(Pen& pen, const CanvasCall& call)
{
    switch (call.kind) {
    case CanvasCall::Kind::Color:
        pen.red = call.red;
        pen.green = call.green;
        pen.blue = call.blue;
        pen.alpha = call.alpha;
        return false;
    case CanvasCall::Kind::Position:
        pen.position = call.position;
        return false;
    case CanvasCall::Kind::Text:
        return true;
    }
    // Reached only for a kind value outside the enum's three.
    return false;
}

bool IsHostOperation(const HostCall& call)
{
    // strcmp compares the text, not the pointer, so an equal string from anywhere counts as handle
    // traffic or a clock read.
    return std::strcmp(call.operation, kRetainCall) != 0 && std::strcmp(call.operation, kReleaseCall) != 0 &&
           std::strcmp(call.operation, kClockReadCall) != 0;
}

std::vector<HostCall> HostOperations(const std::vector<HostCall>& calls)
{
    std::vector<HostCall> operations;
    for (const HostCall& call : calls) {
        if (IsHostOperation(call)) operations.push_back(call);
    }
    return operations;
}

// The server and the canvas are made first, so with nextAddress_ starting at 1 they get addresses
// 1 and 2.
Host::Host() : world_(std::make_unique<world::World>())
{
    server_ = AddObject(ObjectKind::Server);
    canvas_ = AddObject(ObjectKind::Canvas);
    events_.goals.reserve(1);  // a step scores at most one goal: stepping does not allocate for it
}

Host::~Host() = default;

// The address is returned before it is incremented. Erasing from the map never lowers
// nextAddress_, so no address is handed out twice.
ObjectAddress Host::AddObject(ObjectKind kind)
{
    Object object{};
    object.kind = kind;
    object.fovDegrees = kDefaultFovDegrees;
    objects_.emplace(nextAddress_, object);
    return nextAddress_++;
}

Host::Object* Host::Find(ObjectAddress object)
{
    const auto found = objects_.find(object);
    return found != objects_.end() ? &found->second : nullptr;
}

// The const overload shares the non-const lookup. Address 0 finds nothing, because numbering
// starts at 1.
const Host::Object* Host::Find(ObjectAddress object) const { return const_cast<Host*>(this)->Find(object); }

void Host::SetServer(bool present) { serverPresent_ = present; }

void Host::SetCamera(Vector location, Rotator rotation, float fovDegrees)
{
    // camera_ == 0 means there is no camera, so the first call makes one. Later calls move that
    // same object, which keeps its address and its handles.
    if (camera_ == 0) camera_ = AddObject(ObjectKind::Camera);
    Object& camera = *Find(camera_);
    camera.held.location = location;
    camera.held.rotation = rotation;
    camera.fovDegrees = fovDegrees;
}

void Host::RemoveCamera()
{
    // camera_ is cleared even while handles keep the object alive, so CurrentCamera returns 0 and
    // ProjectF treats the camera as absent.
    Drop(camera_);
    camera_ = 0;
}

void Host::SetCanvasSize(int width, int height) { canvasSize_ = Vector2{width, height}; }

Rotator Host::CameraRotation() const
{
    const Object* camera = Find(camera_);
    return camera != nullptr ? camera->held.rotation : Rotator{};
}

float Host::CameraFovDegrees() const
{
    const Object* camera = Find(camera_);
    return camera != nullptr ? camera->fovDegrees : kDefaultFovDegrees;
}

int Host::TotalLiveHandles() const
{
    int total = 0;
    // The sum includes objects that were taken off but are still held by handles.
    for (const auto& entry : objects_) total += entry.second.handles;
    return total;
}

// --- Console ---

std::size_t WholeCharactersIn(std::string_view text, std::size_t maxBytes)
{
    // A UTF-8 character is at most 4 bytes, so at most 3 continuation bytes follow its lead byte.
    constexpr std::size_t kMostContinuationBytes = 3;
    if (text.size() <= maxBytes) return text.size();
    std::size_t end = maxBytes;
    // Back over continuation bytes (10xxxxxx) to the start of the character cut in two.
    while (end > 0 && maxBytes - end < kMostContinuationBytes && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
        --end;
    return end;
}

void Host::ShowLine(std::string text)
{
    // The count comes before the keep check, so ConsoleLinesShown includes lines that are not
    // kept.
    ++consoleLinesShown_;
    // The listener hears the line before any cut.
    if (consoleListener_) consoleListener_(text);
    if (!keepConsoleLines_) return;
    if (text.size() > kKeptConsoleLineBytes) {
        const std::size_t bytes = text.size();
        text.resize(WholeCharactersIn(text, kKeptConsoleLineBytes));
        // A 5000-byte ASCII line is kept as 4096 bytes plus " [cut from 5000 bytes]", so a kept
        // line can exceed the limit by the length of the note.
        text += " [cut from " + std::to_string(bytes) + " bytes]";
    }
    // The oldest line goes before the push, so the deque never holds more than kKeptConsoleLines.
    if (consoleLines_.size() == kKeptConsoleLines) consoleLines_.pop_front();
    consoleLines_.push_back(std::move(text));
}

void Host::Execute(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    // >> splits on any run of whitespace, so "  sf_setspeed   150 " gives {"sf_setspeed", "150"}.
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) return;
    for (const Notifier& notifier : notifiers_) {
        // The first notifier whose name matches exactly, case included, runs; later ones with the
        // same name never do.
        if (notifier.name == words[0]) {
            // A copy: the notifier may register or unregister while it runs.
            host::NotifierCallback callback = notifier.callback;
            callback(words);
            return;
        }
    }
    // An unknown command is shown, counted and kept like any other line.
    ShowLine("Unknown command: " + words[0]);
}

// --- Game ---

void Host::RaiseEvent(const std::string& eventName, ObjectAddress caller)
{
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        // Every hook whose event name matches runs, in registration order, with nullptr as its
        // second argument.
        if (hooks_[i].eventName == eventName) hooks_[i].callback(caller, nullptr, eventName);
    }
}

void Host::DrawFrame()
{
    // The list is cleared first, so CanvasCalls holds only this frame's calls.
    canvasCalls_.clear();
    for (std::size_t i = 0; i < drawables_.size(); ++i) drawables_[i].callback(canvas_);
}

ObjectAddress Host::CurrentServer()
{
    // The call is logged even when no server is present, in which case 0 is returned.
    Record("GetGameEventAsServer", 0);
    return Server();
}

ObjectAddress Host::CurrentCamera()
{
    Record("GetCamera", 0);
    return camera_;
}

// --- Plugins ---

std::unique_ptr<PluginSession> Host::OpenSession() { return std::make_unique<PluginSession>(*this, nextOwner_++); }

void Host::RemoveRegistrations(int owner)
{
    auto erase = [owner](auto& list) {
        // erase returns the iterator after the removed entry, so no entry is skipped. The entries
        // of other owners keep their order.
        for (auto it = list.begin(); it != list.end();) it = it->owner == owner ? list.erase(it) : it + 1;
    };
    erase(notifiers_);
    erase(hooks_);
    erase(drawables_);
}

// --- Objects ---

void Host::Retain(ObjectAddress object)
{
    Record(kRetainCall, object);
    // Retaining an unknown address is logged but changes no count.
    if (Object* found = Find(object)) ++found->handles;
}

void Host::Release(ObjectAddress object)
{
    Record(kReleaseCall, object);
    Object* found = Find(object);
    // Releasing an unknown address or an object with no handles is counted in unbalancedReleases_
    // instead of driving the count below zero.
    if (found == nullptr || found->handles == 0) {
        ++unbalancedReleases_;
        return;
    }
    --found->handles;
    // Only an object already taken off is erased at its last release. Otherwise the object stays
    // in the map with 0 handles.
    if (found->handles == 0 && found->removed) objects_.erase(object);
}

bool Host::IsNull(ObjectAddress object)
{
    Record("IsNull", object);
    // True for 0, for addresses never made, and for objects erased after their last release.
    return Find(object) == nullptr;
}

Vector Host::GetLocation(ObjectAddress actor)
{
    Record("GetLocation", actor);
    return Location(actor);
}

Vector Host::GetVelocity(ObjectAddress actor)
{
    Record("GetVelocity", actor);
    return Velocity(actor);
}

// The ball's velocity goes to the world, which keeps it through a touch under way (a
// shot is what the ball leaves with); one that is not finite the world refuses.
void Host::SetVelocity(ObjectAddress actor, Vector velocity)
{
    Record("SetVelocity", actor);
    Object* found = Find(actor);
    if (found == nullptr) return;
    // Any object the world does not hold keeps the velocity in its held numbers; a world body's
    // velocity goes to the world instead.
    if (!found->inWorld) {
        found->held.velocity = velocity;
    } else if (found->kind == ObjectKind::Ball) {
        world_->SetBallVelocity(velocity);
    } else if (found->kind == ObjectKind::Car) {
        world_->SetCarVelocity(found->car, velocity);
    }
}

Rotator Host::GetRotation(ObjectAddress object)
{
    Record("GetRotation", object);
    return Rotation(object);
}

ObjectAddress Host::GetBall(ObjectAddress server)
{
    Record("GetBall", server);
    // Returns the ball only for the current server's address. It returns 0 when the server is
    // absent, because Server() is then 0, or when another address is given.
    return server != 0 && server == Server() ? ball_ : 0;
}

Vector2 Host::GetSize(ObjectAddress canvas)
{
    Record("GetSize", canvas);
    // Every canvas address gets the same size.
    return canvasSize_;
}

CanvasCall& Host::AddCanvasCall(const char* operation, ObjectAddress canvas, CanvasCall::Kind kind)
{
    Record(operation, canvas);
    // emplace_back value-initialises the call, so fields its kind does not set stay at their
    // defaults for operator== to compare. The reference holds only until the vector next grows.
    CanvasCall& call = canvasCalls_.emplace_back();
    call.kind = kind;
    return call;
}

void Host::SetColor(ObjectAddress canvas, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    CanvasCall& call = AddCanvasCall("SetColor", canvas, CanvasCall::Kind::Color);
    call.red = red;
    call.green = green;
    call.blue = blue;
    call.alpha = alpha;
}

void Host::SetPosition(ObjectAddress canvas, Vector2 position)
{
    AddCanvasCall("SetPosition", canvas, CanvasCall::Kind::Position).position = position;
}

void Host::DrawString(ObjectAddress canvas, std::string text, float xScale, float yScale, bool dropShadow,
                      bool wrapText)
{
    CanvasCall& call = AddCanvasCall("DrawString", canvas, CanvasCall::Kind::Text);
    call.text = std::move(text);
    call.xScale = xScale;
    call.yScale = yScale;
    call.dropShadow = dropShadow;
    call.wrapText = wrapText;
}

Vector2F Host::ProjectF(ObjectAddress canvas, Vector location)
{
    Record("ProjectF", canvas);
    // This off-canvas point is what is returned when no camera is set.
    Vector2F screen{kOffCanvasPixels, kOffCanvasPixels};
    const Object* camera = Find(camera_);
    if (camera == nullptr) return screen;
    // Anything in front of the camera gets its point, however near.
    ProjectToCanvas(MakeView(camera->held.location, camera->held.rotation, camera->fovDegrees, canvasSize_), location,
                    0.0, screen);
    return screen;
}

// --- Sessions ---

void PluginSession::RegisterNotifier(std::string name, host::NotifierCallback callback, std::string description,
                                     std::uint8_t permissions)
{
    // The session's owner number is stamped on the notifier so that RemoveRegistrations(owner)
    // removes it at unload.
    host_.AddNotifier(Notifier{std::move(name), std::move(callback), std::move(description), permissions, owner_});
}

void PluginSession::Log(std::string text) { host_.ShowLine(std::move(text)); }

void PluginSession::HookEventWithCaller(std::string eventName, host::EventCallback callback)
{
    host_.AddHook(Hook{std::move(eventName), std::move(callback), owner_});
}

void PluginSession::RegisterDrawable(host::CanvasCallback callback)
{
    host_.AddDrawable(Drawable{std::move(callback), owner_});
}

// The request goes through the host so that it is logged like the other calls.
ObjectAddress PluginSession::GetGameEventAsServer() { return host_.CurrentServer(); }

ObjectAddress PluginSession::GetCamera() { return host_.CurrentCamera(); }

} // namespace standin
