#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/overlay_frame.h"

namespace {

using ::testing::ElementsAre;

using OverlayBannerTest = OverlayTest;

TEST_F(OverlayBannerTest, CreditLineAndBannerSitAtFixedSharesOfTheCanvas)
{
    struct Case {
        int width, height;
        Vector2 credit, banner;
    };
    // Both texts share an x of about 46% of the width, 883 of 1920 and 588 of 1280. The credit
    // line sits near 6% of the height (64 of 1080) and the banner near 56% (604 of 1080), so each
    // pair scales with the canvas.
    const Case cases[] = {
        {1920, 1080, {883, 64}, {883, 604}},
        {1280, 720, {588, 43}, {588, 403}},
        {2560, 1440, {1177, 86}, {1177, 806}},
    };
    // Armed at time 0 while the clock is left where it is, so every canvas size draws the banner.
    ArmBanner(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        host.SetCanvasSize(c.width, c.height);
        EXPECT_THAT(Frame(), ElementsAre(CreditLine(c.credit), Banner(c.banner)));
    }
}

TEST_F(OverlayBannerTest, TimelineOfBoostsAndFrames)
{
    enum class Action { Frame, Boost };
    struct Step {
        const char* what;
        std::int64_t atNs;
        Action action;
        bool bannerDrawn;   // frames only
        bool activeAfter;   // frames only
    };
    // A second boost at 2.5 s restarts the display rather than adding to it. The frame at 3 s, 2 s
    // after the first boost, therefore still shows the banner, and only the frame at exactly 4.5 s
    // clears bannerActive. Boost steps only arm the banner; the following frame decides what is
    // drawn.
    const Step steps[] = {
        {"idle frame", 1 * kNsPerSecond, Action::Frame, false, false},
        {"boost", 1 * kNsPerSecond, Action::Boost, false, false},
        {"next frame", 1 * kNsPerSecond + 16 * kNsPerMs, Action::Frame, true, true},
        {"second boost 1.5 s after the first", 2500 * kNsPerMs, Action::Boost, false, false},
        {"2 s after the first boost", 3 * kNsPerSecond, Action::Frame, true, true},
        {"1.99 s after the second boost", 4490 * kNsPerMs, Action::Frame, true, true},
        {"exactly 2 s after the second boost", 4500 * kNsPerMs, Action::Frame, false, false},
        {"a later frame", 6 * kNsPerSecond, Action::Frame, false, false},
    };
    const Vector2 creditAt{883, 64}, bannerAt{883, 604};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Boost steps arm at SteadyNowNs, so the plugin's clock must already read the time set
        // here.
        TestClock::now = step.atNs;
        if (step.action == Action::Boost) {
            ArmBanner(slamforge::SteadyNowNs());
            continue;
        }
        const std::vector<DrawnText> texts = Frame();
        if (step.bannerDrawn) {
            EXPECT_THAT(texts, ElementsAre(CreditLine(creditAt), Banner(bannerAt)));
        } else {
            EXPECT_THAT(texts, ElementsAre(CreditLine(creditAt)));
        }
        EXPECT_EQ(plugin->bannerActive, step.activeAfter);
    }
}

TEST_F(OverlayBannerTest, ElapsedTimeDecidesOneFrame)
{
    struct Case {
        const char* what;
        std::int64_t sinceBoostNs;
        bool drawn;
    };
    // A clock reading before the boost gives a negative elapsed time, which still shows the
    // banner. The display ends at 2 s inclusive. bannerStart stays at the boost time whether the
    // frame drew the banner or expired it.
    const Case cases[] = {
        {"clock reads before the boost", -500 * kNsPerMs, true},
        {"same instant", 0, true},
        {"1.99 s", 1990 * kNsPerMs, true},
        {"exactly the display time", 2 * kNsPerSecond, false},
        // Seconds are a 32-bit float: 1999999999 ns is 2.0 s there.
        {"one nanosecond short, in 32-bit seconds", 2 * kNsPerSecond - 1, false},
        {"no frame for a minute", 60 * kNsPerSecond, false},
    };
    const std::int64_t boostAt = 7 * kNsPerSecond;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArmBanner(boostAt);
        TestClock::now = boostAt + c.sinceBoostNs;
        EXPECT_EQ(Frame().size(), c.drawn ? 2u : 1u);
        EXPECT_EQ(plugin->bannerActive, c.drawn);
        EXPECT_EQ(plugin->bannerStart, boostAt);
    }
}

TEST_F(OverlayBannerTest, NumberFollowsTheTargetSpeedEveryFrame)
{
    struct Case {
        float targetSpeedKph;
        const char* shown;
    };
    // The number is the target speed rounded to the nearest whole value, not truncated: 199.6
    // shows 200 and 87.4 shows 87.
    const Case cases[] = {{200.0f, "200"}, {199.6f, "200"}, {87.4f, "87"}, {0.0f, "0"}, {216.0f, "216"}};
    ArmBanner(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        plugin->targetSpeedKph = c.targetSpeedKph;
        // The clock advances 100 ms per case, 500 ms in all, so the banner armed at 0 stays within
        // its 2 s and every frame must have two texts.
        TestClock::now += 100 * kNsPerMs;
        const std::vector<DrawnText> texts = Frame();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].text, ActivationText(c.shown));
    }
}

TEST_F(OverlayBannerTest, SwitchingThePluginOffNeitherHidesTheBannerNorTheCreditLine)
{
    ArmBanner(0);
    // Toggling the plugin off leaves an armed banner to run its time: it is still drawn at 1 s,
    // and at 2 s it is gone with bannerActive cleared.
    host.Execute("sf_toggle");
    ASSERT_FALSE(plugin->enabled);
    TestClock::now = 1 * kNsPerSecond;
    EXPECT_THAT(Frame(), ElementsAre(CreditLine({883, 64}), Banner({883, 604})));
    TestClock::now = 2 * kNsPerSecond;
    EXPECT_THAT(Frame(), ElementsAre(CreditLine({883, 64})));
    EXPECT_FALSE(plugin->bannerActive);
}

TEST_F(OverlayBannerTest, APinchShowsTheBanner)
{
    // Ball at rest low on the ground, car coming down onto it from behind.
    host.SetBall({0.0f, 0.0f, 93.0f}, {0.0f, 0.0f, 0.0f});
    const auto car = host.AddCar({0.0f, -120.0f, 180.0f}, {0.0f, 600.0f, -400.0f});
    TestClock::now = 30 * kNsPerSecond;
    // The hit itself must arm the banner, stamping the clock's current reading, not a later
    // frame's, as bannerStart.
    host.RaiseBallHit(car);
    ASSERT_TRUE(plugin->bannerActive);
    EXPECT_EQ(plugin->bannerStart, 30 * kNsPerSecond);

    TestClock::now += 16 * kNsPerMs;
    EXPECT_THAT(Frame(), ElementsAre(CreditLine({883, 64}), Banner({883, 604})));
}

TEST_F(OverlayBannerTest, IdleOrExpiredFramesDrawTheCreditLineAndAskForNothingElse)
{
    host.SetCamera({0.0f, 0.0f, 0.0f}, {0, 16384, 0});
    struct Case {
        const char* what;
        bool armed;
        std::int64_t nowNs;
    };
    const Case cases[] = {{"never armed", false, 0}, {"display time over", true, 5 * kNsPerSecond}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.armed) ArmBanner(0);
        TestClock::now = c.nowNs;
        host.SetCallLogging(true);
        host.ClearCalls();
        EXPECT_THAT(Frame(), ElementsAre(CreditLine({883, 64})));
        // A camera is set, yet idle and expired frames make only the credit line's four host
        // calls, with no projection and no world text.
        EXPECT_THAT(CallNames(), ElementsAre("GetSize", "SetColor", "SetPosition", "DrawString"));
        host.SetCallLogging(false);
    }
}

TEST_F(OverlayBannerTest, LongTextsAreCutToTheirBuffers)
{
    // The widest number a float prints: 40 characters, so the banner (128 bytes) holds
    // all 65 characters while the world text (64 bytes) keeps its first 63.
    host.SetCamera({0.0f, 0.0f, 0.0f}, {0, 16384, 0});
    plugin->targetSpeedKph = -FLT_MAX;
    ArmBanner(0);
    const std::string full = ActivationText("-340282346638528859811704183484516925440");
    // 65 characters: 20 before the number, the 40-character number, and 5 after it.
    ASSERT_EQ(full.size(), 65u);

    const std::vector<DrawnText> texts = Frame();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, full);
    // The third text is the world text, cut to 63 characters; the banner before it keeps the whole
    // 65.
    EXPECT_EQ(texts[2].text, full.substr(0, 63));
}

} // namespace
