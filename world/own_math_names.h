// The world's own float transcendental functions under plain C names, so that
// Bullet's sources can be pointed at them by name (world/bullet_math_names.h).
// Defined in world/own_math.cpp; the world's code calls them through world/own_math.h.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

float slamforge_world_sinf(float x);
float slamforge_world_cosf(float x);
float slamforge_world_asinf(float x);
float slamforge_world_acosf(float x);
float slamforge_world_atan2f(float y, float x);
float slamforge_world_powf(float x, float y);

#ifdef __cplusplus
}
#endif
