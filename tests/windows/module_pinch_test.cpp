// Pinches through the built module, loaded at run time: the shot is the module's own
// 32-bit arithmetic as the Windows compiler built it, with the settings changed the
// player's way, on the console. It must be the Linux module's to the bit: the expected
// velocities are what the Linux build prints with %.9g (the worked examples, to two
// decimals, and the transcripts' ball lines), which reads back as the same float.
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/plugin_loader.h"
#include "standin/standin_host.h"
#include "tests/handle_balance.h"
#include "tests/worked_pinch.h"

namespace {

struct PinchCase {
    const char* name;
    std::vector<std::string> commands; // entered on the console before the hit
    Vector ballVel;
    Vector carVel;
    Vector expected; // the ball's velocity after the hit
};

std::ostream& operator<<(std::ostream& out, const PinchCase& c) { return out << c.name; }

using namespace worked_pinch;
const Vector kShotFromRest{0.0f, 5553.97559f, 132.502197f};

const PinchCase kCases[] = {
    {"BallAtRest", {}, kAtRest, kCarVel, kShotFromRest},
    {"BallRolling", {}, kRolling, kCarVel, {961.072815f, 5471.68652f, 34.431736f}},
    {"CarFallingStraightDown", {}, kAtRest, {0.0f, 0.0f, -500.0f}, kShotFromRest},
    {"CarMovingAwayIsNoPinch", {}, kRolling, {0.0f, -600.0f, -400.0f}, kRolling},
    {"DisabledFromTheConsole", {"sf_toggle"}, kRolling, kCarVel, kRolling},
    {"BallAboveTheHeightSetOnTheConsole", {"sf_setheight 92.5"}, kRolling, kCarVel, kRolling},
    {"NoLiftSetOnTheConsole", {"sf_setlift 0"}, kAtRest, kCarVel, {0.0f, 5555.55566f, 0.0f}},
    {"FullBlendTowardsTheShot", {"sf_setblend 1", "sf_setlift 0"}, kRolling, kCarVel, {0.0f, 5555.55566f, 0.0f}},
    {"HighestSpeedIs6000", {"sf_setspeed 500", "sf_setlift 0", "sf_setblend 1"}, kRolling, kCarVel,
     {0.0f, 6000.0f, 0.0f}},
};

std::uint32_t Bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Equal bits: a zero's sign counts too.
void ExpectSameFloat(const char* component, float actual, float expected)
{
    EXPECT_EQ(Bits(actual), Bits(expected)) << component << ": " << actual << ", expected " << expected;
}

class ModulePinchTest : public ::testing::TestWithParam<PinchCase> {};

TEST_P(ModulePinchTest, SetsTheShotOnTheBall)
{
    const PinchCase& c = GetParam();
    standin::Host host;
    std::string error;
    auto loaded = standin::LoadedPlugin::Load(host, SLAMFORGE_MODULE_PATH, error);
    ASSERT_NE(loaded, nullptr) << error;
    for (const std::string& command : c.commands) host.Execute(command);

    const auto ball = host.SetBall(kBallLoc, c.ballVel);
    const auto car = host.AddCar(kCarLoc, c.carVel);
    host.RaiseBallHit(car);

    const Vector velocity = host.Velocity(ball);
    ExpectSameFloat("X", velocity.X, c.expected.X);
    ExpectSameFloat("Y", velocity.Y, c.expected.Y);
    ExpectSameFloat("Z", velocity.Z, c.expected.Z);
    EXPECT_TRUE(HandlesBalanced(host));
}

INSTANTIATE_TEST_SUITE_P(Hits, ModulePinchTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PinchCase>& info) { return std::string(info.param.name); });

} // namespace
