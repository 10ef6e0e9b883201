// The stand-in host's bodies in its physical world: the objects it keeps for them, and
// the numbers it keeps of bodies the world cannot hold.
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "standin/standin_host.h"

namespace {

// A script's `ball off` and `ball`, `camera off` and `camera`, a million times over, once
// left an object behind each time. Now an object goes when it is taken off, or with the
// last handle to it while one remains.
TEST(HostObjects, TakingBodiesOffAndOnAgainKeepsTheTableBounded)
{
    standin::Host host;
    host.SetBall(Vector{0, 0, 92.75f}, Vector{});
    host.SetCamera(Vector{0, -1000, 300}, Rotator{});
    const std::size_t objects = host.ObjectCount();
    for (int i = 0; i < 100000; ++i) {
        host.RemoveBall();
        host.SetBall(Vector{0, 0, 92.75f}, Vector{0, 100, 0});
        host.RemoveCamera();
        host.SetCamera(Vector{0, -1000, 300}, Rotator{});
    }
    EXPECT_EQ(host.ObjectCount(), objects);

    // A handle the plugin still holds keeps the old ball readable until it goes.
    const standin::ObjectAddress held = host.Ball();
    host.Retain(held);
    host.RemoveBall();
    EXPECT_FALSE(host.IsNull(held));
    EXPECT_EQ(host.Location(held).Z, 92.75f);
    host.SetBall(Vector{0, 0, 92.75f}, Vector{});
    EXPECT_NE(host.Ball(), held);
    EXPECT_EQ(host.ObjectCount(), objects + 1);
    host.Release(held);
    EXPECT_EQ(host.ObjectCount(), objects);
    EXPECT_TRUE(host.IsNull(held));
    EXPECT_EQ(host.UnbalancedReleases(), 0);
}

bool SameBits(Vector a, Vector b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What the world cannot hold as given stays with the host, exactly as placed and out of
// play; a fit place puts the body back into the world.
TEST(HostObjects, BodiesTheWorldCannotHoldKeepTheirNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Vector location, velocity;
    } cases[] = {
        {"not a number", {nan, 0, 92.75f}, {0, 0, 0}},
        {"infinitely fast", {0, 0, 92.75f}, {0, std::numeric_limits<float>::infinity(), 0}},
        {"infinitely fast one way, not a number the other", {0, 0, 92.75f}, {-std::numeric_limits<float>::infinity(), nan, 0}},
        {"inside the floor", {0, 0, 10}, {0, 0, 0}},
        {"outside the arena", {0, 90000, 92.75f}, {0, 0, 0}},
        {"faster than the world lets a ball go", {0, 0, 92.75f}, {0, 1e30f, 0}},
    };
    for (const auto& c : cases) {
        standin::Host host;
        const standin::ObjectAddress ball = host.SetBall(c.location, c.velocity);
        EXPECT_FALSE(host.InWorld(ball)) << c.name;
        EXPECT_FALSE(host.PhysicalWorld().HasBall()) << c.name;
        host.Step();
        EXPECT_TRUE(SameBits(host.Location(ball), c.location)) << c.name;
        EXPECT_TRUE(SameBits(host.Velocity(ball), c.velocity)) << c.name;
        host.Place(ball, Vector{0, 0, 92.75f}, Vector{0, 300, 0});
        EXPECT_TRUE(host.InWorld(ball)) << c.name;
        host.Step();
        EXPECT_GT(host.Location(ball).Y, 0.0f) << c.name;
    }

    // A car whose velocity points nowhere (not finite) faces no travel: placed unturned.
    standin::Host host;
    const standin::ObjectAddress car =
        host.AddCar(Vector{0, 0, 18}, Vector{-std::numeric_limits<float>::infinity(), nan, 0});
    EXPECT_FALSE(host.InWorld(car));
    EXPECT_EQ(host.Rotation(car).Yaw, 0);
}

// A touch tells whether the hit event's handlers changed the ball's velocity: any bit
// of it, the step it came in, and the velocities before and after.
TEST(HostTouches, ChangedWhenTheHandlersLeftTheBallAnotherVelocity)
{
    const struct {
        const char* name;
        Vector (*leave)(Vector came);  // what the handler sets, from what the ball came with
        bool changed;
    } cases[] = {
        {"set as it came", [](Vector came) { return came; }, false},
        {"a shot", [](Vector) { return Vector{0.0f, 5548.25146f, 284.789642f}; }, true},
        {"the last bit of one component",
         [](Vector came) { return Vector{came.X, came.Y, std::nextafter(came.Z, -1e9f)}; }, true},
    };
    for (const auto& c : cases) {
        standin::Host host;
        const standin::ObjectAddress ball = host.SetBall(Vector{0, 0, 92.75f}, Vector{0.0f, 250.0f, -5.0f});
        const standin::ObjectAddress car = host.AddCar(Vector{0, -300, 18}, Vector{});
        Vector came{}, left{};
        host.AddHook(standin::Hook{standin::Host::kBallHitEvent,
                                   [&](standin::ObjectAddress, void*, std::string) {
                                       came = host.Velocity(ball);
                                       left = c.leave(came);
                                       host.SetVelocity(ball, left);
                                   },
                                   1});
        for (int i = 0; i < 3; ++i) host.Step();
        const standin::StepEvents& events = host.Hit(car);
        EXPECT_TRUE(events.hit) << c.name;
        EXPECT_TRUE(events.goals.empty()) << c.name;
        ASSERT_EQ(events.touches.size(), 1u) << c.name;
        const standin::BallTouch& touch = events.touches[0];
        EXPECT_EQ(touch.car, car) << c.name;
        EXPECT_EQ(touch.step, 3) << c.name;
        EXPECT_TRUE(SameBits(touch.ballBefore, came)) << c.name;
        EXPECT_TRUE(SameBits(touch.ballAfter, left)) << c.name;
        EXPECT_EQ(touch.changed, c.changed) << c.name;
    }
}

// A touch in a step is told by the step that made it, with the step it came in.
TEST(HostTouches, AStepReturnsItsTouchesWithTheirStep)
{
    standin::Host host;
    host.SetBall(Vector{0, 0, 92.75f}, Vector{});
    const standin::ObjectAddress car = host.AddCar(Vector{0, -300, 18}, Vector{0, 600, 0});
    std::int64_t steps = 0;
    for (; steps < 240; ++steps) {
        const standin::StepEvents& events = host.Step();
        EXPECT_FALSE(events.hit);
        const std::vector<standin::BallTouch>& touches = events.touches;
        if (touches.empty()) continue;
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_EQ(touches[0].car, car);
        EXPECT_EQ(touches[0].step, steps);
        EXPECT_FALSE(touches[0].changed) << "no handler changed it";
        EXPECT_TRUE(SameBits(touches[0].ballBefore, touches[0].ballAfter));
        break;
    }
    EXPECT_LT(steps, 240) << "the car never reached the ball";
}

} // namespace
