#pragma once

#include <set>
#include <vector>

#include "host/types.h"
#include "standin/standin_host.h"

// The stand-in's simple physics for played-out scenes: fixed steps, gravity, a ball
// that bounces on the ground, cars that move with their velocity and fall and land,
// and the moment a car's box first touches the ball, so that the game's ball-hit event
// can be raised with that car. Car and ball pass through each other: what a touch does
// to the ball is left to whoever handles the hit event.
namespace standin {

constexpr int kPhysicsStepsPerSecond = 120;
constexpr float kPhysicsStepSeconds = 1.0f / static_cast<float>(kPhysicsStepsPerSecond);
constexpr float kGravityUps2 = 650.0f;            // downwards
constexpr float kBallRadiusUu = 92.75f;
constexpr float kBallRestitution = 0.6f;          // share of the falling speed a bounce gives back
constexpr float kBallSettleSpeedUps = 20.0f;      // a bounce slower than this comes to rest on the ground
// The car's box: half its length (along its travel), width and height.
constexpr Vector kCarHalfExtentsUu{59.0f, 42.0f, 18.0f};
// Below this horizontal speed a car has no travel to face.
constexpr float kCarHeadingMinSpeedUps = 1.0f;

// Where a car faces, in radians about the vertical from the world X axis: along its
// horizontal travel, or `atRest` when it barely moves (the stand-in's cars carry no
// rotation of their own). The physics, the pictures and the playground's driver and
// camera all take a car's heading from here.
float CarHeading(Vector velocity, float atRest);

// A car as the box the physics and the pictures use: centred on the car's location,
// turned about the vertical to face its horizontal travel (the world X axis at rest).
struct CarBox {
    Vector center;
    Vector halfExtents = kCarHalfExtentsUu;
    float yawRadians = 0.0f;
};
CarBox CarBoxAt(Vector location, Vector velocity);
// The box's eight corners: bottom four first, each four going round the box.
void CarBoxCorners(const CarBox& box, Vector corners[8]);

// True when the sphere reaches the box (touching counts).
bool SphereTouchesBox(Vector sphereCenter, float radius, const CarBox& box);

struct Body {
    Vector location;
    Vector velocity;
};

// One step of dt seconds: velocity gains gravity, the location moves with the new
// velocity, and the ground (Z = 0) stops what goes below it.
// The ball bounces with kBallRestitution and comes to rest when the bounce is slow.
Body StepBall(Body ball, float dt);
// The car lands on its wheels: no bounce, its downward speed stops, it keeps rolling.
Body StepCar(Body car, float dt);

// Remembers which cars touch the ball, so that a contact is reported once, in the step
// in which it begins, however many steps it lasts.
class ContactTracker {
public:
    // True when the car touches now and did not in the step before.
    bool Begins(ObjectAddress car, bool touching);

private:
    std::set<ObjectAddress> touching_;
};

// Plays the host's world forward: the ball and every car, one step at a time. After each
// step the new places are on the host and the ball-hit event is raised with each car
// whose contact began in that step, so a handler's change to the ball's velocity is what
// the next step starts from.
class HostPhysics {
public:
    explicit HostPhysics(Host& host) : host_(host) {}
    // Runs one step; returns the cars whose contact with the ball began in it.
    std::vector<ObjectAddress> Step();
    // The cars whose contact with the ball began in the last step (none before the first),
    // for whoever looks at the world between steps it did not run itself.
    const std::vector<ObjectAddress>& ContactsBegun() const { return begun_; }

private:
    Host& host_;
    ContactTracker contacts_;
    std::vector<ObjectAddress> begun_;
};

// Whole steps in a stretch of simulated seconds, rounded to the nearest step.
int StepsFor(float seconds);
// Frames due once `steps` steps have run at framesPerSecond frames a simulated second:
// a frame is drawn after each step that makes this grow.
int FramesDueBy(int steps, int framesPerSecond);

} // namespace standin
