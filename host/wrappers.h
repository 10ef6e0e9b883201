/*
 * Value handles over an ObjectBackend: each wrapper holds an object address and the backend that
 * serves it, and every getter or setter passes that address to a backend call. Construction and
 * copying retain the address with the backend, destruction releases it, and a move hands the
 * address over without either, so there is one retain for each live handle holding an address.
 * Address 0 or a missing backend gives a handle that retains and releases nothing.
 */
#pragma once

#include <string>
#include <utility>

#include "host/backend.h"
#include "host/types.h"

// Value handles to game objects. A copy is another handle to the same object and
// destroying one releases that handle only, so a handle lives exactly as long as the
// scope that holds it.
class ObjectWrapper {
public:
    ObjectWrapper() = default;
    ObjectWrapper(host::ObjectAddress address, host::ObjectBackend* backend) : memory_address(address), objects(backend)
    {
        Retain();
    }
    ObjectWrapper(const ObjectWrapper& other) : memory_address(other.memory_address), objects(other.objects)
    {
        Retain();
    }
    // The source is left with address 0, so its destructor releases nothing and its one retain
    // passes to the new handle.
    ObjectWrapper(ObjectWrapper&& other) noexcept
        : memory_address(std::exchange(other.memory_address, 0)), objects(other.objects)
    {
    }
    // Copy-and-swap: the parameter is built by the copy or move constructor, and after the swap it
    // holds the old address, which its destructor releases when the call returns.
    ObjectWrapper& operator=(ObjectWrapper other) noexcept
    {
        std::swap(memory_address, other.memory_address);
        std::swap(objects, other.objects);
        return *this;
    }
    ~ObjectWrapper() { Release(); }

    host::ObjectAddress GetAddress() const { return memory_address; }

protected:
    host::ObjectBackend& Objects() const { return *objects; }

    host::ObjectAddress memory_address = 0;
    host::ObjectBackend* objects = nullptr;

private:
    void Retain() const
    {
        if (memory_address != 0 && objects != nullptr) objects->Retain(memory_address);
    }
    void Release() const
    {
        if (memory_address != 0 && objects != nullptr) objects->Release(memory_address);
    }
};

// Anything placed in the game world: cars, balls, the server game event, the camera.
class ActorWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;

    // With no backend the handle counts as null; otherwise the backend decides for the stored
    // address.
    bool IsNull() const { return objects == nullptr || objects->IsNull(memory_address); }
    explicit operator bool() const { return !IsNull(); }

    Vector GetLocation() const { return Objects().GetLocation(memory_address); }
    Vector GetVelocity() const { return Objects().GetVelocity(memory_address); }
    void SetVelocity(Vector velocity) const { Objects().SetVelocity(memory_address, velocity); }
};

class CarWrapper : public ActorWrapper {
public:
    using ActorWrapper::ActorWrapper;
};

class BallWrapper : public ActorWrapper {
public:
    using ActorWrapper::ActorWrapper;
};

class ServerWrapper : public ActorWrapper {
public:
    using ActorWrapper::ActorWrapper;

    // The ball's address is wrapped with this handle's backend, and that constructor retains it,
    // so the returned handle holds a retain of its own.
    BallWrapper GetBall() const { return BallWrapper(Objects().GetBall(memory_address), objects); }
};

class CameraWrapper : public ActorWrapper {
public:
    using ActorWrapper::ActorWrapper;

    Rotator GetRotation() const { return Objects().GetRotation(memory_address); }
};

// The overlay canvas; valid only while the host's drawable call runs.
class CanvasWrapper : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;

    Vector2 GetSize() const { return Objects().GetSize(memory_address); }
    void SetColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) const
    {
        Objects().SetColor(memory_address, red, green, blue, alpha);
    }
    void SetPosition(Vector2 position) const { Objects().SetPosition(memory_address, position); }
    void DrawString(std::string text, float xScale, float yScale, bool dropShadow, bool wrapText) const
    {
        Objects().DrawString(memory_address, std::move(text), xScale, yScale, dropShadow, wrapText);
    }
    Vector2F ProjectF(Vector location) const { return Objects().ProjectF(memory_address, location); }
};
