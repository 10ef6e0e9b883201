#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/console_commands.h"
#include "tests/comma_locale.h"
#include "tests/plugin_fixture.h"
#include "tests/test_numbers.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;


struct SetterCase {
    const char* line;
    // Pointer to member, so one test body can read whichever float field the case names through
    // (*plugin).*field.
    float SlamforgePlugin::*field;
    float expected;          // the field afterwards; the default when the line is refused
    const char* reply;       // the one console line, or nullptr for none
};

// Lets gtest print a failing case as its quoted command line.
std::ostream& operator<<(std::ostream& out, const SetterCase& c) { return out << '"' << c.line << '"'; }

// Joins the plugin fixture, which supplies host and plugin, with the case table; each case gets
// its own fixture instance, so no earlier setting carries over.
class SetterTest : public PluginTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, StoresOrRefusesWithOneLine)
{
    const SetterCase& c = GetParam();
    host.Execute(c.line);
    // NaN never compares equal, so a stored NaN is checked with isnan instead of EXPECT_EQ.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan((*plugin).*c.field));
    } else {
        EXPECT_EQ((*plugin).*c.field, c.expected);
    }
    // Each case expects exactly one console line or none; ElementsAre and IsEmpty both fail on any
    // extra line.
    if (c.reply != nullptr) {
        EXPECT_THAT(host.ConsoleLines(), ElementsAre(c.reply));
    } else {
        EXPECT_THAT(host.ConsoleLines(), IsEmpty());
    }
}

// The setters' defaults: a refused line, such as one with no number, leaves the field at these.
const float kSpeed = 200.0f, kLift = 160.0f, kHeight = 150.0f, kBlend = 0.85f;

// Speed is clamped to 0..216, height to at most 2000 and blend to 0..1, while lift is stored as
// given, even infinity or NaN; NaN lands on the top of a clamped range, so "nan" gives 216. Only
// the leading number of the word counts: "12abc" gives 12, "1,5" gives 1, "0x10" gives 16 and
// "0xg" gives 0. A value a float cannot hold, too big or a non-zero value that underflows such as
// 1e-40, is refused with "Invalid number.".
INSTANTIATE_TEST_SUITE_P(
    Commands, SetterTest,
    ::testing::Values(
        SetterCase{"sf_setspeed", &SlamforgePlugin::targetSpeedKph, kSpeed, "Usage: sf_setspeed <KPH>"},
        SetterCase{"sf_setlift", &SlamforgePlugin::liftUps, kLift, "Usage: sf_setlift <UU/s>"},
        SetterCase{"sf_setheight", &SlamforgePlugin::maxBallHeight, kHeight, "Usage: sf_setheight <UU>"},
        SetterCase{"sf_setblend", &SlamforgePlugin::directionBlend, kBlend, "Usage: sf_setblend <0.0-1.0>"},
        SetterCase{"sf_setspeed abc", &SlamforgePlugin::targetSpeedKph, kSpeed, "Invalid number."},
        SetterCase{"sf_setlift ,5", &SlamforgePlugin::liftUps, kLift, "Invalid number."},
        SetterCase{"sf_setheight -", &SlamforgePlugin::maxBallHeight, kHeight, "Invalid number."},
        SetterCase{"sf_setblend +-1", &SlamforgePlugin::directionBlend, kBlend, "Invalid number."},
        SetterCase{"sf_setspeed 1e40", &SlamforgePlugin::targetSpeedKph, kSpeed, "Invalid number."},
        SetterCase{"sf_setlift -1e40", &SlamforgePlugin::liftUps, kLift, "Invalid number."},
        SetterCase{"sf_setlift 1e-40", &SlamforgePlugin::liftUps, kLift, "Invalid number."},
        SetterCase{"sf_setlift 1e-46", &SlamforgePlugin::liftUps, kLift, "Invalid number."},
        SetterCase{"sf_setblend 1e-40", &SlamforgePlugin::directionBlend, kBlend, "Invalid number."},
        SetterCase{"sf_setlift 0e-50", &SlamforgePlugin::liftUps, 0.0f, nullptr},
        SetterCase{"sf_setlift 1.17549435e-38", &SlamforgePlugin::liftUps, FLT_MIN, nullptr},
        SetterCase{"sf_setspeed 150", &SlamforgePlugin::targetSpeedKph, 150.0f, nullptr},
        SetterCase{"sf_setspeed 300", &SlamforgePlugin::targetSpeedKph, 216.0f, nullptr},
        SetterCase{"sf_setspeed -20", &SlamforgePlugin::targetSpeedKph, 0.0f, nullptr},
        SetterCase{"sf_setspeed 150 160", &SlamforgePlugin::targetSpeedKph, 150.0f, nullptr},
        SetterCase{"sf_setspeed 12abc", &SlamforgePlugin::targetSpeedKph, 12.0f, nullptr},
        SetterCase{"sf_setspeed 1,5", &SlamforgePlugin::targetSpeedKph, 1.0f, nullptr},
        SetterCase{"sf_setspeed 0x10", &SlamforgePlugin::targetSpeedKph, 16.0f, nullptr},
        SetterCase{"sf_setspeed 0xg", &SlamforgePlugin::targetSpeedKph, 0.0f, nullptr},
        SetterCase{"sf_setspeed +99.5", &SlamforgePlugin::targetSpeedKph, 99.5f, nullptr},
        SetterCase{"sf_setspeed nan", &SlamforgePlugin::targetSpeedKph, 216.0f, nullptr},
        SetterCase{"sf_setheight NaN", &SlamforgePlugin::maxBallHeight, 2000.0f, nullptr},
        SetterCase{"sf_setblend nan", &SlamforgePlugin::directionBlend, 1.0f, nullptr},
        SetterCase{"sf_setspeed inf", &SlamforgePlugin::targetSpeedKph, 216.0f, nullptr},
        SetterCase{"sf_setspeed -Infinity", &SlamforgePlugin::targetSpeedKph, 0.0f, nullptr},
        SetterCase{"sf_setheight 5000", &SlamforgePlugin::maxBallHeight, 2000.0f, nullptr},
        SetterCase{"sf_setblend 1.5", &SlamforgePlugin::directionBlend, 1.0f, nullptr},
        SetterCase{"sf_setblend -0.1", &SlamforgePlugin::directionBlend, 0.0f, nullptr},
        SetterCase{"sf_setlift -50", &SlamforgePlugin::liftUps, -50.0f, nullptr},
        SetterCase{"sf_setlift 3000", &SlamforgePlugin::liftUps, 3000.0f, nullptr},
        SetterCase{"sf_setlift inf", &SlamforgePlugin::liftUps, kInf, nullptr},
        SetterCase{"sf_setlift nan", &SlamforgePlugin::liftUps, std::numeric_limits<float>::quiet_NaN(), nullptr}));

// Each sf_toggle flips enabled whatever word follows: "1" and "off" both just flip it. Starting
// from enabled, each flip prints the new state.
TEST_F(PluginTest, ToggleFlipsAndAnnouncesTheNewStateIgnoringWords)
{
    host.Execute("sf_toggle");
    EXPECT_FALSE(plugin->enabled);
    host.Execute("sf_toggle 1");
    EXPECT_TRUE(plugin->enabled);
    host.Execute("sf_toggle off");
    EXPECT_FALSE(plugin->enabled);
    EXPECT_THAT(host.ConsoleLines(), ElementsAre("Slamforge DISABLED", "Slamforge ENABLED", "Slamforge DISABLED"));
}

TEST_F(PluginTest, HelpWritesTheOneHelpLineWithOrWithoutWords)
{
    const char* help = "Slamforge - sf_toggle | sf_setspeed | sf_setlift | sf_setheight | sf_setblend | sf_help";
    host.Execute("sf_help");
    host.Execute("sf_help me please");
    EXPECT_THAT(host.ConsoleLines(), ElementsAre(help, help));
}

TEST_F(PluginTest, CommandsAreRegisteredInOrderWithTheirDescriptions)
{
    std::vector<std::string> registered;
    // Notifiers come back in registration order, so this list pins that order too; each must ask
    // for permissions 0.
    for (const standin::Notifier& notifier : host.Notifiers()) {
        registered.push_back(notifier.name + " = " + notifier.description);
        EXPECT_EQ(notifier.permissions, 0);
    }
    EXPECT_THAT(registered, ElementsAre("sf_toggle = Enable/disable SF", "sf_setspeed = Set pinch target speed (KPH)",
                                        "sf_setlift = Set additional lift (UU/s)",
                                        "sf_setheight = Set max trigger ball height",
                                        "sf_setblend = Set direction blend (0..1)", "sf_help = Show help"));
}

// The setters read a point as the decimal separator whatever locale the host sets.
TEST_F(PluginTest, NumbersIgnoreTheProcessLocale)
{
    {
        // The inner scope restores the previous locale at its end, before the checks run, and also
        // when GTEST_SKIP returns early.
        const CommaLocale locale;
        if (!locale.active) GTEST_SKIP() << "no locale with a decimal comma is installed";
        host.Execute("sf_setblend 0.25");
        // With a decimal comma active, a point still separates the decimals, and "1,5" still stops
        // at the comma, giving 1.
        host.Execute("sf_setspeed 1,5");
    }
    EXPECT_EQ(plugin->directionBlend, 0.25f);
    EXPECT_EQ(plugin->targetSpeedKph, 1.0f);
    EXPECT_THAT(host.ConsoleLines(), IsEmpty());
}

TEST(ParseConsoleFloat, FollowsStrtofInTheCLocale)
{
    struct Case {
        const char* word;
        bool ok;
        float value;
    };
    // Each word gives what strtof in the C locale reads from its start: "0x" reads as 0, "1e+-4"
    // as 1, and "3.5e38" is past the float maximum, so it is refused.
    const Case cases[] = {
        {"  7", true, 7.0f},     {"-0x1p3", true, -8.0f}, {"1e-3x", true, 1e-3f}, {".5", true, 0.5f},
        {"5.", true, 5.0f},      {"", false, 0.0f},       {"e5", false, 0.0f},    {"--1", false, 0.0f},
        {"0x", true, 0.0f},      {"3.4e38", true, 3.4e38f}, {"3.5e38", false, 0.0f},
        // The number ends where strtof stops reading it.
        {"0xnan", true, 0.0f},   {"-0xinf", true, -0.0f}, {"0x1p+-4", true, 1.0f}, {"1e+-4", true, 1.0f},
        {"1e", true, 1.0f},      {"2e+", true, 2.0f},     {"0x.8", true, 0.5f},   {"0x1P-2", true, 0.25f},
        {"0x1p+-150", true, 1.0f}, {".e5", false, 0.0f},  {"0x1p200", false, 0.0f},
        // Underflow: a non-zero value that a float holds only as a rounded subnormal, or
        // not at all, is refused; zeros, exact subnormals and the smallest normal are not.
        {"1e-40", false, 0.0f},  {"1e-46", false, 0.0f},  {"-1e-40", false, 0.0f},
        {"1.4012984643248171e-45", false, 0.0f},           {"0x1.3e7f49p-127", false, 0.0f},
        {"0x1090c.a30p-143", false, 0.0f},                 {"0x1p-150", false, 0.0f},
        {"0x0.000000000000000000001p-100", false, 0.0f},
        {"0", true, 0.0f},       {"-0", true, -0.0f},     {"0e-50", true, 0.0f},  {"0x0p-200", true, 0.0f},
        {"000.000e-99999999999", true, 0.0f},
        {"1.17549435e-38", true, FLT_MIN},                 {"0x1p-126", true, FLT_MIN},
        {"-0x1p-126", true, -FLT_MIN},                     {"0x1p-149", true, 0x1p-149f},
        {"0x1.fffffcp-127", true, 0x1.fffffcp-127f},       {"0x0.00008p-130", true, 0x1p-147f},
        // Just below the smallest normal: at a float's precision it rounds up to it
        // (not tiny) from the halfway point on, and is tiny below that.
        {"0x1.ffffffp-127", true, FLT_MIN},                {"1.17549432e-38", true, FLT_MIN},
        {"0x1.fffffe8p-127", false, 0.0f},                 {"1.17549430e-38", false, 0.0f},
    };
    for (const Case& c : cases) {
        // No ok case expects -1, so a parse that reports success without writing its result fails
        // the check.
        float value = -1.0f;
        EXPECT_EQ(slamforge::ParseConsoleFloat(c.word, value), c.ok) << c.word;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.word;
            // EXPECT_EQ treats -0 and 0 as equal, so the sign is checked on its own, for cases
            // like "-0" and "-0xinf".
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.word;
        }
    }
}

} // namespace
