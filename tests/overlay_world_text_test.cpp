#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "overlay/overlay_math.h"
#include "tests/handle_balance.h"
#include "tests/overlay_frame.h"
#include "tests/test_numbers.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct Rgb {
    std::uint8_t red, green, blue;
};
constexpr Rgb kBlue{0, 150, 255};    // anchor at Y = -5200
constexpr Rgb kOrange{255, 150, 0};  // anchor at Y = +5200

const Vector kOrangeAnchor{0.0f, 5200.0f, 642.0f};
const Vector kBlueAnchor{0.0f, -5200.0f, 642.0f};

// A banner half-way through its display time, so that the world text is due.
class OverlayWorldTextTest : public OverlayTest {
protected:
    OverlayWorldTextTest()
    {
        ArmBanner(0);
        TestClock::now = 500 * kNsPerMs;
    }

    // The texts after the credit line and the banner, which every showing frame starts with.
    std::vector<DrawnText> WorldTexts(const std::string& number = "200")
    {
        std::vector<DrawnText> texts = Frame();
        EXPECT_GE(texts.size(), 2u);
        if (texts.size() < 2) return {};
        EXPECT_EQ(texts[0].text, "Made by quorin.");
        EXPECT_EQ(texts[1], Banner(slamforge::CanvasFraction(host.CanvasSize(), 0.46f, 0.56f), number));
        return std::vector<DrawnText>(texts.begin() + 2, texts.end());
    }
};

std::uint32_t PackRgba(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
{
    return red << 24 | green << 16 | blue << 8 | alpha;
}

// World text is drawn at alpha 200.
std::uint32_t Packed(Rgb c) { return PackRgba(c.red, c.green, c.blue, 200); }

std::vector<std::uint32_t> Colors(const std::vector<DrawnText>& texts)
{
    std::vector<std::uint32_t> colors;
    for (const DrawnText& t : texts) colors.push_back(PackRgba(t.red, t.green, t.blue, t.alpha));
    return colors;
}

TEST_F(OverlayWorldTextTest, OnlyAnchorsMoreThan50InFrontAreDrawnInTableOrder)
{
    struct Case {
        const char* what;
        Vector camera;
        Rotator rotation;
        std::vector<Rgb> drawn;
    };
    const std::vector<Case> cases = {
        {"origin looking +Y: depths 5200 and -5200", {0, 0, 0}, {0, kQuarterTurn, 0}, {kOrange}},
        {"origin looking -Y", {0, 0, 0}, {0, -kQuarterTurn, 0}, {kBlue}},
        {"origin looking +X: both at depth 0", {0, 0, 0}, {0, 0, 0}, {}},
        {"behind both, looking +Y", {0, -10000, 642}, {0, kQuarterTurn, 0}, {kBlue, kOrange}},
        {"anchor exactly 50 in front", {0, 5150, 0}, {0, kQuarterTurn, 0}, {}},
        {"anchor 51 in front", {0, 5149, 0}, {0, kQuarterTurn, 0}, {kOrange}},
        // The view direction's Z is -sin(pitch): pitched down below the anchor counts
        // it in front, pitched up at it does not.
        {"below the anchor, pitched down", {0, 5200, 0}, {-kEighthTurn, kQuarterTurn, 0}, {kOrange}},
        {"below the anchor, pitched up", {0, 5200, 0}, {kEighthTurn, kQuarterTurn, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetCamera(c.camera, c.rotation);
        std::vector<std::uint32_t> expected;
        for (Rgb rgb : c.drawn) expected.push_back(Packed(rgb));
        const std::vector<DrawnText> texts = WorldTexts();
        EXPECT_THAT(Colors(texts), ElementsAreArray(expected));
        for (const DrawnText& t : texts) {
            EXPECT_EQ(t.text, ActivationText("200"));
            EXPECT_TRUE(t.dropShadow && t.wrapText);
        }
    }
}

TEST_F(OverlayWorldTextTest, TextIsPlacedLeftOfTheProjectedPointAndScaledWithDistance)
{
    // Projected points and lengths follow from the stand-in camera (90 degrees wide):
    // k = W / 2 pixels per unit of x / z; 100 UU up at depth z span k * 100 / z pixels.
    struct Case {
        const char* what;
        int width, height;
        Vector camera;
        Rotator rotation;
        Vector2 position;
        float textScale;
    };
    const Case cases[] = {
        // (960, 421.48) on screen; 100 UU span 18.46 px.
        {"origin looking +Y", 1920, 1080, {0, 0, 0}, {0, kQuarterTurn, 0}, {729, 421}, 0.2f * 960 * 100 / 5200},
        // The shift is 12 % of the width: (640, 280.98) less 153.6.
        {"narrower canvas", 1280, 720, {0, 0, 0}, {0, kQuarterTurn, 0}, {486, 280}, 0.2f * 640 * 100 / 5200},
        // Anchor projected at (1000, 300); 100 UU span 100 px.
        {"projected at (1000, 300)", 1920, 1080, {40, 4240, 402}, {0, kQuarterTurn, 0}, {769, 300}, 20.0f},
        // 100 UU span 600 px: measured 240, text 120, held at 50.
        {"close: upper bound", 1920, 1080, {0, 5040, 642}, {0, kQuarterTurn, 0}, {729, 540}, 50.0f},
        // 100 UU span 0.2 px: measured 0.08, text 0.04, held at 0.05.
        {"far: lower bound", 1920, 1080, {0, -474800, 642}, {0, kQuarterTurn, 0}, {729, 540}, 0.05f},
        // 100 UU span 0.05 px: too short to measure, so 1.0 and text 0.5.
        {"farther: unmeasurable", 1920, 1080, {0, -1914800, 642}, {0, kQuarterTurn, 0}, {729, 540}, 0.5f},
        // Anchor 120 in front, its probe 100 UU up only 20: no measurement, text 0.5
        // (the stand-in would have given about 316 px).
        {"probe too close", 1920, 1080, {0, 4900, 512}, {kEighthTurn, kQuarterTurn, 0}, {729, 919}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetCanvasSize(c.width, c.height);
        host.SetCamera(c.camera, c.rotation);
        const std::vector<DrawnText> texts = WorldTexts();
        ASSERT_FALSE(texts.empty());
        const DrawnText& orange = texts.back();
        EXPECT_EQ(PackRgba(orange.red, orange.green, orange.blue, orange.alpha), Packed(kOrange));
        EXPECT_EQ(orange.position.X, c.position.X);
        EXPECT_EQ(orange.position.Y, c.position.Y);
        EXPECT_NEAR(orange.xScale, c.textScale, 1e-4f * c.textScale);
        EXPECT_EQ(orange.yScale, orange.xScale);
    }
}

TEST_F(OverlayWorldTextTest, WithoutACameraOnlyTheCreditLineAndBannerAreDrawn)
{
    host.SetCallLogging(true);
    EXPECT_THAT(Frame(), ElementsAre(CreditLine({883, 64}), Banner({883, 604})));
    EXPECT_EQ(CallCount("GetCamera"), 1);
    EXPECT_EQ(CallCount("GetLocation"), 0);
    EXPECT_EQ(CallCount("ProjectF"), 0);
}

TEST_F(OverlayWorldTextTest, NumberFollowsTheTargetSpeed)
{
    host.SetCamera({0, 0, 0}, {0, kQuarterTurn, 0});
    plugin->targetSpeedKph = 199.6f;
    std::vector<DrawnText> texts = WorldTexts("200");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, ActivationText("200"));

    plugin->targetSpeedKph = 42.0f;
    texts = WorldTexts("42");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, ActivationText("42"));
}

TEST_F(OverlayWorldTextTest, StopsWithTheDisplayTimeButLeavesClearingToTheBanner)
{
    host.SetCamera({0, 0, 0}, {0, kQuarterTurn, 0});
    struct Case {
        const char* what;
        std::int64_t nowNs;
        bool drawn;
    };
    const Case cases[] = {{"1.5 s", 1500 * kNsPerMs, true}, {"2 s", 2 * kNsPerSecond, false}};
    host.SetCallLogging(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.ClearCalls();
        TestClock::now = c.nowNs;
        plugin->RenderWorldText(CanvasWrapper(host.Canvas(), &host));
        EXPECT_EQ(CallCount("GetCamera"), c.drawn ? 1 : 0);
        EXPECT_EQ(CallCount("DrawString"), c.drawn ? 1 : 0);
        EXPECT_TRUE(plugin->bannerActive);
        EXPECT_TRUE(HandlesBalanced(host));
    }
}

TEST_F(OverlayWorldTextTest, EachRoutineReadsTheClockForItself)
{
    // Every reading moves the clock 0.1 s on: the banner sees 1.9 s and draws, the
    // world text a moment later sees 2.0 s and does not; the next frame clears.
    host.SetCamera({0, 0, 0}, {0, kQuarterTurn, 0});
    TestClock::now = 1900 * kNsPerMs;
    TestClock::stepPerRead = 100 * kNsPerMs;
    EXPECT_THAT(Frame(), ElementsAre(CreditLine({883, 64}), Banner({883, 604})));
    EXPECT_TRUE(plugin->bannerActive);
    EXPECT_THAT(Frame(), ElementsAre(CreditLine({883, 64})));
    EXPECT_FALSE(plugin->bannerActive);
}

TEST_F(OverlayWorldTextTest, MeasuredScaleFallsBackWhenNothingCanBeMeasured)
{
    struct Case {
        const char* what;
        Vector camera;
        Rotator rotation;
        Vector location;
        float measured;
    };
    const Case cases[] = {
        {"anchor behind", {0, 0, 0}, {0, kQuarterTurn, 0}, kBlueAnchor, 1.0f},
        // The stand-in would span 1920 px here.
        {"anchor exactly 50 in front", {0, 5150, 0}, {0, kQuarterTurn, 0}, kOrangeAnchor, 1.0f},
        {"probe 20 in front", {0, 4900, 512}, {kEighthTurn, kQuarterTurn, 0}, kOrangeAnchor, 1.0f},
        {"span under 0.1 px", {0, -1914800, 642}, {0, kQuarterTurn, 0}, kOrangeAnchor, 1.0f},
        {"span 100 px", {40, 4240, 402}, {0, kQuarterTurn, 0}, kOrangeAnchor, 40.0f},
        {"span 600 px", {0, 5040, 642}, {0, kQuarterTurn, 0}, kOrangeAnchor, 240.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetCamera(c.camera, c.rotation);
        {
            CameraWrapper camera(host.Camera(), &host);
            const float measured =
                plugin->ComputeWorldTextScale(CanvasWrapper(host.Canvas(), &host), camera, c.location);
            EXPECT_NEAR(measured, c.measured, 1e-4f * c.measured);
        }
        EXPECT_TRUE(HandlesBalanced(host));
    }
}

} // namespace
