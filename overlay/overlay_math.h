#pragma once

#include <cstdint>

#include "host/types.h"

// The geometry of the overlay: camera axes, the in-front test, the text scale measured
// on screen, and canvas positions. Plain functions in 32-bit floats, so tests call them
// with no host; the plugin's drawing routines only read the host and call these.
namespace slamforge {

constexpr float kRadiansPerRotationUnit = static_cast<float>(3.14159265358979323846 / 32768.0); // 65536 units a turn
constexpr float kMinTextDepthUu = 50.0f;           // UU; nearer points are not drawn
constexpr float kProbeLengthUu = 100.0f;           // UU; world segment measured on screen
constexpr float kMinProjectedLengthPx = 0.1f;      // px; shorter measurements are not used
constexpr float kMeasuredScalePerProbe = 40.0f;    // measured scale of a probe spanning 100 px
constexpr float kFallbackMeasuredScale = 1.0f;     // when nothing can be measured
constexpr float kTextScalePerMeasuredScale = 0.5f;
constexpr float kMaxWorldTextScale = 50.0f;
constexpr float kMinWorldTextScale = 0.05f;
constexpr float kWorldTextShiftOfWidth = 0.12f;    // share of the canvas width left of the projected point

float RotationToRadians(std::int32_t units);

struct SineCosine {
    float sine;
    float cosine;
};

// Sine and cosine of RotationToRadians(units) in single precision, computed here rather
// than by the C runtime, so every compiler and runtime gives the same bits: the angle
// is brought within a quarter turn of zero in double precision, a double polynomial
// evaluates it there, and the result is rounded to float once. That is the correctly
// rounded value wherever the double result lies clear of a midpoint between floats.
SineCosine RotationSineCosine(std::int32_t units);

// The direction the overlay takes as the camera's view, from pitch and yaw. Its Z is
// -sin(pitch): the overlay's in-front test has always used that sign.
Vector ViewDirection(const Rotator& rotation);

// The camera's up axis from pitch, yaw and roll.
Vector CameraUpAxis(const Rotator& rotation);

// True when (point - cameraLocation) . view is greater than 50 UU; false for NaN.
bool IsInFrontOfCamera(const Vector& point, const Vector& cameraLocation, const Vector& view);

// point + length * axis.
Vector OffsetAlong(const Vector& point, const Vector& axis, float length);

// The measured scale from the screen points of an anchor and of its probe 100 UU away:
// 40 per 100 px of their distance, or 1.0 when that distance is NaN or under 0.1 px.
float MeasuredScale(Vector2F anchor, Vector2F probe);

// Half the measured scale, at most 50, at least 0.05 (0.05 for NaN).
float WorldTextScale(float measuredScale);

// A canvas coordinate truncated toward zero to a whole pixel. Values outside the 32-bit
// range saturate, and NaN goes to the most negative pixel: off every canvas.
std::int32_t TruncateToPixel(float coordinate);

// The pixel at the given shares of the canvas width and height.
Vector2 CanvasFraction(Vector2 size, float xShare, float yShare);

// Where world text goes: 12 % of the canvas width left of its projected point.
Vector2 WorldTextPosition(Vector2F projected, std::int32_t canvasWidth);

} // namespace slamforge
