/*
 * Pure float functions behind the pinch check and the shot that replaces the ball's velocity, with
 * no state. BallLowEnough and PinchContactPasses reject a touch at the first failing bound.
 * ComputePinchShot aims along the car-to-ball line flattened onto the ground, adds a capped lift,
 * blends that direction with the ball's own travel and scales the result to the target speed.
 */
#include "boost/pinch_math.h"

#include <cmath>

#include "plugin/clamp.h"
#include "plugin/vector_math.h"

namespace slamforge {

Vector SafeNormalize(Vector v)
{
    const float length = Length(v);
    if (length > kNormalizeEpsilon) return Vector{v.X / length, v.Y / length, v.Z / length};
    return Vector{};
}

// Written as a negation, so a ball exactly at maxBallHeight passes.
bool BallLowEnough(const Vector& ballLoc, float maxBallHeight) { return !(ballLoc.Z > maxBallHeight); }

float PinchAlignment(const Vector& carLoc, const Vector& carVel, const Vector& ballLoc)
{
    return Dot(SafeNormalize(carVel), SafeNormalize(Subtract(ballLoc, carLoc)));
}

bool PinchContactPasses(const Vector& carLoc, const Vector& carVel, const Vector& ballLoc, const Vector& ballVel)
{
    // The car must be descending faster than 220 UU/s; a car at rest fails here.
    if (carVel.Z > -kMinCarDescentUps) return false;
    if (ballVel.Z > kBallVerticalLimitUps) return false;
    const Vector toBall = Subtract(ballLoc, carLoc);
    // Passes for distances up to 93 + 210 = 303 UU; the lower side of the band is negative, so no
    // contact is too close.
    if (std::fabs(Length(toBall) - kContactDistanceUu) > kContactBandUu) return false;
    return !(PinchAlignment(carLoc, carVel, ballLoc) < kAlignmentThreshold);
}

float ShotSpeedUps(float targetSpeedKph) { return targetSpeedKph * kUpsPerKph; }

float ShotLiftUps(float liftUps, float ballHeight, float carToBallDistance)
{
    const float heightFactor = 1.0f - Clamp(ballHeight / kLiftFadeHeightUu, 0.0f, 1.0f);
    const float offContact = std::fabs(carToBallDistance - kContactDistanceUu);
    const float closeness = Clamp(1.0f - offContact / kContactBandUu, 0.0f, 1.0f);
    // Example: liftUps 160, ball at 93 UU and distance 93 give 160 × (1 − 93/2000) × 1 ≈ 152.6;
    // from 303 UU on only half of that is kept.
    return (liftUps * heightFactor) * (kLiftWeightFloor + (1.0f - kLiftWeightFloor) * closeness);
}

Vector ComputePinchShot(const Vector& carLoc, const Vector& ballLoc, const Vector& ballVel, float targetSpeedKph,
                        float liftUps, float directionBlend)
{
    const Vector toBall = Subtract(ballLoc, carLoc);
    const float d = Length(toBall);

    // The car-to-ball line flattened onto the ground; world +X when the car is
    // (almost) straight above or below the ball.
    const Vector n = SafeNormalize(toBall);
    const float h = std::sqrt(n.X * n.X + n.Y * n.Y);
    float hx = 1.0f, hy = 0.0f;
    if (h > kHorizontalEpsilon) {
        hx = n.X / h;
        hy = n.Y / h;
    }

    const float speed = ShotSpeedUps(targetSpeedKph);
    const float lift = ShotLiftUps(liftUps, ballLoc.Z, d);
    // Clamp sends a not-a-number lift to the upper bound, so the shot stays finite.
    const float vz = Clamp(lift, -kVerticalShareLimit * speed, kVerticalShareLimit * speed);
    const float horizontalSquared = speed * speed - vz * vz;
    // The horizontal part takes what the vertical leaves, so the shot's length is the full speed;
    // with vz capped at 0.9 × speed it keeps at least about 0.44 of it.
    const float hm = horizontalSquared > 0.0f ? std::sqrt(horizontalSquared) : 0.0f;
    const Vector shot{hx * hm, hy * hm, vz};

    const Vector shotDir = SafeNormalize(shot);
    const float ballSpeed = Length(ballVel);
    // A ball at rest takes the shot direction whatever the blend.
    const Vector ballDir = ballSpeed > kBallRestSpeedUps
                               ? Vector{ballVel.X / ballSpeed, ballVel.Y / ballSpeed, ballVel.Z / ballSpeed}
                               : shotDir;

    const float t = Clamp(directionBlend, 0.0f, 1.0f);
    const Vector blended{(1.0f - t) * ballDir.X + t * shotDir.X, (1.0f - t) * ballDir.Y + t * shotDir.Y,
                         (1.0f - t) * ballDir.Z + t * shotDir.Z};
    // If the two directions cancel (opposite, blend 0.5), SafeNormalize gives zero and the
    // returned velocity is zero.
    return Scale(SafeNormalize(blended), speed);
}

} // namespace slamforge
