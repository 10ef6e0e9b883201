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
// Two cars' boxes meeting.
constexpr float kCarCarRestitution = 0.3f;
constexpr float kCarCarFriction = 0.6f;
// Collision pools sized for a handful of bodies: a world is made often, and Bullet's
// default pools (4096 entries each) make that many times slower.
constexpr int kManifoldPoolSize = 64;
constexpr int kAlgorithmPoolSize = 64;
// Half the length of a corner wall's box for the cars: well past where the corner wall
// meets the side and back walls (1629 UU apart), inside their boxes beyond.
constexpr float kCornerWallHalfLengthUu = 4000.0f;
// A body placed this deep into a wall still counts as touching it.
constexpr float kPlacementSlopUu = 1.0f;
// Beyond the box's sides: how far a lying car feels for the arena; and how far from
// upright it must be (its up axis's height), so that an upright car in the air beside
// a wall jumps again rather than rights itself.
constexpr float kLyingReachUu = 14.0f;
constexpr float kLyingUpZ = 0.7071f;

// Bodies' tags (Bullet's user index): a car's is its id.
constexpr int kBallTag = -2;
constexpr int kArenaTag = -3;      // the arena as cars meet it
constexpr int kBallArenaTag = -4;  // the arena as the ball meets it, kBallArenaSkinUu nearer

// Collision groups: the ball meets the cars and its own arena, cars meet the cars' arena,
// the ball and each other.
constexpr int kCarArenaGroup = btBroadphaseProxy::StaticFilter;
constexpr int kBallArenaGroup = 64;
constexpr int kCarGroup = 128;
constexpr int kBallGroup = 256;

// Whole steps in a span of seconds (the rules' spans are whole steps or close).
constexpr int StepsOf(float seconds)
{
    return static_cast<int>(seconds * static_cast<float>(kStepsPerSecond) + 0.999f);
}
constexpr int kMaxJumpHoldSteps = StepsOf(kMaxJumpHoldSeconds);
constexpr int kMinJumpHoldSteps = StepsOf(kMinJumpHoldSeconds);
constexpr int kSecondJumpWindowSteps = StepsOf(kSecondJumpWindowSeconds);
constexpr int kFlipSteps = StepsOf(kFlipSeconds);
constexpr int kFlipDampStartSteps = StepsOf(kFlipDampStartSeconds);
constexpr int kFlipDampRisingEndSteps = StepsOf(kFlipDampRisingEndSeconds);
constexpr int kMinBoostSteps = StepsOf(kMinBoostSeconds);
constexpr int kBallRestSteps = StepsOf(kBallRestSeconds);
// Back on its wheels this long after its jump, a car may jump afresh.
constexpr int kJumpLeaveSteps = 12;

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
    std::int64_t lastExtraStep = -kTouchExtraEverySteps;  // when its touch last gave the ball extra velocity
    btPersistentManifold* ballManifold = nullptr;  // during the touch phase
};

struct World::Impl {
    explicit Impl(World& owner);
    ~Impl();

    std::unique_ptr<btRigidBody> MakeBody(btCollisionShape* shape, float mass, int tag);
    void AddArenaBody(btCollisionShape* shape, const btTransform& transform, int tag, int group, int mask);
    void AddBallBody();
    void Place(btRigidBody& body, const BodyState& state);
    void SetMotion(btRigidBody& body, const btTransform& transform, const btVector3& velocity, const btVector3& spin);
    BodyState StateOf(const btRigidBody& body) const;
    CarSlot* Find(CarId car);
    const CarSlot* Find(CarId car) const;
    CarId AddCarBody(CarId id, const BodyState& state);
    void Drive(CarSlot& car);
    void TouchPhase();
    void SettleBall();

    World& self;
    btDefaultCollisionConfiguration configuration{SmallPools()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TouchPhaseWorld dynamics{&dispatcher, &broadphase, &solver, &configuration, *this};
    std::vector<std::unique_ptr<btCollisionShape>> arenaShapes;
    std::vector<std::unique_ptr<btRigidBody>> arenaBodies;
    btSphereShape ballShape{kBallRadiusUu};
    btBoxShape carBox{ToBullet(kCarHalfExtentsUu)};
    btCompoundShape carShape{false, 1};
    btVector3 carInertia;
    std::unique_ptr<btRigidBody> ball;
    std::vector<CarSlot> cars;  // in id order
    CarId nextCar = 0;
    bool ballVelocitySet = false;
    bool ballResting = false;
    int ballSlowSteps = 0;  // steps in a row the ball has been slow enough to rest
    bool ballInGoal = false;  // the ball was in a goal when the last step ended
    std::vector<GoalScored> goals;  // the last step's
    bool inTouchPhase = false;
    Vector touchExtra;  // the extra velocity the step's touches give the ball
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
    // The world adds each step's gravity to the velocities itself, before collision
    // detection, so that a touch reads the velocities of the step it happens in.
    dynamics.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    goals.reserve(1);  // a step scores at most one goal: stepping never allocates
    dynamics.getSolverInfo().m_restitutionVelocityThreshold = kRestitutionThresholdUps;
    const ArenaBox* boxes = ArenaBoxes();
    const btTransform identity = btTransform::getIdentity();
    for (int i = 0; i < kArenaBoxCount; ++i) {
        btTransform at(btMatrix3x3::getIdentity(), ToBullet(boxes[i].centerUu));
        arenaShapes.push_back(std::make_unique<btBoxShape>(ToBullet(boxes[i].halfExtentsUu)));
        AddArenaBody(arenaShapes.back().get(), at, kArenaTag, kCarArenaGroup, kCarGroup);
        // The ball's: as large by the skin, its edges rounded by it.
        auto skinned = std::make_unique<btBoxShape>(ToBullet(boxes[i].halfExtentsUu) + btVector3(kBallArenaSkinUu, kBallArenaSkinUu, kBallArenaSkinUu));
        skinned->setMargin(kBallArenaSkinUu);
        arenaShapes.push_back(std::move(skinned));
        AddArenaBody(arenaShapes.back().get(), at, kBallArenaTag, kBallArenaGroup, kBallGroup);
    }
    for (int i = 0; i < kArenaCornerCount; ++i) {
        const ArenaPlane& plane = ArenaCorners()[i];
        // The cars' corner wall is a box, as every other wall is, its inner face on the
        // plane: a box meets a box at up to four points at once, but a plane at one new
        // point a step, about which a tumbling car turned and sank on into the wall.
        const btVector3 inward = ToBullet(plane.normal), along(-inward.y(), inward.x(), 0.0f);
        const btMatrix3x3 axes(inward.x(), along.x(), 0.0f, inward.y(), along.y(), 0.0f, 0.0f, 0.0f, 1.0f);
        const btVector3 centre = inward * (plane.offset - 0.5f * kWallThicknessUu) + btVector3(0.0f, 0.0f, 0.5f * kArenaHeightUu);
        arenaShapes.push_back(std::make_unique<btBoxShape>(
            btVector3(0.5f * kWallThicknessUu, kCornerWallHalfLengthUu, 0.5f * kArenaHeightUu + kWallThicknessUu)));
        AddArenaBody(arenaShapes.back().get(), btTransform(axes, centre), kArenaTag, kCarArenaGroup, kCarGroup);
        arenaShapes.push_back(std::make_unique<btStaticPlaneShape>(ToBullet(plane.normal), plane.offset + kBallArenaSkinUu));
        AddArenaBody(arenaShapes.back().get(), identity, kBallArenaTag, kBallArenaGroup, kBallGroup);
    }
    carShape.addChildShape(btTransform(btMatrix3x3::getIdentity(), ToBullet(kCarBoxOffsetUu)), &carBox);
    // Turning about the origin as a box of the car's size turns about its centre.
    carBox.calculateLocalInertia(kCarMass, carInertia);
}

World::Impl::~Impl()
{
    // Bullet's world still reaches its bodies when it goes: take them out first.
    for (CarSlot& car : cars) dynamics.removeRigidBody(car.body.get());
    if (ball) dynamics.removeRigidBody(ball.get());
    for (auto& body : arenaBodies) dynamics.removeRigidBody(body.get());
}

std::unique_ptr<btRigidBody> World::Impl::MakeBody(btCollisionShape* shape, float mass, int tag)
{
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (tag >= 0) inertia = carInertia;
    else if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    // Restitution and friction are set for each pair in the touch phase.
    info.m_friction = 1.0f;
    info.m_restitution = 0.0f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(tag);
    // The rules give the cars' turning in full; Bullet adds no gyroscopic torque.
    body->setFlags(0);
    // Bullet's own sleeping stays off: the world puts the ball to rest by the game's
    // rule itself (SettleBall), and a car near a sleeping body would wake it untouched.
    if (mass > 0.0f) body->setActivationState(DISABLE_DEACTIVATION);
    return body;
}

void World::Impl::AddArenaBody(btCollisionShape* shape, const btTransform& transform, int tag, int group, int mask)
{
    auto body = MakeBody(shape, 0.0f, tag);
    body->setWorldTransform(transform);
    dynamics.addRigidBody(body.get(), group, mask);
    arenaBodies.push_back(std::move(body));
}

void World::Impl::AddBallBody()
{
    ball = MakeBody(&ballShape, kBallMass, kBallTag);
    // Bullet's damping takes this share away per second, whatever the step.
    ball->setDamping(kBallDragPerSecond, 0.0f);
    dynamics.addRigidBody(ball.get(), kBallGroup, kCarGroup | kBallArenaGroup);
}

void World::Impl::Place(btRigidBody& body, const BodyState& state)
{
    SetMotion(body, btTransform(BasisOf(state.rotation), ToBullet(state.location)), ToBullet(state.velocity),
              ToBullet(state.angularVelocity));
}

// A body's pose and velocities, as the next step starts from them.
void World::Impl::SetMotion(btRigidBody& body, const btTransform& transform, const btVector3& velocity,
                            const btVector3& spin)
{
    body.setWorldTransform(transform);
    body.setInterpolationWorldTransform(transform);
    body.setLinearVelocity(velocity);
    body.setAngularVelocity(spin);
    body.setInterpolationLinearVelocity(velocity);
    body.setInterpolationAngularVelocity(spin);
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
    slot.body = MakeBody(&carShape, kCarMass, id);
    Place(*slot.body, state);
    dynamics.addRigidBody(slot.body.get(), kCarGroup, kCarArenaGroup | kBallGroup | kCarGroup);
    cars.push_back(std::move(slot));
    return id;
}

namespace {

// Lying on its roof, side, nose or tail: the arena within reach that way.
bool Lying(const btRigidBody& body, const Axes& axes)
{
    const btTransform& t = body.getWorldTransform();
    const Vector center = FromBullet(t * ToBullet(kCarBoxOffsetUu));
    const struct {
        Vector direction;
        float reach;
    } ways[] = {{axes.up, kCarHalfExtentsUu.Z}, {axes.forward, kCarHalfExtentsUu.X},
                {Scale(axes.forward, -1.0f), kCarHalfExtentsUu.X}, {axes.right, kCarHalfExtentsUu.Y},
                {Scale(axes.right, -1.0f), kCarHalfExtentsUu.Y}};
    float distance = 0.0f;
    Vector normal;
    for (const auto& way : ways)
        if (RayHitsArena(center, way.direction, way.reach + kLyingReachUu, &distance, &normal)) return true;
    return false;
}

// One wheel's ray where it meets the arena at the start of a step.
struct WheelContact {
    const Wheel* wheel;
    btVector3 normal;   // the surface's
    btVector3 arm;      // from the car's origin to where the ray meets it
    float compression;  // UU the spring is pressed past its rest; none pushes nothing
};

// What the phases of one car's step share: the body, its axes as the step starts, the
// wheels that meet the arena, and the velocities the phases change.
struct CarStep {
    btRigidBody& body;
    CarControl& c;
    const CarInput& input;
    Axes axes;
    btVector3 forward, right, up;
    WheelContact wheels[kWheelCount];
    int wheelsTouching = 0;
    btVector3 groundNormal;
    bool onWheels = false;
    bool jumpPressed = false;
    bool divePressed = false;
    bool boosting = false;
    btVector3 velocity, spin;

    CarStep(btRigidBody& b, CarControl& control, const CarInput& in)
        : body(b), c(control), input(in), axes(AxesOfBasis(b.getWorldTransform().getBasis())),
          forward(ToBullet(axes.forward)), right(ToBullet(axes.right)), up(ToBullet(axes.up))
    {
    }
};

// The wheels' rays along the car's down. A wheel that has not jumped hangs the spring's
// whole travel below its rest, so a car set down a little high drives from its first
// step; a jump lifts the wheels to the springs' rest at once.
void CastWheels(CarStep& s)
{
    const btTransform& transform = s.body.getWorldTransform();
    const btVector3 origin = transform.getOrigin(), down = -s.up;
    s.groundNormal = btVector3(0.0f, 0.0f, 0.0f);
    for (const Wheel& wheel : kWheels) {
        const float rest = wheel.restLengthUu - kSuspensionMaxTravelUu;
        const float reach = (s.c.jumped ? rest : wheel.restLengthUu) + wheel.radiusUu;
        const btVector3 from = transform * ToBullet(wheel.hardPointUu);
        float distance = 0.0f;
        Vector hitNormal;
        if (!RayHitsArena(FromBullet(from), FromBullet(down), reach, &distance, &hitNormal)) continue;
        WheelContact& contact = s.wheels[s.wheelsTouching++];
        contact.wheel = &wheel;
        contact.normal = ToBullet(hitNormal);
        contact.arm = from + down * distance - origin;
        contact.compression = std::fmin(rest - (distance - wheel.radiusUu), kSuspensionMaxTravelUu);
        s.groundNormal += contact.normal;
    }
    s.onWheels = s.wheelsTouching >= kWheelsOnGround;
    s.groundNormal = s.wheelsTouching > 0 ? s.groundNormal.normalized() : s.up;
}

// The springs push the car where each pressed wheel meets the arena, all from the
// velocities the car starts the step with. A jump leaves them at once: they do not push
// in the step it is pressed.
void PushSprings(CarStep& s)
{
    if (s.jumpPressed && s.onWheels) return;
    btVector3 pushes[kWheelCount];
    for (int i = 0; i < s.wheelsTouching; ++i) {
        pushes[i] = btVector3(0.0f, 0.0f, 0.0f);
        const WheelContact& w = s.wheels[i];
        if (w.compression <= 0.0f) continue;  // hanging: touching, not pressed
        const float closing = w.normal.dot(s.body.getVelocityInLocalPoint(w.arm));  // < 0 compressing
        const float damping = closing < 0.0f ? kSuspensionDampingCompressing : kSuspensionDampingRelaxing;
        const float force = w.wheel->forceScale * (kSuspensionStiffness * w.compression - damping * closing);
        pushes[i] = w.normal * (std::fmax(force, 0.0f) * kStepSeconds);
    }
    for (int i = 0; i < s.wheelsTouching; ++i) s.body.applyImpulse(pushes[i], s.wheels[i].arm);
}

// A boost lasts while it is held, and its shortest time once started.
bool BoostsInTheComingStep(const CarControl& c, const CarInput& input)
{
    return input.boost || (c.boosting && c.boostSteps < kMinBoostSteps);
}

// Landing (back on the wheels a while after a jump, the jump is spent), the jump's hold
// running out, the boost starting and lasting its shortest.
void UpdateJumpAndBoost(CarStep& s)
{
    CarControl& c = s.c;
    if (s.onWheels && (!c.jumped || c.jumpSteps >= kJumpLeaveSteps)) {
        c.jumped = c.holding = c.secondJumpUsed = c.flipping = false;
        c.righting = false;
    }
    if (c.holding && ((!s.input.jump && c.jumpSteps >= kMinJumpHoldSteps) || c.jumpSteps >= kMaxJumpHoldSteps)) {
        c.holding = false;
        c.sinceHoldEndSteps = 0;
    }
    s.boosting = BoostsInTheComingStep(c, s.input);
    if (s.boosting && !c.boosting) c.boostSteps = 0;
    c.boosting = s.boosting;
}

// On the wheels: the sticky force, driving along the ground (its forward and right laid
// on it), the sideways grip, and the turn, which sets the spin about the ground's normal
// and costs speed; tipping is the springs'. In the air: the sticky force just after a
// jump, the air throttle and boost, air control (a flip's torque is the flip's), righting.
void DriveOrControlInAir(CarStep& s)
{
    CarControl& c = s.c;
    const float dt = kStepSeconds;
    const float throttle = s.boosting ? 1.0f : s.input.throttle;
    const float boost = s.boosting ? kBoostUps2 * dt : 0.0f;
    if (s.onWheels || (c.jumped && c.jumpSteps < kJumpStickySteps))
        s.velocity -= s.groundNormal * (kStickyShareOfGravity * kGravityUps2 * dt);
    if (s.onWheels) {
        btVector3 along = s.forward - s.groundNormal * s.forward.dot(s.groundNormal);
        along = along.length2() > 0.0f ? along.normalized() : s.forward;
        const btVector3 side = s.groundNormal.cross(along);
        const float forwardSpeed = s.velocity.dot(along);
        const float sideSpeed = s.velocity.dot(side);
        const float yawRate = SteerYawRate(forwardSpeed, s.input.steer);
        const float driven = Approach(DriveSpeedAfter(forwardSpeed, throttle, dt) + boost, 0.0f,
                                      TurnDeceleration(forwardSpeed, yawRate) * dt);
        const float slid = sideSpeed * (1.0f - SideGrip(forwardSpeed, sideSpeed, s.input.handbrake));
        s.velocity += along * (driven - forwardSpeed) + side * (slid - sideSpeed);
        s.spin += s.groundNormal * (yawRate - s.spin.dot(s.groundNormal));
        return;
    }
    s.velocity += s.forward * (kAirThrottleUps2 * throttle * dt + boost);
    if (!c.flipping) {
        const Vector local{s.spin.dot(s.forward), s.spin.dot(s.right), s.spin.dot(s.up)};
        const Vector a = AirAngularAcceleration(local, s.input);
        s.spin += (s.forward * a.X + s.right * a.Y + s.up * a.Z) * dt;
    }
    if (c.righting) s.spin = ToBullet(RightingSpin(s.axes.up));
}

// The jump (a kick along the car's up, then a push while held), the righting jump of a
// car lying on the arena, and the second jump in the air: a double jump with the stick
// centred, a dodge (and its flip) with it pushed.
void JumpsAndDodges(CarStep& s)
{
    CarControl& c = s.c;
    if (s.jumpPressed && s.onWheels) {
        s.velocity += s.up * kJumpUps;
        c.jumped = c.holding = true;
        c.jumpSteps = 0;
        c.secondJumpUsed = c.flipping = false;
    } else if (s.jumpPressed && !s.onWheels && s.axes.up.Z < kLyingUpZ && Lying(s.body, s.axes)) {
        s.velocity.setZ(s.velocity.z() + kRightingJumpUps);
        c.righting = true;
    } else if ((s.jumpPressed || s.divePressed) && !s.onWheels) {
        const bool secondJump = !c.secondJumpUsed && (!c.jumped || (c.jumpSteps >= kMinJumpHoldSteps &&
                                                                   (c.holding || c.sinceHoldEndSteps <= kSecondJumpWindowSteps)));
        if (secondJump) {
            c.holding = false;
            c.secondJumpUsed = true;
            const Flat direction = DodgeDirection(s.input);  // forward for a dive
            if (direction.forward == 0.0f && direction.right == 0.0f) {
                s.velocity += s.up * kJumpUps;
            } else {
                // In the car's level frame: its heading, whatever its pitch and roll.
                btVector3 flatForward(s.forward.x(), s.forward.y(), 0.0f);
                if (flatForward.length2() < 1e-6f) flatForward = btVector3(-s.up.x(), -s.up.y(), 0.0f);
                flatForward = flatForward.length2() > 0.0f ? flatForward.normalized() : btVector3(1.0f, 0.0f, 0.0f);
                const btVector3 flatRight(-flatForward.y(), flatForward.x(), 0.0f);
                const Flat change = DodgeVelocityChange(direction, s.velocity.dot(s.forward));
                s.velocity += flatForward * change.forward + flatRight * change.right;
                c.flipping = true;
                c.flipSteps = 0;
                c.flipDirection = direction;
            }
        }
    }
    if (c.holding) s.velocity += s.up * (kJumpHoldUps2 * kStepSeconds);
}

// The flip under way, from the dodge's own step: its torque about the car's axes, and
// its damping of the vertical velocity, which acts before the step's gravity.
void Flip(CarStep& s)
{
    CarControl& c = s.c;
    if (!c.flipping) return;
    const Vector a = FlipAngularAcceleration(c.flipDirection);
    s.spin += (s.forward * a.X + s.right * a.Y + s.up * a.Z) * kStepSeconds;
    const float vz = s.velocity.z();
    if (c.flipSteps >= kFlipDampStartSteps && ((vz > 0.0f && c.flipSteps < kFlipDampRisingEndSteps) || vz < 0.0f))
        s.velocity.setZ(vz * kFlipDamping);
}

} // namespace

// The car's rules (controller.h) applied to its body for the coming step, in the order
// the step runs them: the wheels' rays, the springs, the jump's and boost's state,
// driving on the wheels or air control, jumps and dodges, the flip, and last the step's
// gravity; all as changes of velocity now, before Bullet finds the step's contacts.
void World::Impl::Drive(CarSlot& car)
{
    CarStep s(*car.body, car.control, car.input);
    s.jumpPressed = car.input.jump && !car.control.jumpHeld;
    s.divePressed = car.input.dive && !car.control.diveHeld;
    CastWheels(s);
    car.onWheels = s.onWheels;
    PushSprings(s);
    UpdateJumpAndBoost(s);
    s.velocity = s.body.getLinearVelocity();
    s.spin = s.body.getAngularVelocity();
    DriveOrControlInAir(s);
    JumpsAndDodges(s);
    Flip(s);
    s.velocity.setZ(s.velocity.z() - kGravityUps2 * kStepSeconds);
    s.body.setLinearVelocity(ToBullet(ClampLength(FromBullet(s.velocity), kMaxCarSpeedUps)));
    s.body.setAngularVelocity(s.spin);
    car.control.jumpHeld = car.input.jump;
    car.control.diveHeld = car.input.dive;
}

namespace {

// After the step: the clocks of the jump, flip and boost move on.
void AdvanceControl(CarControl& c)
{
    if (c.jumped) ++c.jumpSteps;
    if (c.jumped && !c.holding) ++c.sinceHoldEndSteps;
    if (c.flipping && ++c.flipSteps >= kFlipSteps) c.flipping = false;
    if (c.boosting) ++c.boostSteps;
}

} // namespace

// After collision detection, before the solve: each pair's restitution and friction,
// which cars touch the ball, the handler for each touch that begins, contacts left out
// after the ball's velocity was set, and the touches' extra velocity for the ball.
void World::Impl::TouchPhase()
{
    for (CarSlot& car : cars) car.ballManifold = nullptr;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int tag0 = manifold->getBody0()->getUserIndex();
        const int tag1 = manifold->getBody1()->getUserIndex();
        if (manifold->getNumContacts() == 0) continue;
        const bool ballPair = (tag0 == kBallTag && tag1 >= 0) || (tag1 == kBallTag && tag0 >= 0);
        float restitution = kArenaRestitution, friction = kArenaFriction;  // a car on the arena
        if (tag0 == kBallArenaTag || tag1 == kBallArenaTag) {
            restitution = kBallRestitution;
            friction = kBallFriction;
        } else if (ballPair) {
            restitution = kCarBallRestitution;
            friction = kCarBallFriction;
        } else if (tag0 >= 0 && tag1 >= 0) {
            restitution = kCarCarRestitution;
            friction = kCarCarFriction;
        }
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            btManifoldPoint& point = manifold->getContactPoint(p);
            point.m_combinedRestitution = restitution;
            point.m_combinedFriction = friction;
        }
        if (!ballPair) continue;
        if (CarSlot* car = Find(tag0 >= 0 ? tag0 : tag1)) car->ballManifold = manifold;
    }
    for (const CarSlot& car : cars)
        if (car.ballManifold) ballResting = false;  // a car's touch wakes a ball at rest
    inTouchPhase = true;
    for (CarSlot& car : cars) {
        const bool touching = car.ballManifold != nullptr;
        if (touching && !car.touching && callback) callback(self, car.id, context);
        car.touching = touching;
    }
    inTouchPhase = false;
    touchExtra = Vector{};
    for (CarSlot& car : cars) {
        if (ballVelocitySet && car.touching) car.leftOut = true;
        if (!car.touching) car.leftOut = false;
        if (car.leftOut) car.ballManifold->clearManifold();
        if (!car.touching || car.leftOut || steps - car.lastExtraStep < kTouchExtraEverySteps) continue;
        const btTransform& t = car.body->getWorldTransform();
        const Vector extra = TouchExtraVelocity(FromBullet(t.getOrigin()), FromBullet(t.getBasis().getColumn(0)),
                                                FromBullet(car.body->getLinearVelocity()),
                                                FromBullet(ball->getWorldTransform().getOrigin()),
                                                FromBullet(ball->getLinearVelocity()));
        touchExtra = Add(touchExtra, extra);
        car.lastExtraStep = steps;
    }
    ballVelocitySet = false;
}

// After an awake ball's step: slow enough for long enough, it comes to rest.
void World::Impl::SettleBall()
{
    const bool slow = Length(FromBullet(ball->getLinearVelocity())) < kBallRestSpeedUps &&
                      Length(FromBullet(ball->getAngularVelocity())) < kBallRestSpinRadps;
    ballSlowSteps = slow ? ballSlowSteps + 1 : 0;
    if (ballSlowSteps < kBallRestSteps) return;
    ball->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    ball->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    ballResting = true;
    ballSlowSteps = 0;
}

World::World() : impl_(std::make_unique<Impl>(*this)) {}
World::~World() = default;

std::unique_ptr<World> World::Copy() const
{
    auto copy = std::make_unique<World>();
    Impl& to = *copy->impl_;
    auto copyBody = [&to](const btRigidBody& from, btRigidBody& into) {
        to.SetMotion(into, from.getWorldTransform(), from.getLinearVelocity(), from.getAngularVelocity());
    };
    if (impl_->ball) {
        to.AddBallBody();
        copyBody(*impl_->ball, *to.ball);
    }
    for (const CarSlot& car : impl_->cars) {
        to.AddCarBody(car.id, BodyState{});
        CarSlot& slot = to.cars.back();
        copyBody(*car.body, *slot.body);
        slot.input = car.input;
        slot.control = car.control;
        slot.onWheels = car.onWheels;
        slot.touching = car.touching;
        slot.leftOut = car.leftOut;
        slot.lastExtraStep = car.lastExtraStep;
    }
    to.nextCar = impl_->nextCar;
    to.ballVelocitySet = impl_->ballVelocitySet;
    to.ballResting = impl_->ballResting;
    to.ballSlowSteps = impl_->ballSlowSteps;
    to.ballInGoal = impl_->ballInGoal;
    to.steps = impl_->steps;
    return copy;
}

bool World::HasBall() const { return impl_->ball != nullptr; }

Placement World::PlaceBall(const BodyState& state)
{
    const Placement placement = CheckBallPlacement(state);
    if (placement != Placement::Ok || impl_->inTouchPhase) return placement;
    if (!impl_->ball) impl_->AddBallBody();
    impl_->Place(*impl_->ball, state);
    impl_->ball->setLinearVelocity(ToBullet(ClampLength(state.velocity, kMaxBallSpeedUps)));
    impl_->ball->setAngularVelocity(ToBullet(ClampLength(state.angularVelocity, kMaxBallSpinRadps)));
    const bool still = Length(state.velocity) == 0.0f && Length(state.angularVelocity) == 0.0f;
    impl_->ballResting = still && std::fabs(state.location.Z - kBallRestHeightUu) <= kBallOnFloorToleranceUu;
    impl_->ballSlowSteps = 0;
    impl_->ballInGoal = BallInGoal(state.location, nullptr);
    return Placement::Ok;
}

void World::RemoveBall()
{
    if (!impl_->ball || impl_->inTouchPhase) return;
    impl_->dynamics.removeRigidBody(impl_->ball.get());
    impl_->ball.reset();
    impl_->ballResting = false;
    impl_->ballSlowSteps = 0;
    impl_->ballInGoal = false;
    for (CarSlot& car : impl_->cars) car.touching = car.leftOut = false;
}

BodyState World::Ball() const { return impl_->ball ? impl_->StateOf(*impl_->ball) : BodyState{}; }

bool World::BallAtRest() const { return impl_->ball && impl_->ballResting; }

bool World::SetBallVelocity(Vector velocity)
{
    if (!impl_->ball || !IsFinite(velocity)) return false;
    impl_->ball->setLinearVelocity(ToBullet(ClampLength(velocity, kMaxBallSpeedUps)));
    impl_->ballVelocitySet = true;
    impl_->ballResting = false;
    impl_->ballSlowSteps = 0;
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
    slot->body->setLinearVelocity(ToBullet(ClampLength(velocity, kMaxCarSpeedUps)));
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

bool World::CarWheels(CarId car, WheelPose out[kWheelCount]) const
{
    const CarSlot* slot = impl_->Find(car);
    if (!slot) return false;
    WheelPosesOf(impl_->StateOf(*slot->body), slot->input.steer, slot->control.jumped, out);
    return true;
}

bool World::CarBoosting(CarId car) const
{
    const CarSlot* slot = impl_->Find(car);
    return slot && BoostsInTheComingStep(slot->control, slot->input);
}

void World::Step(TouchCallback callback, void* context)
{
    for (CarSlot& car : impl_->cars) impl_->Drive(car);
    btRigidBody* ball = impl_->ball.get();
    // A ball at rest feels no gravity; if no car wakes it, it ends the step where it began.
    const btTransform ballAt = ball ? ball->getWorldTransform() : btTransform::getIdentity();
    if (ball && !impl_->ballResting)
        ball->setLinearVelocity(ball->getLinearVelocity() + btVector3(0.0f, 0.0f, -kGravityUps2 * kStepSeconds));
    impl_->callback = callback;
    impl_->context = context;
    impl_->touchExtra = Vector{};
    // A variable step of exactly kStepSeconds: one Bullet step, no interpolation.
    impl_->dynamics.stepSimulation(kStepSeconds, 0);
    impl_->callback = nullptr;
    impl_->context = nullptr;
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    if (ball && impl_->ballResting) {
        impl_->SetMotion(*ball, ballAt, zero, zero);
    } else if (ball) {
        const Vector velocity = Add(FromBullet(ball->getLinearVelocity()), impl_->touchExtra);
        ball->setLinearVelocity(ToBullet(ClampLength(velocity, kMaxBallSpeedUps)));
        ball->setAngularVelocity(ToBullet(ClampLength(FromBullet(ball->getAngularVelocity()), kMaxBallSpinRadps)));
        impl_->SettleBall();
    }
    impl_->goals.clear();
    Goal goal = Goal::Blue;
    const bool inGoal = ball && BallInGoal(FromBullet(ball->getWorldTransform().getOrigin()), &goal);
    if (inGoal && !impl_->ballInGoal)
        impl_->goals.push_back(GoalScored{goal, impl_->steps, Length(FromBullet(ball->getLinearVelocity()))});
    impl_->ballInGoal = inGoal;
    // Caps on what the step leaves: a car turns faster than its spin cap within a step
    // of a flip, and the cap holds the spin it carries on with.
    for (CarSlot& car : impl_->cars) {
        btRigidBody& body = *car.body;
        body.setLinearVelocity(ToBullet(ClampLength(FromBullet(body.getLinearVelocity()), kMaxCarSpeedUps)));
        body.setAngularVelocity(ToBullet(ClampLength(FromBullet(body.getAngularVelocity()), kMaxCarSpinRadps)));
        AdvanceControl(car.control);
    }
    ++impl_->steps;
}

std::int64_t World::StepCount() const { return impl_->steps; }

const std::vector<GoalScored>& World::StepGoals() const { return impl_->goals; }

const char* GoalName(Goal goal) { return goal == Goal::Orange ? "orange" : "blue"; }

bool BallInGoal(Vector ballCenter, Goal* goal)
{
    const bool past = std::fabs(ballCenter.Y) > kArenaHalfLengthUu + kBallRadiusUu;
    if (!past || std::fabs(ballCenter.X) >= kGoalHalfWidthUu || ballCenter.Z >= kGoalHeightUu) return false;
    if (goal) *goal = ballCenter.Y > 0.0f ? Goal::Orange : Goal::Blue;
    return true;
}

Placement CheckBallPlacement(const BodyState& state)
{
    if (!Finite(state)) return Placement::NotFinite;
    if (!InsideArena(state.location)) return Placement::OutsideArena;
    for (int i = 0; i < kArenaBoxCount; ++i)
        if (SphereBoxPenetration(state.location, kBallRestHeightUu, ArenaBoxes()[i]) > kPlacementSlopUu)
            return Placement::InsideWall;
    for (int i = 0; i < kArenaCornerCount; ++i)
        if (SpherePlanePenetration(state.location, kBallRestHeightUu, ArenaCorners()[i]) > kPlacementSlopUu)
            return Placement::InsideWall;
    return Placement::Ok;
}

Vector CarBoxCenter(const BodyState& car)
{
    const Axes a = AxesOf(car.rotation);
    return Add(car.location, Add(Add(Scale(a.forward, kCarBoxOffsetUu.X), Scale(a.right, kCarBoxOffsetUu.Y)),
                                 Scale(a.up, kCarBoxOffsetUu.Z)));
}

void WheelPosesOf(const BodyState& car, float steer, bool jumped, WheelPose out[kWheelCount])
{
    const Axes a = AxesOf(car.rotation);
    const Vector down = Scale(a.up, -1.0f);
    CarInput held;
    held.steer = steer;
    const float steerAngle = SanitizedInput(held).steer * MaxSteerAngle(Dot(car.velocity, a.forward));
    for (int i = 0; i < kWheelCount; ++i) {
        const Wheel& wheel = kWheels[i];
        const Vector local = wheel.hardPointUu;
        const Vector from = Add(car.location, Add(Add(Scale(a.forward, local.X), Scale(a.right, local.Y)),
                                                  Scale(a.up, local.Z)));
        // The same ray and limits as the step's (CastWheels).
        const float rest = wheel.restLengthUu - kSuspensionMaxTravelUu;
        const float hanging = jumped ? rest : wheel.restLengthUu;
        float length = hanging;
        float distance = 0.0f;
        Vector normal;
        if (RayHitsArena(from, down, hanging + wheel.radiusUu, &distance, &normal))
            length = std::fmin(std::fmax(distance - wheel.radiusUu, rest - kSuspensionMaxTravelUu), hanging);
        out[i].centerUu = Add(from, Scale(down, length));
        out[i].steerRadians = i < kSteeredWheels ? steerAngle : 0.0f;
        out[i].radiusUu = wheel.radiusUu;
    }
}

Placement CheckCarPlacement(const BodyState& state)
{
    if (!Finite(state)) return Placement::NotFinite;
    const Vector center = CarBoxCenter(state);
    if (!InsideArena(center)) return Placement::OutsideArena;
    const Axes a = AxesOf(state.rotation);
    const Vector axes[3] = {a.forward, a.right, a.up};
    for (int i = 0; i < kArenaBoxCount; ++i)
        if (OrientedBoxOverlaps(center, kCarHalfExtentsUu, axes, ArenaBoxes()[i], kPlacementSlopUu))
            return Placement::InsideWall;
    for (int i = 0; i < kArenaCornerCount; ++i)
        if (OrientedBoxPlanePenetration(center, kCarHalfExtentsUu, axes, ArenaCorners()[i]) > kPlacementSlopUu)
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
