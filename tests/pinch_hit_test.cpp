#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "boost/pinch_math.h"
#include "tests/plugin_fixture.h"
#include "tests/vector_matchers.h"
#include "tests/handle_balance.h"
#include "tests/worked_pinch.h"

namespace {

using ::testing::ElementsAreArray;
using standin::ObjectAddress;

using namespace worked_pinch;

// Which object a host call was made on; resolved to addresses once the world exists.
enum class On { Nothing, Server, Ball, Car };

// On::Nothing resolves to address 0, which stands for calls made on no object and for checks of a
// handle that came back null.
struct ExpectedCall {
    const char* operation;
    On on;
};

// What the hit reaches: the game as the host has it, and the calls the plugin then
// makes, in order.
struct HitCase {
    const char* name;
    bool enabled;
    bool serverPresent;
    bool ballPresent;
    bool carPresent;
    Vector ballLoc;
    Vector carVel;
    std::vector<ExpectedCall> calls;
};

std::ostream& operator<<(std::ostream& out, const HitCase& c) { return out << c.name; }

// The calls every hit past the gate begins with.
std::vector<ExpectedCall> Then(std::vector<ExpectedCall> head, const std::vector<ExpectedCall>& tail)
{
    // Head is taken by value, so the shared lists stay unchanged and calls can nest, as in
    // Then(Then(kFetch, kCheck), kBoost).
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
// The NoServer and NoBall cases stop at the IsNull that finds address 0, so they spell their calls
// out instead of using this list.
const std::vector<ExpectedCall> kFetch = {
    {"GetGameEventAsServer", On::Nothing}, {"IsNull", On::Server}, {"GetBall", On::Server}, {"IsNull", On::Ball}};
// The ball's location is read before the car's, so a ball that is too high is turned away after
// three calls, as BallTooHigh expects.
const std::vector<ExpectedCall> kCheck = {{"IsNull", On::Car},      {"IsNull", On::Ball},      {"GetLocation", On::Ball},
                                          {"GetLocation", On::Car}, {"GetVelocity", On::Car}, {"GetVelocity", On::Ball}};
// A pinch reads the car and ball again before the single SetVelocity on the ball.
const std::vector<ExpectedCall> kBoost = {{"IsNull", On::Ball},      {"IsNull", On::Car},
                                          {"GetLocation", On::Car},  {"GetLocation", On::Ball},
                                          {"GetVelocity", On::Ball}, {"SetVelocity", On::Ball}};

const HitCase kHitCases[] = {
    {"Disabled", false, true, true, true, kBallLoc, kCarVel, {}},
    {"NoServer", true, false, true, true, kBallLoc, kCarVel,
     {{"GetGameEventAsServer", On::Nothing}, {"IsNull", On::Nothing}}},
    {"NoBall", true, true, false, true, kBallLoc, kCarVel,
     {{"GetGameEventAsServer", On::Nothing}, {"IsNull", On::Server}, {"GetBall", On::Server}, {"IsNull", On::Nothing}}},
    {"NullCar", true, true, true, false, kBallLoc, kCarVel, Then(kFetch, {{"IsNull", On::Nothing}})},
    // A high ball is turned away before the car or any velocity is read.
    {"BallTooHigh", true, true, true, true, {0.0f, 0.0f, 151.0f}, kCarVel,
     Then(kFetch, {{"IsNull", On::Car}, {"IsNull", On::Ball}, {"GetLocation", On::Ball}})},
    {"CarNotComingDown", true, true, true, true, kBallLoc, {0.0f, 600.0f, 100.0f}, Then(kFetch, kCheck)},
    {"Pinch", true, true, true, true, kBallLoc, kCarVel, Then(Then(kFetch, kCheck), kBoost)},
};

std::vector<LoggedCall> Logged(const standin::Host& host)
{
    std::vector<LoggedCall> calls;
    for (const standin::HostCall& call : standin::HostOperations(host.Calls())) {
        calls.push_back({call.operation, call.object});
    }
    return calls;
}

int CountOf(const standin::Host& host, const std::string& operation)
{
    int count = 0;
    for (const standin::HostCall& call : host.Calls()) count += operation == call.operation ? 1 : 0;
    return count;
}

class PinchHitTest : public PluginTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PinchHitTest, CallsTheHostInOrderAndReleasesEveryHandle)
{
    const HitCase& c = GetParam();
    plugin->enabled = c.enabled;
    host.SetServer(c.serverPresent);
    const ObjectAddress ball = host.SetBall(c.ballLoc, kAtRest);
    // The ball is created before it is removed, so its address is still known for the velocity
    // check after the hit.
    if (!c.ballPresent) host.RemoveBall();
    const ObjectAddress car = c.carPresent ? host.AddCar(kCarLoc, c.carVel) : 0;

    // Logging starts only now, so the log holds just the calls the hit itself makes, matching the
    // expected lists.
    host.SetCallLogging(true);
    host.RaiseBallHit(car);

    const ObjectAddress server = c.serverPresent ? host.Server() : 0;
    std::vector<LoggedCall> expected;
    for (const ExpectedCall& call : c.calls) {
        // A removed ball resolves to 0 rather than its old address.
        const ObjectAddress object = call.on == On::Server ? server
                                     : call.on == On::Ball ? (c.ballPresent ? ball : 0)
                                     : call.on == On::Car  ? car
                                                           : 0;
        expected.push_back({call.operation, object});
    }
    EXPECT_THAT(Logged(host), ElementsAreArray(expected));

    // A boost means exactly one SetVelocity; without one, the banner must stay off and the ball
    // must still be at rest.
    const bool boosted = CountOf(host, "SetVelocity") == 1;
    EXPECT_EQ(plugin->bannerActive, boosted);
    if (!boosted) {
        EXPECT_THAT(host.Velocity(ball), VectorEq(kAtRest));
    }
    EXPECT_TRUE(HandlesBalanced(host));
    // No path through the hit may write to the console.
    EXPECT_TRUE(host.ConsoleLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Hits, PinchHitTest, ::testing::ValuesIn(kHitCases),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

// Boosts on the test clock, with the host's calls logged.
class PinchBannerTest : public ClockedPluginTest {
protected:
    PinchBannerTest() { host.SetCallLogging(true); }
};

TEST_F(PinchBannerTest, EachBoostRestartsTheBanner)
{
    // Five seconds in nanoseconds.
    const std::int64_t kFirstNs = 5'000'000'000;
    const ObjectAddress ball = host.SetBall(kBallLoc, kAtRest);
    const ObjectAddress car = host.AddCar(kCarLoc, kCarVel);

    TestClock::now = kFirstNs;
    host.RaiseBallHit(car);
    EXPECT_TRUE(plugin->bannerActive);
    EXPECT_EQ(plugin->bannerStart, kFirstNs);
    // Read once, right after the velocity was set.
    EXPECT_EQ(TestClock::reads, 1);
    std::vector<std::string> operations;
    for (const standin::HostCall& call : host.Calls()) {
        // Retain and release calls are skipped so the last two remaining operations can be
        // checked: SetVelocity, then the clock read.
        if (std::strcmp(call.operation, standin::kRetainCall) != 0 &&
            std::strcmp(call.operation, standin::kReleaseCall) != 0) {
            operations.push_back(call.operation);
        }
    }
    ASSERT_GE(operations.size(), 2u);
    EXPECT_EQ(operations.back(), standin::kClockReadCall);
    EXPECT_EQ(operations[operations.size() - 2], "SetVelocity");

    // The boosted ball now rises, so the next touch is no pinch and leaves the banner be.
    ASSERT_GT(host.Velocity(ball).Z, 0.0f);
    // Half a second later the rising ball gives no pinch, so the read count stays at 1 and the
    // banner start is unchanged.
    TestClock::now = kFirstNs + 500'000'000;
    host.RaiseBallHit(car);
    EXPECT_EQ(TestClock::reads, 1);
    EXPECT_EQ(plugin->bannerStart, kFirstNs);

    // No cool-down: a second pinch a second after the first boosts again.
    host.Place(ball, kBallLoc, kAtRest);
    TestClock::now = kFirstNs + 1'000'000'000;
    host.RaiseBallHit(car);
    EXPECT_TRUE(plugin->bannerActive);
    EXPECT_EQ(plugin->bannerStart, kFirstNs + 1'000'000'000);
    EXPECT_EQ(TestClock::reads, 2);
    EXPECT_EQ(CountOf(host, "SetVelocity"), 2);
    EXPECT_TRUE(HandlesBalanced(host));
}

TEST_F(PinchBannerTest, ZeroTargetSpeedStopsTheBallAndStillArmsTheBanner)
{
    // At a target speed of zero the boost still happens: SetVelocity runs once, leaves the ball at
    // rest, and the banner starts at clock 42.
    plugin->targetSpeedKph = 0.0f;
    const ObjectAddress ball = host.SetBall(kBallLoc, {300.0f, 0.0f, -50.0f});
    TestClock::now = 42;
    host.RaiseBallHit(host.AddCar(kCarLoc, kCarVel));

    EXPECT_EQ(CountOf(host, "SetVelocity"), 1);
    EXPECT_THAT(host.Velocity(ball), VectorEq(kAtRest));
    EXPECT_TRUE(plugin->bannerActive);
    EXPECT_EQ(plugin->bannerStart, 42);
}

// Every car's touch is judged, not only the first car's, and the shot is taken from
// the car that touched.
using PinchCarsTest = PluginTest;

TEST_F(PinchCarsTest, ASecondCarsPinchCounts)
{
    const ObjectAddress ball = host.SetBall(kBallLoc, kAtRest);
    // This car moves away from the ball, so its touch sets no velocity.
    const ObjectAddress leaving = host.AddCar(kCarLoc, {0.0f, -600.0f, -400.0f});
    const Vector otherLoc{-100.0f, 0.0f, 150.0f};
    const ObjectAddress pinching = host.AddCar(otherLoc, {500.0f, 0.0f, -300.0f});
    host.SetCallLogging(true);

    host.RaiseBallHit(leaving);
    EXPECT_EQ(CountOf(host, "SetVelocity"), 0);

    host.RaiseBallHit(pinching);
    EXPECT_EQ(CountOf(host, "SetVelocity"), 1);
    const Vector expected = slamforge::ComputePinchShot(otherLoc, kBallLoc, kAtRest, plugin->targetSpeedKph,
                                                        plugin->liftUps, plugin->directionBlend);
    EXPECT_THAT(host.Velocity(ball), VectorEq(expected));
    // The second car sits on the ball's −X side moving +X, so a large +X shot shows the shot was
    // taken from its location.
    EXPECT_GT(expected.X, 5000.0f);  // along the second car's line to the ball
    EXPECT_TRUE(plugin->bannerActive);
    EXPECT_TRUE(HandlesBalanced(host));
}

} // namespace
