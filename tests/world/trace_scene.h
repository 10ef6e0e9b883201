// A fixed scene: the ball and eight cars, each driven by its own rules of input
// (throttle, steering, boost, handbrake, jumps, double jumps, dodges, dives, air
// control) from the world's state.
// The trace program prints it; the determinism test plays it twice.
#pragma once

#include <cstdint>
#include <vector>

#include "world/rotation.h"
#include "world/vector_math.h"
#include "world/world.h"

namespace world_test {

inline std::vector<world::CarId> SetUpTraceScene(world::World& w)
{
    world::BodyState ball;
    ball.location = {0.0f, 0.0f, 400.0f};
    ball.velocity = {300.0f, -200.0f, 0.0f};
    w.PlaceBall(ball);
    std::vector<world::CarId> cars;
    for (int i = 0; i < 8; ++i) {
        world::BodyState car;
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        car.location = {-2800.0f + 800.0f * static_cast<float>(i), side * 2500.0f, world::kCarRestHeightUu};
        car.rotation.Yaw = side < 0.0f ? 16384 : -16384;  // facing the middle
        cars.push_back(w.AddCar(car));
    }
    return cars;
}

// The input car `index` holds in the coming step: it chases the ball, boosting when far,
// jumps at it when close and then dives, dodges sideways or jumps again, backs off now
// and then with the handbrake held, and presses jump when off its wheels (a second
// jump, or a righting jump when stuck). Depends only on the world's state and the step
// number.
inline world::CarInput TraceSceneInput(const world::World& w, world::CarId car, int index)
{
    const std::int64_t step = w.StepCount();
    const world::BodyState me = w.Car(car);
    const world::BodyState ball = w.Ball();
    const world::Axes axes = world::AxesOf(me.rotation);
    const Vector to = world::Sub(ball.location, me.location);
    const float distance = world::Length(to);
    const float across = axes.forward.X * to.Y - axes.forward.Y * to.X;  // + when the ball is towards +yaw
    world::CarInput input;
    const std::int64_t phase = (step + 53 * index) % 720;  // a six-second cycle
    input.throttle = phase < 600 ? 1.0f : -1.0f;
    input.steer = distance > 1.0f ? across / (0.3f * distance) : 0.0f;
    const std::int64_t sinceClose = (step + 11 * index) % 90;
    const bool close = distance < 600.0f + 150.0f * static_cast<float>(index % 3);
    input.jump = (close && sinceClose < 8) || (!w.CarOnWheels(car) && phase % 120 < 4);
    input.dive = close && sinceClose >= 30 && sinceClose < 34 && index % 2 == 0;
    input.pitch = sinceClose >= 10 && sinceClose < 28 ? (index % 2 == 0 ? -1.0f : 0.5f) : 0.0f;
    input.yaw = index % 4 == 1 ? input.steer : 0.0f;
    // Odd cars jump again when close: a sideways dodge for some, a double jump for others.
    if (close && index % 2 == 1 && sinceClose >= 30 && sinceClose < 33) {
        input.jump = true;
        input.pitch = 0.0f;
        input.yaw = index % 4 == 1 ? 1.0f : 0.0f;
    }
    input.boost = !close && phase < 600 && distance > 1500.0f && phase % 240 < 150;
    input.handbrake = phase >= 600 && index % 3 == 0;
    input.roll = index % 4 == 3 && sinceClose < 20 ? 0.5f : 0.0f;
    return input;
}

inline void StepTraceScene(world::World& w, const std::vector<world::CarId>& cars, world::TouchCallback callback = nullptr)
{
    for (std::size_t i = 0; i < cars.size(); ++i)
        w.SetCarInput(cars[i], TraceSceneInput(w, cars[i], static_cast<int>(i)));
    w.Step(callback, nullptr);
}

} // namespace world_test
