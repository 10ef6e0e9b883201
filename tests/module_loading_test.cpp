#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standin/plugin_loader.h"
#include "standin/standin_host.h"
#include "tests/module_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The built module, loaded at run time exactly as the host loads it.
using ModuleLoading = ModuleTest;

TEST_F(ModuleLoading, LoadsTheBuiltModuleAndDrivesItThroughTheConsole)
{
    EXPECT_EQ(loaded->Record().hostApiVersion, 95);
    EXPECT_STREQ(loaded->Record().displayName, "Slamforge");
    EXPECT_STREQ(loaded->Record().classLabel, "SlamforgePlugin");
    EXPECT_THAT(host.ConsoleLines(), ElementsAre("Slamforge loaded. F2 -> Plugins -> Slamforge for settings."));
    ASSERT_NE(loaded->SettingsWindow(), nullptr);
    EXPECT_EQ(loaded->SettingsWindow()->GetPageTitle(), "Slamforge");

    // The load greeting is cleared so that only the three commands' answers are compared, in the
    // order the commands were run.
    host.ClearConsole();
    // The first toggle after a fresh load turns the plugin off, so the plugin starts enabled, and
    // a non-numeric argument to sf_setspeed is answered with "Invalid number.".
    host.Execute("sf_toggle");
    host.Execute("sf_setspeed abc");
    host.Execute("sf_help");
    EXPECT_THAT(host.ConsoleLines(),
                ElementsAre("Slamforge DISABLED", "Invalid number.",
                            "Slamforge - sf_toggle | sf_setspeed | sf_setlift | sf_setheight | sf_setblend | sf_help"));
}

TEST_F(ModuleLoading, ExportsOnlyTheEntryPointsRecordAndBase)
{
    EXPECT_NE(loaded->Symbol("getPlugin"), nullptr);
    EXPECT_NE(loaded->Symbol("deleteMe"), nullptr);
    EXPECT_NE(loaded->Symbol("_ZN9BakkesMod6Plugin15BakkesModPluginC1Ev"), nullptr);
    EXPECT_NE(loaded->Symbol("_ZTVN9BakkesMod6Plugin15BakkesModPluginE"), nullptr);
    // Names inside the module must not be visible: a lookup of each of these three returns null,
    // while the four above, the entry points and the two base-class names the test name speaks of,
    // resolve.
    EXPECT_EQ(loaded->Symbol("pluginInstance"), nullptr);
    EXPECT_EQ(loaded->Symbol("_ZN5ImGui8CheckboxEPKcPb"), nullptr);
    EXPECT_EQ(loaded->Symbol("_ZN15SlamforgePlugin6onLoadEv"), nullptr);
}

TEST_F(ModuleLoading, UnloadRemovesEveryRegistrationAndCallsNothingAfterwards)
{
    // Six notifiers are expected after load, the same count as the commands listed in the sf_help
    // line.
    EXPECT_EQ(host.Notifiers().size(), 6u);
    EXPECT_TRUE(loaded->Unload(error)) << error;
    EXPECT_TRUE(host.Notifiers().empty());
    EXPECT_TRUE(host.Hooks().empty());
    EXPECT_TRUE(host.Drawables().empty());

    host.ClearConsole();
    host.Execute("sf_help");
    // The host still dispatches a command, a ball hit and a frame after the unload, so if any
    // callback of the module had survived it would be reached here.
    host.RaiseBallHit(0);
    host.DrawFrame();
    // Only the host's own unknown-command line may appear, and the canvas must stay untouched.
    EXPECT_THAT(host.ConsoleLines(), ElementsAre("Unknown command: sf_help"));
    EXPECT_TRUE(host.CanvasCalls().empty());
}

TEST_F(ModuleLoading, AReloadStartsFromTheDefaults)
{
    host.Execute("sf_toggle");
    // Resetting the pointer unloads the module, so LoadModule creates a new instance; the toggle
    // made before must not carry over, and the first toggle after reload again prints DISABLED.
    loaded.reset();

    ASSERT_NO_FATAL_FAILURE(LoadModule());
    host.ClearConsole();
    host.Execute("sf_toggle");
    EXPECT_THAT(host.ConsoleLines(), ElementsAre("Slamforge DISABLED"));
}

// Modules the loader refuses, each tried on a host of its own.
TEST(ModuleRefusal, RefusesAModuleForAnotherHostApi)
{
    standin::Host host;
    std::string error;
    auto loaded = standin::LoadedPlugin::Load(host, WRONG_VERSION_MODULE_PATH, error);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_THAT(error, HasSubstr("built for host API 94, this host speaks 95"));
    // With no notifier registered, the refused module's plugin never got to register anything on
    // this host.
    EXPECT_TRUE(host.Notifiers().empty());
}

TEST(ModuleRefusal, ReportsAMissingModule)
{
    standin::Host host;
    std::string error;
    EXPECT_EQ(standin::LoadedPlugin::Load(host, "/nonexistent/SlamforgePlugin.so", error), nullptr);
    EXPECT_THAT(error, HasSubstr("cannot load /nonexistent/SlamforgePlugin.so"));
}

} // namespace
