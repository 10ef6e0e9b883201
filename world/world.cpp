// The world on Bullet: bodies, the step with its touch phase, copies. The rules that
// need no engine live in controller.cpp, rotation.cpp and arena.cpp. Everything here
// works on the one private Impl and Bullet's types, which is why it is one file: the
// Bullet-facing part of the world stays out of every header.
#include "world/world.h"

#include <btBulletDynamicsCommon.h>

#include "world/arena.h"
#include "world/rotation.h"
#include "world/vector_math.h"

namespace world {

namespace {

// Contacts are kept and made only this close: at Bullet's default (about 2% of the
// smaller body's size) a contact made just before impact took part of the bounce.
constexpr float kContactBreakingUu = 0.5f;
// Slower approaches than this do not bounce.
constexpr float kRestitutionThresholdUps = 20.0f;
// A rolling ball keeps (1 - this) of its speed each second; Bullet's rolling friction
// does nothing at this scale.
constexpr float kBallLinearDamping = 0.15f;
constexpr float kBallFriction = 0.5f;
constexpr float kArenaFriction = 1.0f;
constexpr float kCarFriction = 0.5f;
// Restitution multiplies: the arena's 1 leaves the ball's own to its bounces, a car's 0
// makes it land without bouncing; a car and the ball bounce apart with kCarBallRestitution.
constexpr float kArenaRestitution = 1.0f;
constexpr float kCarRestitution = 0.0f;
constexpr float kCarBallRestitution = 0.6f;
constexpr float kMaxBallSpinRadps = kMaxBallSpeedUps / kBallRadiusUu;  // rolling at top speed
// Collision pools sized for a handful of bodies: a world is made often, and Bullet's
// default pools (4096 entries each) make that many times slower.
constexpr int kManifoldPoolSize = 64;
constexpr int kAlgorithmPoolSize = 64;
// A body placed this deep into a wall still counts as touching it.
constexpr float kPlacementSlopUu = 1.0f;

constexpr int kBallTag = -2;
constexpr int kArenaTag = -3;

btVector3 ToBullet(Vector v) { return {v.X, v.Y, v.Z}; }
Vector FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btMatrix3x3 BasisOf(Rotator rotation)
{
    const Axes a = AxesOf(rotation);
    return btMatrix3x3(a.forward.X, a.right.X, a.up.X, a.forward.Y, a.right.Y, a.up.Y, a.forward.Z, a.right.Z, a.up.Z);
}

Axes AxesOfBasis(const btMatrix3x3& basis)
{
    return {FromBullet(basis.getColumn(0)), FromBullet(basis.getColumn(1)), FromBullet(basis.getColumn(2))};
}

bool Finite(const BodyState& s) { return IsFinite(s.location) && IsFinite(s.velocity) && IsFinite(s.angularVelocity); }

btDefaultCollisionConstructionInfo SmallPools()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    return info;
}

// Every contact manifold gets the world's breaking distance.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override
    {
        btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(a, b);
        manifold->setContactBreakingThreshold(kContactBreakingUu);
        return manifold;
    }
};

// Calls the touch phase after collision detection, before contacts are resolved.
class TouchPhaseWorld : public btDiscreteDynamicsWorld {
public:
    TouchPhaseWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                    World::Impl& owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner)
    {
    }
    void solveConstraints(btContactSolverInfo& info) override;

private:
    World::Impl& owner_;
};

} // namespace

struct CarSlot {
    CarId id = kNoCar;
    std::unique_ptr<btRigidBody> body;
    CarInput input;
    CarControl control;
    bool onWheels = false;
    bool touching = false;  // touched the ball in the last step
    bool leftOut = false;   // its contact with the ball is not resolved (the ball's velocity was set)
    btPersistentManifold* ballManifold = nullptr;  // during the touch phase
};

struct World::Impl {
    explicit Impl(World& owner);
    ~Impl();

    std::unique_ptr<btRigidBody> MakeBody(btCollisionShape* shape, float mass, float friction, float restitution,
                                          int tag);
    void Place(btRigidBody& body, const BodyState& state);
    BodyState StateOf(const btRigidBody& body) const;
    CarSlot* Find(CarId car);
    const CarSlot* Find(CarId car) const;
    CarId AddCarBody(CarId id, const BodyState& state);
    void Drive(CarSlot& car);
    // The arena's surface normal where the ray from `from` to `to` first meets it.
    bool RayHitsArena(const btVector3& from, const btVector3& to, Vector* normal) const;
    void TouchPhase();

    World& self;
    btDefaultCollisionConfiguration configuration{SmallPools()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TouchPhaseWorld dynamics{&dispatcher, &broadphase, &solver, &configuration, *this};
    std::vector<std::unique_ptr<btBoxShape>> arenaShapes;
    std::vector<std::unique_ptr<btRigidBody>> arenaBodies;
    btSphereShape ballShape{kBallRadiusUu};
    btBoxShape carShape{ToBullet(kCarHalfExtentsUu)};
    std::unique_ptr<btRigidBody> ball;
    std::vector<CarSlot> cars;  // in id order
    CarId nextCar = 0;
    bool ballVelocitySet = false;
    bool inTouchPhase = false;
    TouchCallback callback = nullptr;
    void* context = nullptr;
    std::int64_t steps = 0;
};

namespace {

void TouchPhaseWorld::solveConstraints(btContactSolverInfo& info)
{
    owner_.TouchPhase();
    btDiscreteDynamicsWorld::solveConstraints(info);
}

} // namespace

World::Impl::Impl(World& owner) : self(owner)
{
    dynamics.setGravity(btVector3(0.0f, 0.0f, -kGravityUps2));
    dynamics.getSolverInfo().m_restitutionVelocityThreshold = kRestitutionThresholdUps;
    const ArenaBox* boxes = ArenaBoxes();
    for (int i = 0; i < kArenaBoxCount; ++i) {
        arenaShapes.push_back(std::make_unique<btBoxShape>(ToBullet(boxes[i].halfExtentsUu)));
        auto body = MakeBody(arenaShapes.back().get(), 0.0f, kArenaFriction, kArenaRestitution, kArenaTag);
        body->getWorldTransform().setOrigin(ToBullet(boxes[i].centerUu));
        dynamics.addRigidBody(body.get());
        arenaBodies.push_back(std::move(body));
    }
}

World::Impl::~Impl()
{
    // Bullet's world still reaches its bodies when it goes: take them out first.
    for (CarSlot& car : cars) dynamics.removeRigidBody(car.body.get());
    if (ball) dynamics.removeRigidBody(ball.get());
    for (auto& body : arenaBodies) dynamics.removeRigidBody(body.get());
}

std::unique_ptr<btRigidBody> World::Impl::MakeBody(btCollisionShape* shape, float mass, float friction,
                                                   float restitution, int tag)
{
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = friction;
    info.m_restitution = restitution;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(tag);
    // Sleeping would freeze a resting ball that a handler means to move.
    if (mass > 0.0f) body->setActivationState(DISABLE_DEACTIVATION);
    return body;
}

void World::Impl::Place(btRigidBody& body, const BodyState& state)
{
    btTransform transform(BasisOf(state.rotation), ToBullet(state.location));
    body.setWorldTransform(transform);
    body.setInterpolationWorldTransform(transform);
    body.setLinearVelocity(ToBullet(state.velocity));
    body.setAngularVelocity(ToBullet(state.angularVelocity));
    body.setInterpolationLinearVelocity(ToBullet(state.velocity));
    body.setInterpolationAngularVelocity(ToBullet(state.angularVelocity));
    if (body.getBroadphaseHandle()) dynamics.updateSingleAabb(&body);
}

BodyState World::Impl::StateOf(const btRigidBody& body) const
{
    BodyState state;
    state.location = FromBullet(body.getWorldTransform().getOrigin());
    state.velocity = FromBullet(body.getLinearVelocity());
    state.rotation = RotatorOf(AxesOfBasis(body.getWorldTransform().getBasis()));
    state.angularVelocity = FromBullet(body.getAngularVelocity());
    return state;
}

CarSlot* World::Impl::Find(CarId car)
{
    for (CarSlot& slot : cars)
        if (slot.id == car) return &slot;
    return nullptr;
}

const CarSlot* World::Impl::Find(CarId car) const { return const_cast<Impl*>(this)->Find(car); }

CarId World::Impl::AddCarBody(CarId id, const BodyState& state)
{
    CarSlot slot;
    slot.id = id;
    slot.body = MakeBody(&carShape, kCarMass, kCarFriction, kCarRestitution, id);
    Place(*slot.body, state);
    dynamics.addRigidBody(slot.body.get());
    cars.push_back(std::move(slot));
    return id;
}

bool World::Impl::RayHitsArena(const btVector3& from, const btVector3& to, Vector* normal) const
{
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    hit.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
    dynamics.rayTest(from, to, hit);
    if (hit.hasHit()) *normal = FromBullet(hit.m_hitNormalWorld);
    return hit.hasHit();
}

// The controller's rules applied to one car's body (controller.h).
void World::Impl::Drive(CarSlot& car)
{
    btRigidBody& body = *car.body;
    const Axes axes = AxesOfBasis(body.getWorldTransform().getBasis());
    const btVector3 center = body.getWorldTransform().getOrigin();
    const float reach = kCarHalfExtentsUu.Z + kWheelReachUu;
    Vector ground = axes.up;
    car.onWheels = RayHitsArena(center, center - ToBullet(axes.up) * reach, &ground);
    // Lying on its roof, side, nose or tail: something within reach that way.
    Vector unused;
    const btVector3 along = ToBullet(axes.forward) * (kCarHalfExtentsUu.X + kWheelReachUu);
    const btVector3 across = ToBullet(axes.right) * (kCarHalfExtentsUu.Y + kWheelReachUu);
    const bool lying = !car.onWheels && (RayHitsArena(center, center + ToBullet(axes.up) * reach, &unused) ||
                                         RayHitsArena(center, center + along, &unused) ||
                                         RayHitsArena(center, center - along, &unused) ||
                                         RayHitsArena(center, center + across, &unused) ||
                                         RayHitsArena(center, center - across, &unused));
    const CarInput& input = car.input;
    const Press press = PressNow(input, car.control, car.onWheels, lying);

    Vector velocity = FromBullet(body.getLinearVelocity());
    Vector spin = FromBullet(body.getAngularVelocity());
    if (car.onWheels) {
        const float forward = DriveSpeedAfter(Dot(velocity, axes.forward), input.throttle, kStepSeconds);
        const float side = Approach(Dot(velocity, axes.right), 0.0f, kSideGripUps2 * kStepSeconds);
        velocity = Add(Add(Scale(axes.forward, forward), Scale(axes.right, side)), Scale(axes.up, Dot(velocity, axes.up)));
        // Steering sets the turn about the ground's normal; tipping (the ground's
        // contacts setting the car flat) is left to the engine.
        spin = Add(Sub(spin, Scale(ground, Dot(spin, ground))), Scale(ground, SteerYawRate(forward, input.steer)));
    } else {
        const Vector local{Dot(spin, axes.forward), Dot(spin, axes.right), Dot(spin, axes.up)};
        const Vector after = AirSpinAfter(local, input, kStepSeconds);
        spin = Add(Add(Scale(axes.forward, after.X), Scale(axes.right, after.Y)), Scale(axes.up, after.Z));
        if (car.control.righting) spin = RightingSpin(axes.up);
    }
    if (press == Press::Jump) {
        velocity = Add(velocity, Scale(axes.up, kJumpUps));
    } else if (press == Press::RightingJump) {
        velocity.Z += kRightingJumpUps;
        spin = RightingSpin(axes.up);
    } else if (press == Press::Dive) {
        const Vector flat{axes.forward.X, axes.forward.Y, 0.0f};
        const float flatLength = Length(flat);
        if (flatLength > 0.0f) velocity = Add(velocity, Scale(flat, kDiveLungeUps / flatLength));
        velocity.Z = std::fmin(velocity.Z, 0.0f) - kDiveDownUps;
        spin = Scale(axes.right, kDiveSpinRadps);
    }
    car.control = ControlAfter(car.control, input, press, car.onWheels, kStepSeconds);
    body.setLinearVelocity(ToBullet(ClampLength(velocity, kMaxDriveSpeedUps)));
    body.setAngularVelocity(ToBullet(ClampLength(spin, kMaxCarSpinRadps)));
}

// After collision detection, before the solve: which cars touch the ball, the handler
// for each touch that begins, and contacts left out after the ball's velocity was set.
void World::Impl::TouchPhase()
{
    for (CarSlot& car : cars) car.ballManifold = nullptr;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int tag0 = manifold->getBody0()->getUserIndex();
        const int tag1 = manifold->getBody1()->getUserIndex();
        const bool ballPair = (tag0 == kBallTag && tag1 >= 0) || (tag1 == kBallTag && tag0 >= 0);
        if (!ballPair || manifold->getNumContacts() == 0) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
            manifold->getContactPoint(p).m_combinedRestitution = kCarBallRestitution;
        if (CarSlot* car = Find(tag0 >= 0 ? tag0 : tag1)) car->ballManifold = manifold;
    }
    inTouchPhase = true;
    for (CarSlot& car : cars) {
        const bool touching = car.ballManifold != nullptr;
        if (touching && !car.touching && callback) callback(self, car.id, context);
        car.touching = touching;
    }
    inTouchPhase = false;
    for (CarSlot& car : cars) {
        if (ballVelocitySet && car.touching) car.leftOut = true;
        if (!car.touching) car.leftOut = false;
        if (car.leftOut) car.ballManifold->clearManifold();
    }
    ballVelocitySet = false;
}

World::World() : impl_(std::make_unique<Impl>(*this)) {}
World::~World() = default;

std::unique_ptr<World> World::Copy() const
{
    auto copy = std::make_unique<World>();
    Impl& to = *copy->impl_;
    auto copyBody = [](const btRigidBody& from, btRigidBody& into) {
        into.setWorldTransform(from.getWorldTransform());
        into.setInterpolationWorldTransform(from.getWorldTransform());
        into.setLinearVelocity(from.getLinearVelocity());
        into.setAngularVelocity(from.getAngularVelocity());
        into.setInterpolationLinearVelocity(from.getLinearVelocity());
        into.setInterpolationAngularVelocity(from.getAngularVelocity());
    };
    if (impl_->ball) {
        to.ball = to.MakeBody(&to.ballShape, kBallMass, kBallFriction, kBallRestitution, kBallTag);
        to.ball->setDamping(kBallLinearDamping, 0.0f);
        copyBody(*impl_->ball, *to.ball);
        to.dynamics.addRigidBody(to.ball.get());
    }
    for (const CarSlot& car : impl_->cars) {
        to.AddCarBody(car.id, BodyState{});
        CarSlot& slot = to.cars.back();
        copyBody(*car.body, *slot.body);
        to.dynamics.updateSingleAabb(slot.body.get());
        slot.input = car.input;
        slot.control = car.control;
        slot.onWheels = car.onWheels;
        slot.touching = car.touching;
        slot.leftOut = car.leftOut;
    }
    to.nextCar = impl_->nextCar;
    to.ballVelocitySet = impl_->ballVelocitySet;
    to.steps = impl_->steps;
    return copy;
}

bool World::HasBall() const { return impl_->ball != nullptr; }

Placement World::PlaceBall(const BodyState& state)
{
    const Placement placement = CheckBallPlacement(state);
    if (placement != Placement::Ok || impl_->inTouchPhase) return placement;
    if (!impl_->ball) {
        impl_->ball = impl_->MakeBody(&impl_->ballShape, kBallMass, kBallFriction, kBallRestitution, kBallTag);
        impl_->ball->setDamping(kBallLinearDamping, 0.0f);
        impl_->Place(*impl_->ball, state);
        impl_->dynamics.addRigidBody(impl_->ball.get());
    } else {
        impl_->Place(*impl_->ball, state);
    }
    impl_->ball->setLinearVelocity(ToBullet(ClampLength(state.velocity, kMaxBallSpeedUps)));
    impl_->ballVelocitySet = true;
    return Placement::Ok;
}

void World::RemoveBall()
{
    if (!impl_->ball || impl_->inTouchPhase) return;
    impl_->dynamics.removeRigidBody(impl_->ball.get());
    impl_->ball.reset();
    for (CarSlot& car : impl_->cars) car.touching = car.leftOut = false;
}

BodyState World::Ball() const { return impl_->ball ? impl_->StateOf(*impl_->ball) : BodyState{}; }

bool World::SetBallVelocity(Vector velocity)
{
    if (!impl_->ball || !IsFinite(velocity)) return false;
    impl_->ball->setLinearVelocity(ToBullet(ClampLength(velocity, kMaxBallSpeedUps)));
    impl_->ballVelocitySet = true;
    return true;
}

CarId World::AddCar(const BodyState& state)
{
    if (impl_->inTouchPhase || CheckCarPlacement(state) != Placement::Ok) return kNoCar;
    return impl_->AddCarBody(impl_->nextCar++, state);
}

bool World::RemoveCar(CarId car)
{
    if (impl_->inTouchPhase) return false;
    auto& cars = impl_->cars;
    for (auto it = cars.begin(); it != cars.end(); ++it) {
        if (it->id != car) continue;
        impl_->dynamics.removeRigidBody(it->body.get());
        cars.erase(it);
        return true;
    }
    return false;
}

Placement World::PlaceCar(CarId car, const BodyState& state)
{
    const Placement placement = CheckCarPlacement(state);
    CarSlot* slot = impl_->Find(car);
    if (placement == Placement::Ok && slot) impl_->Place(*slot->body, state);
    return placement;
}

bool World::SetCarVelocity(CarId car, Vector velocity)
{
    CarSlot* slot = impl_->Find(car);
    if (!slot || !IsFinite(velocity)) return false;
    slot->body->setLinearVelocity(ToBullet(ClampLength(velocity, kMaxDriveSpeedUps)));
    return true;
}


std::vector<CarId> World::Cars() const
{
    std::vector<CarId> ids;
    for (const CarSlot& car : impl_->cars) ids.push_back(car.id);
    return ids;
}

BodyState World::Car(CarId car) const
{
    const CarSlot* slot = impl_->Find(car);
    return slot ? impl_->StateOf(*slot->body) : BodyState{};
}

bool World::SetCarInput(CarId car, const CarInput& input)
{
    CarSlot* slot = impl_->Find(car);
    if (!slot) return false;
    slot->input = SanitizedInput(input);
    return true;
}

CarInput World::CarInputOf(CarId car) const
{
    const CarSlot* slot = impl_->Find(car);
    return slot ? slot->input : CarInput{};
}

bool World::CarOnWheels(CarId car) const
{
    const CarSlot* slot = impl_->Find(car);
    return slot && slot->onWheels;
}

void World::Step(TouchCallback callback, void* context)
{
    for (CarSlot& car : impl_->cars) impl_->Drive(car);
    impl_->callback = callback;
    impl_->context = context;
    // A variable step of exactly kStepSeconds: one Bullet step, no interpolation.
    impl_->dynamics.stepSimulation(kStepSeconds, 0);
    impl_->callback = nullptr;
    impl_->context = nullptr;
    if (impl_->ball) {
        btRigidBody& ball = *impl_->ball;
        ball.setLinearVelocity(ToBullet(ClampLength(FromBullet(ball.getLinearVelocity()), kMaxBallSpeedUps)));
        ball.setAngularVelocity(ToBullet(ClampLength(FromBullet(ball.getAngularVelocity()), kMaxBallSpinRadps)));
    }
    for (CarSlot& car : impl_->cars) {
        btRigidBody& body = *car.body;
        body.setLinearVelocity(ToBullet(ClampLength(FromBullet(body.getLinearVelocity()), kMaxDriveSpeedUps)));
        body.setAngularVelocity(ToBullet(ClampLength(FromBullet(body.getAngularVelocity()), kMaxCarSpinRadps)));
    }
    ++impl_->steps;
}

std::int64_t World::StepCount() const { return impl_->steps; }

Placement CheckBallPlacement(const BodyState& state)
{
    if (!Finite(state)) return Placement::NotFinite;
    if (!InsideArena(state.location)) return Placement::OutsideArena;
    for (int i = 0; i < kArenaBoxCount; ++i)
        if (SphereBoxPenetration(state.location, kBallRadiusUu, ArenaBoxes()[i]) > kPlacementSlopUu)
            return Placement::InsideWall;
    return Placement::Ok;
}

Placement CheckCarPlacement(const BodyState& state)
{
    if (!Finite(state)) return Placement::NotFinite;
    if (!InsideArena(state.location)) return Placement::OutsideArena;
    const Axes a = AxesOf(state.rotation);
    const Vector axes[3] = {a.forward, a.right, a.up};
    for (int i = 0; i < kArenaBoxCount; ++i)
        if (OrientedBoxOverlaps(state.location, kCarHalfExtentsUu, axes, ArenaBoxes()[i], kPlacementSlopUu))
            return Placement::InsideWall;
    return Placement::Ok;
}

const char* PlacementName(Placement placement)
{
    switch (placement) {
    case Placement::Ok: return "ok";
    case Placement::NotFinite: return "not finite";
    case Placement::OutsideArena: return "outside the arena";
    case Placement::InsideWall: return "inside a wall";
    }
    return "?";
}

} // namespace world
