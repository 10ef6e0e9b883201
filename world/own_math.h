// The world's own float sine, cosine, arc sine, arc cosine, two-argument arc tangent
// and power: the transcendental functions Bullet's core calls. The C runtimes of Linux
// and Windows round some results of these differently in the last digit; the world
// must give the same bits on both, so it (and the Bullet it builds) uses these
// instead: plain arithmetic in double with our own range reduction and series, rounded
// to float once, no C runtime call. Results are within one float ulp of the exact
// value over the whole float range.
#pragma once

#include "world/own_math_names.h"

namespace world {

inline float Sin(float x) { return slamforge_world_sinf(x); }
inline float Cos(float x) { return slamforge_world_cosf(x); }
inline float Asin(float x) { return slamforge_world_asinf(x); }
inline float Acos(float x) { return slamforge_world_acosf(x); }
inline float Atan2(float y, float x) { return slamforge_world_atan2f(y, x); }
inline float Pow(float x, float y) { return slamforge_world_powf(x, y); }

} // namespace world
