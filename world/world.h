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

// The world's version, which a replay's header names: the same lines play out the same
// only on the world they were recorded on. Raise it with any change that makes a script
// play out otherwise (a rule, a figure, the order of a step's work). Replays written
// before replays named it come from the worlds before version 2, the first to follow the
// game's measured car and ball. Version 3: the ball comes to rest, a placed ball meets
// the cars in its first step, the flip's torque from the dodge's step, boost in the air
// as on the wheels, wheels that reach the floor while the springs settle, turns that
// cost speed.
constexpr int kWorldVersion = 3;

constexpr int kStepsPerSecond = 120;
constexpr float kStepSeconds = 1.0f / static_cast<float>(kStepsPerSecond);
constexpr float kGravityUps2 = 650.0f;  // downwards

// The ball: a sphere of this radius (against cars), resting with its centre this high
// on flat floor (against the arena it reaches kBallArenaSkinUu further).
constexpr float kBallRadiusUu = 91.25f;
constexpr float kBallRestHeightUu = 93.15f;
constexpr float kBallArenaSkinUu = kBallRestHeightUu - kBallRadiusUu;
constexpr float kBallMass = 30.0f;
constexpr float kBallRestitution = 0.6f;  // against the arena, whatever the arena's own
constexpr float kBallFriction = 0.35f;
constexpr float kBallDragPerSecond = 0.03f;  // velocity x (1 - this) each second
constexpr float kMaxBallSpeedUps = 6000.0f;
constexpr float kMaxBallSpinRadps = 6.0f;
// The ball comes to rest once it has been slower than kBallRestSpeedUps and turning
// slower than kBallRestSpinRadps (10 RPM) for kBallRestSeconds: its velocity and spin
// become exactly zero, and it stays where it is, without gravity or drag, until a car
// touches it or it is placed or its velocity set. Placed with no velocity and no spin
// within kBallOnFloorToleranceUu of its resting height, it is at rest at once.
constexpr float kBallRestSpeedUps = 40.0f;
constexpr float kBallRestSpinRadps = 1.0471976f;
constexpr float kBallRestSeconds = 2.5f;
constexpr float kBallOnFloorToleranceUu = 0.05f;

// The car: its location is its origin (what the host reports); the collision box sits
// kCarBoxOffsetUu from it along the car's own axes; four wheels hold it up.
constexpr Vector kCarHalfExtentsUu{60.2535f, 43.3497f, 19.32955f};  // half length, width, height
constexpr Vector kCarBoxOffsetUu{13.8757f, 0.0f, 20.755f};
constexpr float kCarMass = 180.0f;
constexpr float kCarRestHeightUu = 17.01f;  // the origin over flat floor, at rest on its wheels

// A wheel: a suspension ray from its hard point (in the car's axes) along the car's
// down. The spring's force is kForceScale * (kSuspensionStiffness * compression -
// damping * compression speed), compression measured from kRestLength - kMaxTravel.
struct Wheel {
    Vector hardPointUu;
    float radiusUu;
    float restLengthUu;
    float forceScale;
};
constexpr int kWheelCount = 4;
constexpr Wheel kWheels[kWheelCount] = {
    {{51.25f, 25.90f, 20.755f}, 12.5f, 38.755f, 35.75f},  // front right
    {{51.25f, -25.90f, 20.755f}, 12.5f, 38.755f, 35.75f},
    {{-33.75f, 29.50f, 20.755f}, 15.0f, 37.055f, 54.265f},  // back right
    {{-33.75f, -29.50f, 20.755f}, 15.0f, 37.055f, 54.265f},
};
constexpr float kSuspensionStiffness = 500.0f;
constexpr float kSuspensionDampingCompressing = 25.0f;
constexpr float kSuspensionDampingRelaxing = 40.0f;
constexpr float kSuspensionMaxTravelUu = 12.0f;
// A car is on its wheels with at least this many touching a surface.
constexpr int kWheelsOnGround = 3;
// Wheels kWheels[0] and [1] steer; the others keep straight.
constexpr int kSteeredWheels = 2;

// The arena's own restitution and friction (a car's box against it).
constexpr float kArenaRestitution = 0.3f;
constexpr float kArenaFriction = 0.6f;
// Where a car's box meets the ball.
constexpr float kCarBallRestitution = 0.0f;
constexpr float kCarBallFriction = 2.0f;

// One body's state as the host reads and sets it.
struct BodyState {
    Vector location;         // UU: the ball's centre, the car's origin
    Vector velocity;         // UU/s
    Rotator rotation;        // the ball's too: it spins
    Vector angularVelocity;  // rad/s, world axes
};

// The centre of a car's collision box for a car state: kCarBoxOffsetUu from its origin
// along the car's axes. A car is in the arena when this is (its origin may dip below
// the floor when it lands hard: the box's bottom is only 1.43 UU above it).
Vector CarBoxCenter(const BodyState& car);

// A wheel as a picture shows it: its centre in world space, its spring as long as the
// suspension's ray finds it now, and its turn about the car's up axis (radians, + towards
// the car's right, as a positive steer turns the car).
struct WheelPose {
    Vector centerUu;
    float steerRadians = 0.0f;
    float radiusUu = 0.0f;
};
// The wheels (in kWheels' order) of a car in `car`'s state, holding `steer` (-1..1), in
// the air after its own jump or not: each hangs along the car's down from its hard point
// as far as the arena lets it, at most its rest length (the spring's rest after a jump),
// at least the spring's full travel above that rest; the front wheels are turned by
// steer times MaxSteerAngle of the speed along the car's forward.
void WheelPosesOf(const BodyState& car, float steer, bool jumped, WheelPose out[kWheelCount]);

// Why a state cannot be placed. Callers check before placing; the world refuses the
// same states itself, so that Bullet never sees a non-finite number.
enum class Placement { Ok, NotFinite, OutsideArena, InsideWall };
Placement CheckBallPlacement(const BodyState& state);
Placement CheckCarPlacement(const BodyState& state);
const char* PlacementName(Placement placement);

// Cars are numbered in the order they are added, from 0, never reused in a world.
using CarId = int;
constexpr CarId kNoCar = -1;

// The goals: blue defends -Y, orange +Y. A goal is scored once the whole ball has
// crossed the goal line inside the goal: its centre more than its radius beyond the back
// wall's line, within the goal's mouth (world/arena.h).
enum class Goal { Blue, Orange };
const char* GoalName(Goal goal);  // "blue", "orange"
// The goal the ball's centre is scored in, if any.
bool BallInGoal(Vector ballCenter, Goal* goal);
// A goal scored: which goal, the world's steps taken before the step it was scored in
// (as a touch's), and the ball's speed as that step left it.
struct GoalScored {
    Goal goal = Goal::Blue;
    std::int64_t step = 0;
    float ballSpeedUps = 0.0f;
};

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
    // Whether the ball is at rest (see kBallRestSeconds).
    bool BallAtRest() const;
    // Sets the ball's velocity (UU/s, at most kMaxBallSpeedUps, longer is shortened),
    // waking a ball at rest; false when there is no ball or the velocity is not finite.
    // The ball keeps it: the engine resolves no contact with a car that touches the
    // ball at the time, for as long as that contact lasts (a touch's handler sets the
    // shot the ball leaves with). A placed ball meets the cars as any ball does.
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
    // What a picture shows of a car, read from the state the world keeps: its wheels as
    // they stand now (WheelPosesOf with its input and its jump; false and nothing written
    // for no such car), and whether it boosts in the coming step (boost held, or a boost
    // under way its shortest time), so that a paused car shows the boost it holds.
    bool CarWheels(CarId car, WheelPose out[kWheelCount]) const;
    bool CarBoosting(CarId car) const;

    // One step of kStepSeconds: the step's gravity, the wheels' forces and the controls
    // go into the bodies' velocities, Bullet finds contacts, `callback` hears of each
    // touch that begins (the velocities it reads are the ones car and ball meet with in
    // this step), Bullet resolves the rest, the ball gets the touches' extra velocity.
    void Step(TouchCallback callback = nullptr, void* context = nullptr);
    template <class Handler>
    void StepWith(Handler& handler)
    {
        Step([](World& w, CarId car, void* h) { (*static_cast<Handler*>(h))(w, car); }, &handler);
    }
    std::int64_t StepCount() const;
    // The goals the last step scored: one each time the ball comes into a goal (a ball
    // placed inside one scores nothing until it has left it and come back).
    const std::vector<GoalScored>& StepGoals() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace world
