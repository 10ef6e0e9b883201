// Forced into every source of the world's Bullet and of the world itself (never into
// anything else): after the C library's own declarations, Bullet's calls of the float
// transcendental functions it uses (nm on its objects lists them) are renamed to the
// world's versions, which give the same bits on every platform. The C library's functions stay as they are for the rest of
// the process.
#pragma once

#include <math.h>
#ifdef __cplusplus
#include <cmath>
#endif

#include "world/own_math_names.h"

#define sinf slamforge_world_sinf
#define cosf slamforge_world_cosf
#define asinf slamforge_world_asinf
#define acosf slamforge_world_acosf
#define atan2f slamforge_world_atan2f
#define powf slamforge_world_powf
