#pragma once

namespace slamforge {

// Upper bound first, then lower bound: a not-a-number value ends at `hi`.
inline float Clamp(float x, float lo, float hi)
{
    const float upper = x < hi ? x : hi;
    return upper > lo ? upper : lo;
}

} // namespace slamforge
