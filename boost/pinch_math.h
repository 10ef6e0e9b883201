#pragma once

#include "host/types.h"
#include "host/units.h"

// The geometry of a pinch and of the shot that replaces the ball's velocity. Plain
// functions on host vectors, all in 32-bit floats, so that tests can call them with
// no host at all; the plugin's member functions only read the host and call these.
namespace slamforge {

// Pinch recognition.
constexpr float kMinCarDescentUps = 220.0f;   // UU/s; the car must come down at least this fast
constexpr float kBallVerticalLimitUps = 0.0f; // UU/s; the ball must not be rising
constexpr float kContactDistanceUu = 93.0f;   // UU; car-to-ball distance at a clean contact
constexpr float kContactBandUu = 210.0f;      // UU; largest allowed departure from the contact distance
constexpr float kAlignmentThreshold = 0.45f;  // cosine between the car's travel and the line to the ball
constexpr float kNormalizeEpsilon = 1e-6f;    // a vector not longer than this normalises to zero

// The shot.
using host::kUpsPerKph;                        // (UU/s) per (km/h)
constexpr float kLiftFadeHeightUu = 2000.0f;   // UU; no lift left with the ball this high
constexpr float kLiftWeightFloor = 0.5f;       // share of the lift kept however far the car is
constexpr float kVerticalShareLimit = 0.9f;    // largest vertical share of the shot speed
constexpr float kHorizontalEpsilon = 1e-4f;    // shorter horizontal parts fall back to world +X
constexpr float kBallRestSpeedUps = 1e-4f;     // UU/s; a ball this slow counts as at rest

// v divided by its length, or the zero vector when the length is not above 1e-6.
Vector SafeNormalize(Vector v);

// First test, made on the ball's location alone so that a high ball is turned away
// before the car and the velocities are read.
bool BallLowEnough(const Vector& ballLoc, float maxBallHeight);

// The remaining tests in order: car descent, ball not rising, distance band, alignment
// of the car's travel with the line from car to ball. Every bound itself passes.
bool PinchContactPasses(const Vector& carLoc, const Vector& carVel, const Vector& ballLoc, const Vector& ballVel);

// Cosine between the car's direction of travel and the line from carLoc to ballLoc;
// 0 when either direction is undefined.
float PinchAlignment(const Vector& carLoc, const Vector& carVel, const Vector& ballLoc);

// The shot speed in UU/s for a speed in km/h.
float ShotSpeedUps(float targetSpeedKph);

// The upward part of the shot before its limit: liftUps faded out with the ball's
// height (none at 2000 UU) and weighted by how close the car-to-ball distance lies to
// the contact distance (full at 93 UU, half from 303 UU on).
float ShotLiftUps(float liftUps, float ballHeight, float carToBallDistance);

// The velocity that replaces the ball's: speed targetSpeedKph, direction blended from
// the ball's own travel and the lifted shot along the line from car to ball.
Vector ComputePinchShot(const Vector& carLoc, const Vector& ballLoc, const Vector& ballVel, float targetSpeedKph,
                        float liftUps, float directionBlend);

} // namespace slamforge
