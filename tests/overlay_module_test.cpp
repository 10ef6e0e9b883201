#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standin/plugin_loader.h"
#include "standin/standin_host.h"
#include "tests/module_fixture.h"
#include "tests/handle_balance.h"
#include "tests/overlay_frame.h"

namespace {

using ::testing::ElementsAre;

// The built module, loaded at run time, draws through its own drawable and reads its
// own monotonic clock: a frame straight after a pinch shows the banner and the text at
// the anchor in view.
using OverlayModule = ModuleTest;

TEST_F(OverlayModule, LoadedModuleDrawsTheCreditLineAndAfterAPinchTheBanner)
{
    host.SetCamera({0.0f, 0.0f, 0.0f}, {0, 16384, 0});

    host.DrawFrame();
    EXPECT_THAT(DrawnTexts(host), ElementsAre(CreditLine({883, 64})));

    host.SetBall({0.0f, 0.0f, 93.0f}, {0.0f, 0.0f, 0.0f});
    const auto car = host.AddCar({0.0f, -120.0f, 180.0f}, {0.0f, 600.0f, -400.0f});
    host.RaiseBallHit(car);
    host.DrawFrame();
    const std::vector<DrawnText> texts = DrawnTexts(host);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], CreditLine({883, 64}));
    EXPECT_EQ(texts[1], Banner({883, 604}));
    EXPECT_EQ(texts[2].text, ActivationText("200"));
    EXPECT_EQ(texts[2].position.X, 729);
    EXPECT_EQ(texts[2].position.Y, 421);
    EXPECT_TRUE(HandlesBalanced(host));
}

// The speed in the banner is the C library's %.0f of the stored speed, which must read
// the same on every runtime: halves go to the even neighbour, the rest to the nearer.
struct SpeedCase {
    const char* typed;
    const char* shown;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "sf_setspeed " << c.typed; }

const SpeedCase kSpeedCases[] = {
    {"0.5", "0"}, {"1.5", "2"}, {"2.5", "2"}, {"100.5", "100"}, {"215.5", "216"},
    {"0.49", "0"}, {"199.50002", "200"}, {"200.49998", "200"}, {"0", "0"},
};

class BannerSpeed : public ModuleTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BannerSpeed, IsRoundedTheSameWayOnEveryRuntime)
{
    host.Execute(std::string("sf_setspeed ") + GetParam().typed);
    host.SetBall({0.0f, 0.0f, 93.0f}, {0.0f, 0.0f, 0.0f});
    host.RaiseBallHit(host.AddCar({0.0f, -120.0f, 180.0f}, {0.0f, 600.0f, -400.0f}));
    host.DrawFrame();
    const std::vector<DrawnText> texts = DrawnTexts(host);
    ASSERT_EQ(texts.size(), 2u);  // no camera: the credit line and the banner
    EXPECT_EQ(texts[1].text, ActivationText(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(OverlayModule, BannerSpeed, ::testing::ValuesIn(kSpeedCases));

} // namespace
