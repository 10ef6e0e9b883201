#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/types.h"

// What the host implements behind the wrappers. The module reaches the host only
// through these tables, so it imports nothing from the host's binary and the same
// module loads into any host that provides them.
namespace host {

// Identifies one game object; 0 is the null object.
using ObjectAddress = std::uintptr_t;

using NotifierCallback = std::function<void(std::vector<std::string>)>;
using EventCallback = std::function<void(ObjectAddress caller, void* params, std::string eventName)>;
using CanvasCallback = std::function<void(ObjectAddress canvas)>;

// Game objects behind the value handles. Retain and Release are called once per
// handle made and destroyed; every other call works on a live object.
class ObjectBackend {
public:
    virtual void Retain(ObjectAddress object) = 0;
    virtual void Release(ObjectAddress object) = 0;
    virtual bool IsNull(ObjectAddress object) = 0;

    virtual Vector GetLocation(ObjectAddress actor) = 0;
    virtual Vector GetVelocity(ObjectAddress actor) = 0;
    virtual void SetVelocity(ObjectAddress actor, Vector velocity) = 0;
    virtual Rotator GetRotation(ObjectAddress camera) = 0;
    virtual ObjectAddress GetBall(ObjectAddress server) = 0;

    virtual Vector2 GetSize(ObjectAddress canvas) = 0;
    virtual void SetColor(ObjectAddress canvas, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                          std::uint8_t alpha) = 0;
    virtual void SetPosition(ObjectAddress canvas, Vector2 position) = 0;
    virtual void DrawString(ObjectAddress canvas, std::string text, float xScale, float yScale, bool dropShadow,
                            bool wrapText) = 0;
    virtual Vector2F ProjectF(ObjectAddress canvas, Vector location) = 0;

protected:
    ~ObjectBackend() = default;
};

// The host console.
class ConsoleBackend {
public:
    virtual void RegisterNotifier(std::string name, NotifierCallback callback, std::string description,
                                  std::uint8_t permissions) = 0;
    virtual void Log(std::string text) = 0;

protected:
    ~ConsoleBackend() = default;
};

// The running game: events, the overlay, and where its objects live.
class GameBackend {
public:
    virtual void HookEventWithCaller(std::string eventName, EventCallback callback) = 0;
    virtual void RegisterDrawable(CanvasCallback callback) = 0;
    virtual ObjectAddress GetGameEventAsServer() = 0;
    virtual ObjectAddress GetCamera() = 0;
    virtual ObjectBackend& Objects() = 0;

protected:
    ~GameBackend() = default;
};

} // namespace host
