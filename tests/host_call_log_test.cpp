// What a host relies on beyond the final balance of handles: the call log, with its
// handle traffic and steady-clock reads, pinned call by call for a boosted hit, a frame
// showing the banner and the world text, and an idle frame.

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/handle_balance.h"
#include "tests/overlay_frame.h"

namespace {

using ::testing::ElementsAreArray;
using standin::ObjectAddress;

// The order of the handles made for one call's arguments, and of their releases, is the
// compiler's (argument evaluation order, and who destroys the parameters): each run of
// retains, and each run of releases, is compared as a set.
std::vector<LoggedCall> Normalized(std::vector<LoggedCall> calls)
{
    for (auto run = calls.begin(); run != calls.end();) {
        const std::string& operation = run->operation;
        auto end = std::find_if(run, calls.end(), [&](const LoggedCall& c) { return c.operation != operation; });
        if (operation == standin::kRetainCall || operation == standin::kReleaseCall) {
            std::sort(run, end, [](const LoggedCall& a, const LoggedCall& b) { return a.object < b.object; });
        }
        run = end;
    }
    return calls;
}

std::vector<LoggedCall> Logged(const standin::Host& host)
{
    std::vector<LoggedCall> calls;
    for (const standin::HostCall& call : host.Calls()) calls.push_back({call.operation, call.object});
    return Normalized(calls);
}

int ClockReads(const standin::Host& host)
{
    int reads = 0;
    for (const standin::HostCall& call : host.Calls()) reads += call.operation == std::string(standin::kClockReadCall);
    return reads;
}

const LoggedCall kClockRead{standin::kClockReadCall, 0};
LoggedCall Retain(ObjectAddress object) { return {standin::kRetainCall, object}; }
LoggedCall Release(ObjectAddress object) { return {standin::kReleaseCall, object}; }

using HostCallLogTest = OverlayTest;

TEST_F(HostCallLogTest, ABoostedHitGivesEachCheckFreshCopiesAndReadsTheClockOnceAfterTheShot)
{
    const ObjectAddress ball = host.SetBall({0.0f, 0.0f, 93.0f}, {0.0f, 0.0f, 0.0f});
    const ObjectAddress car = host.AddCar({0.0f, -120.0f, 180.0f}, {0.0f, 600.0f, -400.0f});
    const ObjectAddress server = host.Server();
    host.SetCallLogging(true);
    host.RaiseBallHit(car);

    const std::vector<LoggedCall> expected = Normalized({
        Retain(car),  // the host's caller, made into a handle for the hook
        {"GetGameEventAsServer", 0}, Retain(server), {"IsNull", server},
        {"GetBall", server}, Retain(ball), {"IsNull", ball},
        Retain(ball), Retain(car),  // CheckPinchHit's own copies
        {"IsNull", car}, {"IsNull", ball},
        {"GetLocation", ball}, {"GetLocation", car}, {"GetVelocity", car}, {"GetVelocity", ball},
        Retain(ball), Retain(car),  // fresh copies for ApplyPinchBoost
        {"IsNull", ball}, {"IsNull", car},
        {"GetLocation", car}, {"GetLocation", ball}, {"GetVelocity", ball},
        {"SetVelocity", ball}, kClockRead,
        // Both copies of each check, the hook's ball and server, and the caller's handle.
        Release(ball), Release(car), Release(ball), Release(car), Release(ball), Release(server), Release(car),
    });
    EXPECT_THAT(Logged(host), ElementsAreArray(expected));
    EXPECT_TRUE(HandlesBalanced(host));
}

TEST_F(HostCallLogTest, AShowingFrameGivesEachRoutineItsOwnCanvasCopyAndReleasesTheCameraLast)
{
    // Looking along +Y from the origin: only the orange anchor is in view.
    host.SetCamera({0.0f, 0.0f, 300.0f}, {0, 16384, 0});
    ArmBanner(0);
    TestClock::now = 500 * kNsPerMs;
    const ObjectAddress canvas = host.Canvas();
    const ObjectAddress camera = host.Camera();
    host.SetCallLogging(true);
    host.DrawFrame();

    const std::vector<LoggedCall> expected = Normalized({
        Retain(canvas),  // the host's canvas, made into a handle for the drawable
        {"GetSize", canvas}, {"SetColor", canvas}, {"SetPosition", canvas}, {"DrawString", canvas},
        Retain(canvas),  // RenderBanner's copy
        kClockRead,
        {"GetSize", canvas}, {"SetColor", canvas}, {"SetPosition", canvas}, {"DrawString", canvas},
        Release(canvas),
        Retain(canvas),  // RenderWorldText's copy
        kClockRead,
        {"GetCamera", 0}, Retain(camera), {"IsNull", camera},
        {"GetLocation", camera}, {"GetRotation", camera},
        Retain(canvas),  // ComputeWorldTextScale's copy
        {"GetRotation", camera}, {"GetLocation", camera}, {"GetRotation", camera},
        {"ProjectF", canvas}, {"ProjectF", canvas},
        Release(canvas),
        {"ProjectF", canvas}, {"GetSize", canvas}, {"SetColor", canvas}, {"SetPosition", canvas},
        {"DrawString", canvas},
        Release(camera),
        Release(canvas), Release(canvas),
    });
    EXPECT_THAT(Logged(host), ElementsAreArray(expected));
    EXPECT_TRUE(HandlesBalanced(host));
}

TEST_F(HostCallLogTest, AnIdleFrameReadsNoClock)
{
    host.SetCamera({0.0f, 0.0f, 300.0f}, {0, 16384, 0});
    const ObjectAddress canvas = host.Canvas();
    host.SetCallLogging(true);
    host.DrawFrame();

    const std::vector<LoggedCall> expected = Normalized({
        Retain(canvas),
        {"GetSize", canvas}, {"SetColor", canvas}, {"SetPosition", canvas}, {"DrawString", canvas},
        Retain(canvas), Release(canvas),  // RenderBanner: nothing showing
        Retain(canvas), Release(canvas),  // RenderWorldText: nothing showing
        Release(canvas),
    });
    EXPECT_THAT(Logged(host), ElementsAreArray(expected));
}

// Over a banner's life: two reads while it shows, one in the frame that clears it,
// none once it is gone.
TEST_F(HostCallLogTest, AFrameReadsTheClockAtMostTwice)
{
    host.SetCamera({0.0f, 0.0f, 300.0f}, {0, 16384, 0});
    ArmBanner(0);
    host.SetCallLogging(true);
    struct Case {
        std::int64_t nowNs;
        int reads;
    };
    const Case cases[] = {{0, 2}, {1999 * kNsPerMs, 2}, {2 * kNsPerSecond, 1}, {3 * kNsPerSecond, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nowNs);
        TestClock::now = c.nowNs;
        host.ClearCalls();
        host.DrawFrame();
        EXPECT_EQ(ClockReads(host), c.reads);
    }
}

} // namespace
