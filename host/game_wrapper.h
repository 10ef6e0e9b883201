#pragma once

#include <functional>
#include <string>
#include <utility>

#include "host/backend.h"
#include "host/shield.h"
#include "host/wrappers.h"

// The running game as the plugin sees it.
class GameWrapper {
public:
    explicit GameWrapper(host::GameBackend& game) : game_(&game) {}

    // Calls `callback` whenever the game runs the named event function, with the
    // object that runs it as a `T` handle. The host's call ends in the module: nothing
    // thrown on the way (making the handle included) reaches the host.
    template <typename T>
    void HookEventWithCaller(std::string eventName, std::function<void(T caller, void* params, std::string eventName)> callback)
    {
        host::ObjectBackend* objects = &game_->Objects();
        game_->HookEventWithCaller(std::move(eventName),
                                   [objects, callback = std::move(callback)](host::ObjectAddress caller, void* params,
                                                                             std::string name) {
                                       host::Shielded([&] { callback(T(caller, objects), params, std::move(name)); });
                                   });
    }

    // Calls `callback` each time the host draws its overlay; shielded as the hook is.
    void RegisterDrawable(std::function<void(CanvasWrapper)> callback)
    {
        host::ObjectBackend* objects = &game_->Objects();
        game_->RegisterDrawable([objects, callback = std::move(callback)](host::ObjectAddress canvas) {
            host::Shielded([&] { callback(CanvasWrapper(canvas, objects)); });
        });
    }

    // The current game; null when there is none.
    ServerWrapper GetGameEventAsServer() { return ServerWrapper(game_->GetGameEventAsServer(), &game_->Objects()); }

    // The active camera; tests false when there is none.
    CameraWrapper GetCamera() { return CameraWrapper(game_->GetCamera(), &game_->Objects()); }

private:
    host::GameBackend* game_;
};
