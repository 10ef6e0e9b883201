// The same calls on new worlds give the same bits; a copy holds the same state and
// two copies play out alike.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/world/trace_scene.h"
#include "tests/world/world_scene.h"
#include "world/arena.h"

namespace {

using namespace world;

// Collects the ball first, then each car in the order Cars() lists them, so SameBits compares body
// against body by position.
std::vector<BodyState> States(const World& w)
{
    std::vector<BodyState> states{w.Ball()};
    for (CarId car : w.Cars()) states.push_back(w.Car(car));
    return states;
}

// Compares the states byte by byte, so two floats that compare equal but differ in bits (0 and -0)
// count as different; a size mismatch returns false before any bytes are read.
bool SameBits(const std::vector<BodyState>& a, const std::vector<BodyState>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(BodyState)) == 0;
}

TEST(WorldDeterminism, TheSameInputsTwiceGiveTheSameBits)
{
    // Two fresh worlds get the same setup and step calls, and the check runs after every step so a
    // failure names the first step where they part.
    World first, second;
    const auto cars1 = world_test::SetUpTraceScene(first);
    const auto cars2 = world_test::SetUpTraceScene(second);
    float travelled = 0.0f;
    for (int i = 0; i < 20 * kStepsPerSecond; ++i) {
        world_test::StepTraceScene(first, cars1);
        world_test::StepTraceScene(second, cars2);
        ASSERT_TRUE(SameBits(States(first), States(second))) << "step " << i;
        // The distance the ball covers, speed times step length summed, shows the scene actually
        // moves it.
        travelled += world_test::Speed(first.Ball().velocity) * kStepSeconds;
    }
    EXPECT_GT(travelled, 1000.0f) << "the scene moves the ball";
}

TEST(WorldDeterminism, ACopyHoldsTheStateAndCopiesPlayOutAlike)
{
    World w;
    const auto cars = world_test::SetUpTraceScene(w);
    for (int i = 0; i < 3 * kStepsPerSecond; ++i) world_test::StepTraceScene(w, cars);
    // Both copies are taken at the same moment, after three seconds of play.
    const auto copy1 = w.Copy();
    const auto copy2 = w.Copy();
    EXPECT_TRUE(SameBits(States(w), States(*copy1)));
    EXPECT_EQ(copy1->Cars(), cars);
    EXPECT_EQ(copy1->StepCount(), w.StepCount());
    for (CarId car : cars) {
        // The held inputs travel with the copy, so stepping it without setting inputs plays on as
        // the original would.
        const CarInput a = w.CarInputOf(car), b = copy1->CarInputOf(car);
        EXPECT_TRUE(a.throttle == b.throttle && a.steer == b.steer && a.jump == b.jump && a.dive == b.dive &&
                    a.pitch == b.pitch && a.yaw == b.yaw && a.roll == b.roll);
    }
    // Identical calls on the two copies must leave them bit-identical.
    for (int i = 0; i < 2 * kStepsPerSecond; ++i) {
        world_test::StepTraceScene(*copy1, cars);
        world_test::StepTraceScene(*copy2, cars);
    }
    EXPECT_TRUE(SameBits(States(*copy1), States(*copy2)));
    // Car ids run on from the existing ones: with n cars, the next AddCar returns n.
    EXPECT_EQ(copy1->AddCar(world_test::CarOnFloor(0.0f, 0.0f)), static_cast<CarId>(cars.size())) << "numbering goes on";
}

// A copy made while the ball is slow comes to rest in the same step as the world it
// was copied from (it carries the count towards rest), and a copy of a ball at rest is at rest.
TEST(WorldDeterminism, ACopyCarriesTheBallsRestAndItsCountTowardsIt)
{
    World w;
    // Rolling without slipping: spin about Y is the speed over the ball's rest height (v = ω r).
    BodyState ball = world_test::At({0.0f, 0.0f, kBallRestHeightUu}, {30.0f, 0.0f, 0.0f});
    ball.angularVelocity = {0.0f, 30.0f / kBallRestHeightUu, 0.0f};
    w.PlaceBall(ball);
    // 200 steps before the copy plus 99 after make 299, one short of the 300 slow steps that bring
    // rest, so both worlds must count the same steps.
    for (int i = 0; i < 200; ++i) w.Step();
    const auto copy = w.Copy();
    for (int i = 0; i < 99; ++i) {
        w.Step();
        copy->Step();
    }
    EXPECT_FALSE(w.BallAtRest());
    EXPECT_FALSE(copy->BallAtRest());
    w.Step();
    copy->Step();
    EXPECT_TRUE(w.BallAtRest()) << "300 steps slow";
    EXPECT_TRUE(copy->BallAtRest()) << "the copy counted the 200 before it";
    EXPECT_TRUE(SameBits(States(w), States(*copy)));
    EXPECT_TRUE(w.Copy()->BallAtRest());
}

} // namespace

namespace {

using namespace world;

// Random placements up to the speed and spin caps and random held inputs for up to
// eight cars, ten simulated seconds each (a fixed seed): every body stays finite and
// inside the arena after every step (a car's box: its origin may dip below the floor
// when it lands hard), and every car's state can be placed again.
TEST(WorldRobustness, RandomScenesStayFiniteAndInsideTheArena)
{
    std::uint32_t seed = 7u;
    // A linear congruential generator with a fixed seed makes every run draw the same scenes; the
    // top 24 bits over 2^24 give a value in [0, 1), scaled to [low, high).
    auto random = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto randomVector = [&](float length) {
        Vector v{random(-1.0f, 1.0f), random(-1.0f, 1.0f), random(-1.0f, 1.0f)};
        const float l = Length(v);
        // A random point in the cube, scaled to the wanted length; near zero it falls back to the
        // zero vector rather than dividing by a tiny length.
        return l > 1e-3f ? Scale(v, length / l) : Vector{};
    };
    auto randomState = [&](float maxSpeed, float maxSpin) {
        BodyState s;
        s.location = {random(-4000.0f, 4000.0f), random(-5900.0f, 5900.0f), random(0.0f, 2044.0f)};
        s.velocity = randomVector(random(0.0f, maxSpeed));
        // Pitch stays within ±16000 units, just under a quarter turn (16384 of 2^16).
        s.rotation = Rotator{static_cast<std::int32_t>(random(-16000.0f, 16000.0f)),
                             static_cast<std::int32_t>(random(-32768.0f, 32767.0f)),
                             static_cast<std::int32_t>(random(-32768.0f, 32767.0f))};
        s.angularVelocity = randomVector(random(0.0f, maxSpin));
        return s;
    };
    for (int scene = 0; scene < 12; ++scene) {
        World w;
        BodyState ball;
        do ball = randomState(kMaxBallSpeedUps, kMaxBallSpinRadps);
        while (w.PlaceBall(ball) != Placement::Ok);
        // Car counts cycle 1 to 8 across the twelve scenes.
        const int carCount = 1 + scene % 8;
        std::vector<CarId> cars;
        while (static_cast<int>(cars.size()) < carCount) {
            const CarId car = w.AddCar(randomState(kMaxCarSpeedUps, kMaxCarSpinRadps));
            // A rejected placement returns kNoCar, so the loop draws again until enough cars are
            // in.
            if (car != kNoCar) cars.push_back(car);
        }
        for (int step = 0; step < 10 * kStepsPerSecond; ++step) {
            // New random inputs every 60 steps, half a second, so each car holds an input long
            // enough to act.
            if (step % 60 == 0)
                for (CarId car : cars) {
                    CarInput input;
                    input.throttle = random(-1.0f, 1.0f);
                    input.steer = random(-1.0f, 1.0f);
                    input.pitch = random(-1.0f, 1.0f);
                    input.yaw = random(-1.0f, 1.0f);
                    input.roll = random(-1.0f, 1.0f);
                    input.jump = random(0.0f, 1.0f) < 0.5f;
                    input.boost = random(0.0f, 1.0f) < 0.5f;
                    input.handbrake = random(0.0f, 1.0f) < 0.3f;
                    input.dive = random(0.0f, 1.0f) < 0.2f;
                    w.SetCarInput(car, input);
                }
            w.Step();
            const BodyState b = w.Ball();
            ASSERT_TRUE(IsFinite(b.location) && IsFinite(b.velocity) && IsFinite(b.angularVelocity))
                << "scene " << scene << " step " << step;
            ASSERT_TRUE(InsideArena(b.location)) << "ball, scene " << scene << " step " << step;
            for (CarId car : cars) {
                const BodyState c = w.Car(car);
                ASSERT_TRUE(IsFinite(c.location) && IsFinite(c.velocity) && IsFinite(c.angularVelocity))
                    << "car " << car << ", scene " << scene << " step " << step;
                // A car is tested by its box centre, not its origin, because a hard landing can
                // dip the origin below the floor.
                ASSERT_TRUE(InsideArena(CarBoxCenter(c))) << "car " << car << ", scene " << scene << " step " << step;
                // Any other placement result, such as an overlap, is allowed here; only
                // OutsideArena fails.
                ASSERT_NE(CheckCarPlacement(c), Placement::OutsideArena) << "car " << car << ", scene " << scene << " step " << step;
            }
        }
    }
}

} // namespace
