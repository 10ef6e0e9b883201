// The stand-in's physical world on Bullet: the arena, a ball and driven cars, in fixed
// steps of 1/120 s, with the moment a car begins touching the ball raised to a handler
// after collision detection and before the engine resolves that contact, so that a
// handler reads the velocities car and ball came together with, and a ball velocity it
// sets is what the ball leaves with.
//
// Units: UU (1 UU = 1 cm), UU/s, rotations as the host's Rotator (rotation.h for the
// convention), angular velocities in rad/s about the world axes. A world is cheap to
// make (well under a millisecond): make a new one for every load and every reset, since
// taking bodies out of a used world and putting them back does not replay the same.
//
// Determinism: the same calls on a new world give the same bits, on Linux and Windows
// builds alike (Bullet built with the project's float flags and the world's own
// transcendental functions; own_math.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/types.h"
#include "world/controller.h"

namespace world {

constexpr int kStepsPerSecond = 120;
constexpr float kStepSeconds = 1.0f / static_cast<float>(kStepsPerSecond);
constexpr float kGravityUps2 = 650.0f;  // downwards

constexpr float kBallRadiusUu = 92.75f;
constexpr float kBallMass = 30.0f;
constexpr float kBallRestitution = 0.6f;
constexpr float kMaxBallSpeedUps = 6000.0f;
constexpr Vector kCarHalfExtentsUu{59.0f, 42.0f, 18.0f};  // half length, width, height
constexpr float kCarMass = 180.0f;

// One body's state as the host reads and sets it.
struct BodyState {
    Vector location;         // UU, the body's centre
    Vector velocity;         // UU/s
    Rotator rotation;        // the ball's too: it spins
    Vector angularVelocity;  // rad/s, world axes
};

// Why a state cannot be placed. Callers check before placing; the world refuses the
// same states itself, so that Bullet never sees a non-finite number.
enum class Placement { Ok, NotFinite, OutsideArena, InsideWall };
Placement CheckBallPlacement(const BodyState& state);
Placement CheckCarPlacement(const BodyState& state);
const char* PlacementName(Placement placement);

// Cars are numbered in the order they are added, from 0, never reused in a world.
using CarId = int;
constexpr CarId kNoCar = -1;

class World;
// Raised once when a car's contact with the ball begins, in the step's collision
// phase: world.Ball() and world.Car(car) give the velocities they came together with.
// Several in one step come in car order (the order the cars were added).
using TouchCallback = void (*)(World& world, CarId car, void* context);

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new world holding this one's bodies, inputs, controller memories and touches
    // under way. Bullet's contact caches start empty, so the copy plays out as this
    // world would had it just been made from the same state.
    std::unique_ptr<World> Copy() const;

    bool HasBall() const;
    // Adds the ball or moves it; refuses (and keeps what was) when the state is unfit.
    Placement PlaceBall(const BodyState& state);
    void RemoveBall();
    // The ball's state; a zero state without a ball.
    BodyState Ball() const;
    // Sets the ball's velocity (UU/s, at most kMaxBallSpeedUps, longer is shortened);
    // false when there is no ball or the velocity is not finite. The ball keeps it: the
    // engine resolves no contact with a car that touches the ball at the time, for as
    // long as that contact lasts.
    bool SetBallVelocity(Vector velocity);

    // Adds a car; kNoCar when the state is unfit.
    CarId AddCar(const BodyState& state);
    bool RemoveCar(CarId car);
    Placement PlaceCar(CarId car, const BodyState& state);
    bool SetCarVelocity(CarId car, Vector velocity);
    // The cars, in the order they were added.
    std::vector<CarId> Cars() const;
    BodyState Car(CarId car) const;
    // The input a car holds until it is set again; axes are clamped to -1..1.
    bool SetCarInput(CarId car, const CarInput& input);
    CarInput CarInputOf(CarId car) const;
    // Whether the car's wheels were on a surface at the start of the last step.
    bool CarOnWheels(CarId car) const;

    // One step of kStepSeconds: the controller sets the cars' velocities, Bullet finds
    // contacts, `callback` hears of each touch that begins, Bullet resolves the rest.
    void Step(TouchCallback callback = nullptr, void* context = nullptr);
    template <class Handler>
    void StepWith(Handler& handler)
    {
        Step([](World& w, CarId car, void* h) { (*static_cast<Handler*>(h))(w, car); }, &handler);
    }
    std::int64_t StepCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace world
