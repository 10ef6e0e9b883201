#pragma once

#include <cstdint>
#include <limits>

// Numbers that several test files feed the module: the floats every input path must
// refuse, and the host's rotation units for the turns the overlay's tests use.
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();

inline constexpr std::int32_t kQuarterTurn = 16384;  // rotation units
inline constexpr std::int32_t kEighthTurn = 8192;    // rotation units
