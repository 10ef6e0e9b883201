// Small helpers for the world's tests: placing bodies, speeds, and a touch recorder.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "world/rotation.h"
#include "world/vector_math.h"
#include "world/world.h"

namespace world_test {

// One step in seconds, in double: the hand-worked figures the rules are checked against.
inline constexpr double kDt = 1.0 / 120.0;

inline float Speed(Vector v) { return world::Length(v); }

inline world::BodyState At(Vector location, Vector velocity = {}, Rotator rotation = {})
{
    world::BodyState state;
    state.location = location;
    state.velocity = velocity;
    state.rotation = rotation;
    return state;
}

// A ball resting on the floor at (x, y).
inline world::BodyState BallOnFloor(float x, float y) { return At({x, y, world::kBallRestHeightUu}); }
// A car on its wheels at (x, y), facing `yaw`, moving forward at `speed`.
inline world::BodyState CarOnFloor(float x, float y, std::int32_t yaw = 0, float speed = 0.0f)
{
    const float radians = world::RadiansOf(yaw);
    return At({x, y, world::kCarRestHeightUu}, {speed * std::cos(radians), speed * std::sin(radians), 0.0f},
              Rotator{0, yaw, 0});
}

// Every touch the world raises, with what the handler saw; `onTouch` may act on it.
struct TouchLog {
    struct Touch {
        std::int64_t step;
        world::CarId car;
        world::BodyState carState;
        world::BodyState ballState;
    };
    std::vector<Touch> touches;
    std::function<void(world::World&, world::CarId)> onTouch;

    void operator()(world::World& w, world::CarId car)
    {
        touches.push_back({w.StepCount(), car, w.Car(car), w.Ball()});
        if (onTouch) onTouch(w, car);
    }
};

} // namespace world_test
