#pragma once

#include <cstdint>

// Plain value types the host passes across its interface.

// A position (UU) or a velocity (UU/s); Z points up.
struct Vector {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

// An orientation in rotation units: 65536 units make a full turn.
struct Rotator {
    std::int32_t Pitch = 0;
    std::int32_t Yaw = 0;
    std::int32_t Roll = 0;
};

// A canvas point in whole pixels.
struct Vector2 {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// A canvas point in fractional pixels.
struct Vector2F {
    float X = 0.0f;
    float Y = 0.0f;
};
