// The host's bodies in its physical world: placing them (in the world when it can hold
// them, as plain numbers otherwise), taking them off, reading them, and stepping the
// world with the ball-hit event raised at each touch. The rest of the host is in
// standin_host.cpp.
#include <cmath>
#include <cstring>

#include "standin/standin_host.h"
#include "world/rotation.h"
#include "world/vector_math.h"

namespace standin {

namespace {

// Below this horizontal speed a car placed without a rotation has no travel to face.
constexpr float kFacingMinSpeedUps = 1.0f;

} // namespace

Rotator FacingTravel(Vector velocity)
{
    // Not a number or infinite, there is no direction to face (and no rotation to hold).
    const bool moving = std::isfinite(velocity.X) && std::isfinite(velocity.Y) &&
                        std::hypot(velocity.X, velocity.Y) > kFacingMinSpeedUps;
    return Rotator{0, moving ? world::RotationUnitsOf(std::atan2(velocity.Y, velocity.X)) : 0, 0};
}

world::BodyState Host::StateOf(const Object& object) const
{
    if (!object.inWorld) return object.held;
    return object.kind == ObjectKind::Ball ? world_->Ball() : world_->Car(object.car);
}

// The world refuses what it cannot hold; the host keeps such a body's numbers itself
// (see the header), and the ball's speed must be kept as given, not shortened.
void Host::PlaceBody(Object& object, const world::BodyState& state)
{
    renewBeforeStep_ = true;
    if (object.kind == ObjectKind::Ball) {
        const bool fits = world::CheckBallPlacement(state) == world::Placement::Ok &&
                          world::Length(state.velocity) <= world::kMaxBallSpeedUps;
        if (fits && world_->PlaceBall(state) == world::Placement::Ok) {
            object.inWorld = true;
            return;
        }
        if (object.inWorld) world_->RemoveBall();
    } else {
        if (world::CheckCarPlacement(state) == world::Placement::Ok) {
            if (object.car == world::kNoCar) object.car = world_->AddCar(state);
            else world_->PlaceCar(object.car, state);
            object.inWorld = object.car != world::kNoCar;
            if (object.inWorld) return;
        }
        if (object.car != world::kNoCar) world_->RemoveCar(object.car);
        object.car = world::kNoCar;
    }
    object.inWorld = false;
    object.held = state;
}

void Host::Drop(ObjectAddress address)
{
    Object* object = Find(address);
    if (object == nullptr) return;
    if (object->handles == 0) {
        objects_.erase(address);
        return;
    }
    // A handle still reaches it: it stays, as it was last, until that handle goes.
    object->held = StateOf(*object);
    object->inWorld = false;
    object->removed = true;
}

ObjectAddress Host::AddressOfCar(world::CarId car) const
{
    for (const auto& [address, object] : objects_)
        if (object.kind == ObjectKind::Car && object.inWorld && object.car == car) return address;
    return 0;
}

ObjectAddress Host::AddCar(Vector location, Vector velocity)
{
    return AddCar(location, velocity, FacingTravel(velocity));
}

ObjectAddress Host::AddCar(Vector location, Vector velocity, Rotator rotation)
{
    world::BodyState state;
    state.location = location;
    state.velocity = velocity;
    state.rotation = rotation;
    return AddCar(state);
}

ObjectAddress Host::AddCar(const world::BodyState& state)
{
    const ObjectAddress car = AddObject(ObjectKind::Car);
    Place(car, state);
    return car;
}

std::vector<ObjectAddress> Host::Cars() const
{
    std::vector<ObjectAddress> cars;
    for (const auto& [address, object] : objects_)
        if (object.kind == ObjectKind::Car && !object.removed) cars.push_back(address);
    return cars;
}

ObjectAddress Host::SetBall(Vector location, Vector velocity)
{
    world::BodyState state;
    state.location = location;
    state.velocity = velocity;
    return SetBall(state);
}

ObjectAddress Host::SetBall(const world::BodyState& state)
{
    if (ball_ == 0) ball_ = AddObject(ObjectKind::Ball);
    Place(ball_, state);
    return ball_;
}

void Host::RemoveBall()
{
    if (ball_ == 0) return;
    Drop(ball_);
    world_->RemoveBall();  // the world's ball is the host's
    renewBeforeStep_ = true;
    ball_ = 0;
}

Vector Host::Location(ObjectAddress object) const
{
    const Object* found = Find(object);
    return found != nullptr ? StateOf(*found).location : Vector{};
}

Vector Host::Velocity(ObjectAddress object) const
{
    const Object* found = Find(object);
    return found != nullptr ? StateOf(*found).velocity : Vector{};
}

Rotator Host::Rotation(ObjectAddress object) const
{
    const Object* found = Find(object);
    return found != nullptr ? StateOf(*found).rotation : Rotator{};
}

Vector Host::AngularVelocity(ObjectAddress object) const
{
    const Object* found = Find(object);
    return found != nullptr ? StateOf(*found).angularVelocity : Vector{};
}

void Host::Place(ObjectAddress object, Vector location, Vector velocity)
{
    const Object* found = Find(object);
    if (found == nullptr) return;
    Place(object, location, velocity, found->kind == ObjectKind::Car ? FacingTravel(velocity) : Rotator{});
}

void Host::Place(ObjectAddress object, Vector location, Vector velocity, Rotator rotation)
{
    world::BodyState state;
    state.location = location;
    state.velocity = velocity;
    state.rotation = rotation;
    Place(object, state);
}

void Host::Place(ObjectAddress object, const world::BodyState& state)
{
    Object* found = Find(object);
    if (found == nullptr || (found->kind != ObjectKind::Ball && found->kind != ObjectKind::Car)) return;
    PlaceBody(*found, state);
}

// --- Physics ---

bool Host::SetCarInput(ObjectAddress car, const world::CarInput& input)
{
    const Object* found = Find(car);
    return found != nullptr && found->kind == ObjectKind::Car && found->inWorld &&
           world_->SetCarInput(found->car, input);
}

world::CarInput Host::CarInputOf(ObjectAddress car) const
{
    const Object* found = Find(car);
    return found != nullptr && found->inWorld && found->kind == ObjectKind::Car ? world_->CarInputOf(found->car)
                                                                              : world::CarInput{};
}

bool Host::CarOnWheels(ObjectAddress car) const
{
    const Object* found = Find(car);
    return found != nullptr && found->inWorld && found->kind == ObjectKind::Car && world_->CarOnWheels(found->car);
}

bool Host::CarWheels(ObjectAddress car, world::WheelPose out[world::kWheelCount]) const
{
    const Object* found = Find(car);
    if (found == nullptr || found->kind != ObjectKind::Car) return false;
    if (found->inWorld) return world_->CarWheels(found->car, out);
    if (!world::IsFinite(found->held.location)) return false;  // kept as placed, out of play
    world::BodyState still = found->held;
    still.velocity = Vector{};
    world::WheelPosesOf(still, 0.0f, false, out);
    return true;
}

bool Host::CarBoosting(ObjectAddress car) const
{
    const Object* found = Find(car);
    return found != nullptr && found->inWorld && found->kind == ObjectKind::Car && world_->CarBoosting(found->car);
}

bool Host::InWorld(ObjectAddress object) const
{
    const Object* found = Find(object);
    return found != nullptr && found->inWorld;
}

void Host::RenewWorld()
{
    world_ = world_->Copy();
    renewBeforeStep_ = false;
}

// A touch as the host tells it, a step's or a `hit`'s: the ball's velocity before, the
// hit event raised with the car, the ball's velocity as its handlers left it.
BallTouch Host::RaiseTouch(ObjectAddress car, std::int64_t step)
{
    BallTouch touch;
    touch.car = car;
    touch.step = step;
    touch.ballBefore = Velocity(ball_);
    RaiseBallHit(car);
    touch.ballAfter = Velocity(ball_);
    touch.changed = std::memcmp(&touch.ballBefore, &touch.ballAfter, sizeof(Vector)) != 0;
    return touch;
}

const StepEvents& Host::Step()
{
    if (renewBeforeStep_) RenewWorld();
    events_.touches.clear();
    events_.hit = false;
    auto touched = [this](world::World& w, world::CarId id) {
        events_.touches.push_back(RaiseTouch(AddressOfCar(id), w.StepCount()));
    };
    world_->StepWith(touched);
    const std::vector<world::GoalScored>& goals = world_->StepGoals();
    events_.goals.assign(goals.begin(), goals.end());
    return events_;
}

const StepEvents& Host::Hit(ObjectAddress car)
{
    events_.touches.clear();
    events_.goals.clear();
    events_.hit = true;
    // The event is raised all the same; without a ball its handlers touch nothing.
    const BallTouch touch = RaiseTouch(car, world_->StepCount());
    if (ball_ != 0) events_.touches.push_back(touch);
    return events_;
}

} // namespace standin
