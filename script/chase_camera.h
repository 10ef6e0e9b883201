#pragma once

#include "host/types.h"

// The chase camera, one rule for every program: behind a body on a line across the
// floor and above it, looking at a point (ahead of the body, or the ball), its pitch
// turned by an angle, kept inside the arena, and following with a lag. The script's
// `camera follow ball|car|car2`, the playground's follow camera and the game's ball
// camera are this rule with their own parameters; they differ only in the line: a
// body's heading, or from the ball through the car.
namespace hostscript {

enum class Follow { None, Ball, Car, SecondCar };

// A camera as the stand-in host takes it.
struct CameraPose {
    Vector location;
    Rotator rotation;
};

struct ChaseRule {
    float fovDegrees;    // across the canvas; 0 keeps the field of view the camera has
    float distanceUu;    // behind the body, against the line
    float heightUu;      // above it
    float angleDegrees;  // added to the pitch of the look: below 0 the view tilts down
    float stiffness;     // 0..1, as in the game: 1 rigid; below, a lag of (1 - stiffness) x kLooseLagSeconds
    float lookAheadUu;   // along a heading, the camera looks at the point this far ahead of the body
};
// `camera follow ball`: behind means towards -Y.
constexpr ChaseRule kChaseBall{0.0f, 1600.0f, 600.0f, 0.0f, 1.0f, 0.0f};
// `camera follow car`: behind its nose.
constexpr ChaseRule kChaseCar{0.0f, 700.0f, 260.0f, 0.0f, 1.0f, 0.0f};
// The playground's follow camera, looking past the player's car.
constexpr ChaseRule kFollowPlayer{0.0f, 900.0f, 320.0f, 0.0f, 1.0f, 500.0f};
// The game's ball camera as players set it: a wide view close behind the car, tilted
// down a little, following with a short lag.
constexpr ChaseRule kBallCameraDefaults{110.0f, 270.0f, 100.0f, -4.0f, 0.45f, 0.0f};
constexpr float kChaseWallMarginUu = 60.0f;  // the camera stays this far inside the arena
// The lag at stiffness 0, the loosest (seconds): the camera makes up all but 1/e of the
// way to where the rule puts it in (1 - stiffness) x this.
constexpr float kLooseLagSeconds = 0.15f;
// A ball closer than this to straight above or below the car gives no line across the
// floor: the ball camera keeps the line it had.
constexpr float kBallCameraMinReachUu = 1.0f;

// The camera for a body at `target` heading along (headingX, headingY), a unit vector
// on the floor, looking at the point lookAheadUu ahead of it; no lag.
CameraPose ChaseCamera(const ChaseRule& rule, Vector target, float headingX, float headingY);
// The camera of `camera follow`: the ball's heading is +Y, a car's its yaw.
CameraPose FollowCamera(Follow follow, Vector target, int carYawUnits);
// The rule `camera follow` places the camera by: kChaseBall for the ball, kChaseCar for a car.
const ChaseRule& FollowRule(Follow follow);
// The field of view a camera placed by the rule gets, given the one it has.
float FovFor(const ChaseRule& rule, float currentFovDegrees);

// Where the camera stands for a body and a unit line across the floor, inside the arena.
Vector ChaseLocation(const ChaseRule& rule, Vector body, float headingX, float headingY);
// The rotation from `location` towards `aim`, the rule's angle added to the pitch (held
// within straight up and straight down).
Rotator ChaseRotation(const ChaseRule& rule, Vector location, Vector aim);
// The line of the ball camera as an angle on the floor (radians, from +X towards +Y):
// from the ball through the car, which the camera looks along. False when the ball is
// within kBallCameraMinReachUu of straight above or below the car.
bool BallCameraHeading(Vector car, Vector ball, float& headingRadians);

// A camera as it follows: where it stands, the point it looks at and its line across
// the floor. Each moves towards where the rule wants it with the rule's lag.
struct CameraRig {
    Vector location;
    Vector aim;
    float headingRadians;
};
// The share of the way still to go that a camera with this stiffness keeps after
// `seconds`: 0 for a rigid one, exp(-seconds / ((1 - stiffness) x kLooseLagSeconds)).
float LagKept(float stiffness, float seconds);
// The rig `seconds` on from `now`, following a body along a line across the floor
// (radians) while looking at `aim`: the line turns the shorter way, the camera's place
// follows the turned line, and place and aim each keep LagKept of the way to go.
CameraRig FollowRig(const ChaseRule& rule, const CameraRig& now, Vector body, float headingRadians, Vector aim,
                    float seconds);
// The rig with no lag: where the rule puts it.
CameraRig RigAt(const ChaseRule& rule, Vector body, float headingRadians, Vector aim);
// The ball camera `seconds` on from `now`: behind the car on the line from the ball
// through it, looking at the ball. The line stays as it was while the ball is over the car.
CameraRig BallCameraRig(const ChaseRule& rule, const CameraRig& now, Vector car, Vector ball, float seconds);
// The pose a rig shows.
CameraPose PoseOf(const ChaseRule& rule, const CameraRig& rig);

} // namespace hostscript
