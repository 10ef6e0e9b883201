/*
 * Tests how the module creates, releases and describes its plugin. getPlugin makes one shared
 * SlamforgePlugin and returns, as an integer, the address of the module's shared_ptr that holds
 * it, and deleteMe drops that pointer. A new instance after deleteMe starts from default settings.
 * Other tests pin the base-first layout, how copies and moves of the base treat the host pointers,
 * the 64-byte export record, and what onLoad and onUnload do to the host's registrations.
 */
#include <cstring>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/SlamforgePlugin.h"
#include "plugin/module.h"
#include "standin/standin_host.h"
#include "tests/plugin_fixture.h"

namespace {

using ::testing::ElementsAre;

// Each test starts and ends with the module's plugin released.
class ModuleLifecycle : public ::testing::Test {
protected:
    // Releasing first keeps a plugin left by an earlier test from being returned as this test's
    // instance.
    void SetUp() override { deleteMe(); }
    void TearDown() override
    {
        deleteMe();
        // The module-wide console pointer is cleared as well, so a console set by one test's
        // onLoad never reaches the next test.
        sharedConsoleManager.reset();
    }
};

SlamforgePlugin* Instance() { return pluginInstance.get(); }

TEST_F(ModuleLifecycle, GetPluginCreatesOnceAndReturnsTheInstanceAddress)
{
    const std::uintptr_t first = getPlugin();
    SlamforgePlugin* created = Instance();
    ASSERT_NE(created, nullptr);
    // The returned value is the shared_ptr's own address, not the plugin's, so a second call
    // returns the same number.
    EXPECT_EQ(first, reinterpret_cast<std::uintptr_t>(&pluginInstance));
    EXPECT_EQ(getPlugin(), first);
    EXPECT_EQ(Instance(), created);
    EXPECT_EQ(pluginInstance.use_count(), 1);
}

TEST_F(ModuleLifecycle, DeleteMeWithoutAPluginDoesNothing)
{
    deleteMe();
    // A second call on an empty instance must also be harmless.
    deleteMe();
    EXPECT_EQ(Instance(), nullptr);
}

TEST_F(ModuleLifecycle, DeleteMeDestroysThePluginUnlessTheHostHoldsACopy)
{
    getPlugin();
    std::weak_ptr<SlamforgePlugin> watch = pluginInstance;
    // hostCopy stands for a reference the host keeps: deleteMe only drops the module's reference,
    // so the plugin lives until this copy is reset.
    std::shared_ptr<SlamforgePlugin> hostCopy = pluginInstance;
    deleteMe();
    EXPECT_EQ(Instance(), nullptr);
    EXPECT_FALSE(watch.expired());
    hostCopy.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ModuleLifecycle, ANewPluginAfterDeleteMeStartsFromTheDefaults)
{
    getPlugin();
    SlamforgePlugin& old = *Instance();
    // Every field is moved off its default so that a leftover value in the new instance would
    // show.
    old.enabled = false;
    old.targetSpeedKph = 10.0f;
    old.liftUps = -3.0f;
    old.maxBallHeight = 1.0f;
    old.directionBlend = 0.1f;
    old.bannerActive = true;
    old.bannerStart = 42;
    deleteMe();

    getPlugin();
    const SlamforgePlugin& fresh = *Instance();
    EXPECT_TRUE(fresh.enabled);
    EXPECT_EQ(fresh.targetSpeedKph, 200.0f);
    EXPECT_EQ(fresh.liftUps, 160.0f);
    EXPECT_EQ(fresh.maxBallHeight, 150.0f);
    EXPECT_EQ(fresh.directionBlend, 0.85f);
    EXPECT_FALSE(fresh.bannerActive);
    EXPECT_EQ(fresh.bannerSeconds, 2.0f);
    EXPECT_EQ(fresh.bannerStart, 0);
    EXPECT_EQ(fresh.consoleManager, nullptr);
    EXPECT_EQ(fresh.gameHandle, nullptr);
}

TEST(PluginLayout, BaseComesFirstSoBothPointersAreOneAddress)
{
    SlamforgePlugin plugin;
    // With the base at offset zero, the base pointer and the plugin pointer are the same address.
    EXPECT_EQ(static_cast<void*>(static_cast<BakkesMod::Plugin::BakkesModPlugin*>(&plugin)),
              static_cast<void*>(&plugin));
}

TEST(PluginBase, CopiesShareAndMovesEmptyTheHostPointers)
{
    standin::Host host;
    BakkesMod::Plugin::BakkesModPlugin base;
    const auto session = standin::AttachPlugin(host, base);

    BakkesMod::Plugin::BakkesModPlugin copy(base);
    // The count of 2 is base and copy sharing one console manager.
    EXPECT_EQ(base.consoleManager.use_count(), 2);
    EXPECT_EQ(copy.gameHandle, base.gameHandle);

    BakkesMod::Plugin::BakkesModPlugin moved(std::move(copy));
    EXPECT_EQ(copy.consoleManager, nullptr);
    EXPECT_EQ(copy.gameHandle, nullptr);
    // The move empties copy, so the count of 2 is base and moved.
    EXPECT_EQ(base.gameHandle.use_count(), 2);
}

TEST(ExportRecord, HoldsTheDescriptionTheHostReads)
{
    unsigned char bytes[64];
    // The record is pinned at 64 bytes and read field by field; its four strings and two functions
    // are 8-byte pointers, so the reads assume a 64-bit build.
    static_assert(sizeof(exports) == sizeof(bytes));
    std::memcpy(bytes, &exports, sizeof(bytes));
    auto read32 = [&](int offset) {
        std::int32_t value;
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    auto read64 = [&](int offset) {
        std::uint64_t value;
        std::memcpy(&value, bytes + offset, 8);
        return value;
    };
    EXPECT_EQ(read32(0), 95);
    EXPECT_EQ(read32(4), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(read64(8)), "plugin/SlamforgePlugin.cpp");
    EXPECT_STREQ(reinterpret_cast<const char*>(read64(16)), "SlamforgePlugin");
    EXPECT_STREQ(reinterpret_cast<const char*>(read64(24)), "Slamforge");
    EXPECT_STREQ(reinterpret_cast<const char*>(read64(32)), "1.0");
    EXPECT_EQ(read32(40), 1);
    EXPECT_EQ(read32(44), 0);
    // The last two slots hold the addresses of the create and destroy entries.
    EXPECT_EQ(read64(48), reinterpret_cast<std::uint64_t>(&getPlugin));
    EXPECT_EQ(read64(56), reinterpret_cast<std::uint64_t>(&deleteMe));
}

// onLoad registers everything before it writes its one line.
TEST(OnLoad, RegistersCommandsHookAndDrawableThenLogsOnce)
{
    standin::Host host;
    auto plugin = std::make_shared<SlamforgePlugin>();
    const auto session = standin::AttachPlugin(host, *plugin);

    std::size_t notifiersWhenLogged = 0, hooksWhenLogged = 0, drawablesWhenLogged = 0;
    // The listener runs as the console line is written and records the counts at that moment,
    // which shows the registrations came before the log.
    host.SetConsoleListener([&](const std::string&) {
        notifiersWhenLogged = host.Notifiers().size();
        hooksWhenLogged = host.Hooks().size();
        drawablesWhenLogged = host.Drawables().size();
    });
    plugin->onLoad();

    EXPECT_THAT(host.ConsoleLines(), ElementsAre("Slamforge loaded. F2 -> Plugins -> Slamforge for settings."));
    EXPECT_EQ(notifiersWhenLogged, 6u);
    EXPECT_EQ(hooksWhenLogged, 1u);
    EXPECT_EQ(drawablesWhenLogged, 1u);
    ASSERT_EQ(host.Hooks().size(), 1u);
    EXPECT_EQ(host.Hooks()[0].eventName, "Function TAGame.Car_TA.OnHitBall");
    EXPECT_EQ(sharedConsoleManager, plugin->consoleManager);

    // Without the fixture, this test removes its registrations and clears the shared console
    // pointer itself.
    host.RemoveRegistrations(session->Owner());
    sharedConsoleManager.reset();
}

TEST_F(PluginTest, OnUnloadLeavesSettingsAndRegistrationsAlone)
{
    host.Execute("sf_setspeed 100");
    host.Execute("sf_toggle");
    // Called directly after two commands, so any reset of the settings or the registrations would
    // show below.
    plugin->onUnload();
    EXPECT_EQ(plugin->targetSpeedKph, 100.0f);
    EXPECT_FALSE(plugin->enabled);
    EXPECT_EQ(host.Notifiers().size(), 6u);
    EXPECT_EQ(host.Hooks().size(), 1u);
    EXPECT_EQ(host.Drawables().size(), 1u);
}

} // namespace
