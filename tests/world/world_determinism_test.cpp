// The same calls on new worlds give the same bits; a copy holds the same state and
// two copies play out alike.
#include <cstring>

#include <gtest/gtest.h>

#include "tests/world/trace_scene.h"
#include "tests/world/world_scene.h"

namespace {

using namespace world;

std::vector<BodyState> States(const World& w)
{
    std::vector<BodyState> states{w.Ball()};
    for (CarId car : w.Cars()) states.push_back(w.Car(car));
    return states;
}

bool SameBits(const std::vector<BodyState>& a, const std::vector<BodyState>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(BodyState)) == 0;
}

TEST(WorldDeterminism, TheSameInputsTwiceGiveTheSameBits)
{
    World first, second;
    const auto cars1 = world_test::SetUpTraceScene(first);
    const auto cars2 = world_test::SetUpTraceScene(second);
    float travelled = 0.0f;
    for (int i = 0; i < 20 * kStepsPerSecond; ++i) {
        world_test::StepTraceScene(first, cars1);
        world_test::StepTraceScene(second, cars2);
        ASSERT_TRUE(SameBits(States(first), States(second))) << "step " << i;
        travelled += world_test::Speed(first.Ball().velocity) * kStepSeconds;
    }
    EXPECT_GT(travelled, 1000.0f) << "the scene moves the ball";
}

TEST(WorldDeterminism, ACopyHoldsTheStateAndCopiesPlayOutAlike)
{
    World w;
    const auto cars = world_test::SetUpTraceScene(w);
    for (int i = 0; i < 3 * kStepsPerSecond; ++i) world_test::StepTraceScene(w, cars);
    const auto copy1 = w.Copy();
    const auto copy2 = w.Copy();
    EXPECT_TRUE(SameBits(States(w), States(*copy1)));
    EXPECT_EQ(copy1->Cars(), cars);
    EXPECT_EQ(copy1->StepCount(), w.StepCount());
    for (CarId car : cars) {
        const CarInput a = w.CarInputOf(car), b = copy1->CarInputOf(car);
        EXPECT_TRUE(a.throttle == b.throttle && a.steer == b.steer && a.jump == b.jump && a.dive == b.dive &&
                    a.pitch == b.pitch && a.yaw == b.yaw && a.roll == b.roll);
    }
    for (int i = 0; i < 2 * kStepsPerSecond; ++i) {
        world_test::StepTraceScene(*copy1, cars);
        world_test::StepTraceScene(*copy2, cars);
    }
    EXPECT_TRUE(SameBits(States(*copy1), States(*copy2)));
    EXPECT_EQ(copy1->AddCar(world_test::CarOnFloor(0.0f, 0.0f)), static_cast<CarId>(cars.size())) << "numbering goes on";
}

} // namespace
