#pragma once

#include <string>
#include <vector>

#include "host/types.h"
#include "standin/physics.h"

// What the playground adds to the stand-in world, as plain functions: the player's car
// under throttle, steering, jump and dive; the follow and orbit cameras; the ball's
// coming flight after a touch; the named situations; and the console's completion.
namespace playground {

// The player's controls in one physics step; all off is "hands off", which leaves the
// car to the physics alone (so a script's scene plays out as it would in slamforge-host).
struct DriveInput {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1 (right) .. 1 (left)
    bool jump = false;      // held; a jump starts when it is pressed on the ground
    bool dive = false;      // held; in the air the car comes down fast
};

bool HandsOff(const DriveInput& input);

constexpr float kDriveAccelerationUUps2 = 1600.0f;
constexpr float kBrakeDecelerationUUps2 = 3500.0f;
constexpr float kMaxDriveSpeedUUps = 2300.0f;
constexpr float kSteerRadiansPerSecond = 2.4f;
constexpr float kJumpSpeedUUps = 600.0f;
constexpr float kDiveSpeedUUps = 1100.0f;        // downwards
constexpr float kOnGroundSlackUU = 0.5f;         // a car this close to resting height stands on its wheels

// The player's car between steps: where it points when it stands still, and whether the
// jump key was already down (a held key jumps once).
struct Driver {
    float yawRadians = 1.5707964f;  // +Y, toward the far goal
    bool jumpHeld = false;
};

bool OnGround(const standin::Body& car);
// The car's velocity after the player's input for one step of dt seconds (the physics
// then moves it). Hands off returns the velocity unchanged.
Vector Drive(const standin::Body& car, const DriveInput& input, float dt, Driver& driver);

// The world's clock: fixed physics steps under the display's varying frames, with pause,
// single step and slow motion.
constexpr int kMaxStepsPerFrame = 12;  // a stalled frame does not make the world race to catch up
struct StepClock {
    bool paused = false;
    bool stepOnce = false;   // one step while paused, at the next frame
    float timeScale = 1.0f;  // 1, 1/2 or 1/4
    double accumulator = 0.0;
};
// The steps due after `elapsedSeconds` of real time; at most kMaxStepsPerFrame, the
// time beyond them dropped.
int StepsDue(StepClock& clock, double elapsedSeconds);

// A camera as the stand-in host takes it.
struct CameraPose {
    Vector location;
    Rotator rotation;
};

// The rotation that looks from `from` toward `to` (roll 0).
Rotator LookAt(Vector from, Vector to);

constexpr float kFollowDistanceUU = 900.0f;
constexpr float kFollowHeightUU = 320.0f;
constexpr float kFollowLookAheadUU = 500.0f;
// Behind the car along its heading, a little above, looking past it.
CameraPose FollowCamera(Vector car, float yawRadians);

// Orbit: angles about a target, set with the mouse.
struct Orbit {
    float yawRadians = -1.5707964f;  // seen from -Y
    float pitchRadians = 0.35f;      // from above
    float distanceUU = 1800.0f;
};
constexpr float kOrbitRadiansPerPixel = 0.006f;
constexpr float kOrbitMinPitch = -0.1f, kOrbitMaxPitch = 1.45f;
constexpr float kOrbitMinDistanceUU = 300.0f, kOrbitMaxDistanceUU = 8000.0f;
void TurnOrbit(Orbit& orbit, float dxPixels, float dyPixels);
void ZoomOrbit(Orbit& orbit, float wheelSteps);
CameraPose OrbitCamera(const Orbit& orbit, Vector target);

// The ball's flight under the stand-in physics from its state now until it first comes
// back to the ground (at most kMaxPreviewSeconds): one point a step, the first being now.
constexpr float kMaxPreviewSeconds = 6.0f;
std::vector<Vector> PreviewFlight(standin::Body ball);

// km/h of a speed in UU/s.
float SpeedKph(Vector velocity);

// A named set-up of the world, as script lines.
struct Situation {
    const char* name;
    const char* lines[3];
};
const std::vector<Situation>& Situations();

// Console completion: the registered names that start with the typed word, and the
// longest start they share (the typed word itself when none does).
std::vector<std::string> CompletionsOf(const std::string& typed, const std::vector<std::string>& names);
std::string SharedStart(const std::vector<std::string>& names, const std::string& typed);

// Window size from "WxH": both whole numbers 64..16384.
bool ParseSize(const std::string& text, int& width, int& height);

// The 50th and 99th percentile of frame times (nearest rank); 0 for none.
struct FrameTimes {
    double medianMs = 0.0, p99Ms = 0.0;
};
FrameTimes Percentiles(std::vector<double> milliseconds);

} // namespace playground
