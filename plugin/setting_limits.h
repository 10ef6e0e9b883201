#pragma once

namespace slamforge {

// Ranges shared by the console setters and the settings page sliders.
constexpr float kMaxTargetSpeedKph = 216.0f;  // km/h; 6000 UU/s
constexpr float kMaxBallHeightUu = 2000.0f;   // UU
constexpr float kMaxDirectionBlend = 1.0f;
constexpr float kMaxLiftSliderUps = 2500.0f;  // UU/s; the slider's range only, the console sets any lift

} // namespace slamforge
