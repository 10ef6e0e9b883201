// The built module under failing allocations. This program replaces the global
// operator new; the module, loaded at run time, allocates through it too. While the
// host is inside a call into the module, allocations are counted and the Nth throws
// std::bad_alloc. Stepping N over every allocation of a session (a load, a command of
// each kind, a pinch, a frame showing the banner and the world text, a settings page,
// an unload) shows that no exception comes back out of the module, that every handle
// it made is released, that it unloads cleanly, and that a later load works.

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "host/plugin_api.h"
#include "standin/gui_host.h"
#include "standin/plugin_loader.h"
#include "standin/standin_host.h"
#include "tests/handle_balance.h"

namespace {

bool g_armed = false;           // the host is inside a call into the module
std::size_t g_allocations = 0;  // counted while armed
std::size_t g_failAt = 0;       // the allocation that throws; 0 for none

void* Allocate(std::size_t size)
{
    if (g_armed && ++g_allocations == g_failAt) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using BakkesMod::Plugin::BakkesModPlugin;
using BakkesMod::Plugin::PluginExportRecord;
using BakkesMod::Plugin::PluginSettingsWindow;

const char* const kCommandLines[] = {
    "sf_toggle", "sf_toggle",  "sf_setspeed 150", "sf_setlift abc", "sf_setheight",
    "sf_setblend 0.5", "sf_help",
};
const char* const kCommandNames[] = {"sf_toggle",    "sf_setspeed", "sf_setlift",
                                     "sf_setheight", "sf_setblend", "sf_help"};
const char kLoadedLine[] = "Slamforge loaded. F2 -> Plugins -> Slamforge for settings.";

enum Phase { kCreate, kLoad, kCommands, kHit, kFrame, kPage, kUnload, kPhaseCount };
const char* const kPhaseNames[] = {"getPlugin", "onLoad", "commands", "hit", "frame", "page", "unload"};

// Allocations counted in each phase, and whether the failing one fell in it.
struct Session {
    std::size_t allocations[kPhaseCount] = {};
    bool failedIn[kPhaseCount] = {};
};

// One call of the host into the module. An exception out of it reaches the host.
template <typename Call>
void CallModule(Session& session, Phase phase, Call&& call)
{
    const std::size_t before = g_allocations;
    bool escaped = false;
    g_armed = true;
    try {
        call();
    } catch (...) {
        escaped = true;
    }
    g_armed = false;
    session.allocations[phase] += g_allocations - before;
    if (g_failAt > before && g_failAt <= g_allocations) session.failedIn[phase] = true;
    EXPECT_FALSE(escaped) << "an exception reached the host from " << kPhaseNames[phase];
}

void ExpectHandlesBalanced(const standin::Host& host, Phase phase)
{
    EXPECT_TRUE(HandlesBalanced(host)) << "after " << kPhaseNames[phase];
}

// What onLoad registered is what it got to, in its order: a run of the commands, then
// the hook, then the drawable, and the loaded line only when all of them are there.
void ExpectRegistrationsInLoadOrder(const standin::Host& host)
{
    const std::size_t commands = host.Notifiers().size();
    ASSERT_LE(commands, 6u);
    for (std::size_t i = 0; i < commands; ++i) {
        EXPECT_EQ(host.Notifiers()[i].name, kCommandNames[i]);
    }
    ASSERT_LE(host.Hooks().size(), 1u);
    ASSERT_LE(host.Drawables().size(), 1u);
    if (!host.Hooks().empty()) {
        EXPECT_EQ(commands, 6u);
    }
    if (!host.Drawables().empty()) {
        EXPECT_EQ(host.Hooks().size(), 1u);
    }
    const bool logged = !host.ConsoleLines().empty() && host.ConsoleLines().front() == kLoadedLine;
    if (logged) {
        EXPECT_EQ(host.Drawables().size(), 1u);
    }
}

// A pinch that the defaults boost, and a camera that sees the orange world text.
void SetUpWorld(standin::Host& host)
{
    host.SetBall({0.0f, 0.0f, 93.0f}, {0.0f, 0.0f, 0.0f});
    host.AddCar({0.0f, -120.0f, 180.0f}, {0.0f, 600.0f, -400.0f});
    host.SetCamera({0.0f, 0.0f, 300.0f}, {0, 16384, 0});
}

// One session of the module with the `failAt`th allocation inside it failing.
Session RunSession(std::size_t failAt)
{
    Session session;
    g_allocations = 0;
    g_failAt = failAt;

    standin::Host host;
    SetUpWorld(host);
    void* library = dlopen(SLAMFORGE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        ADD_FAILURE() << dlerror();
        return session;
    }
    const auto* record = static_cast<const PluginExportRecord*>(dlsym(library, "exports"));
    EXPECT_NE(record, nullptr);
    if (record == nullptr) return session;

    std::uintptr_t instanceAddress = 0;
    CallModule(session, kCreate, [&] { instanceAddress = record->createEntry(); });
    auto* instance = reinterpret_cast<std::shared_ptr<BakkesModPlugin>*>(instanceAddress);
    EXPECT_NE(instance, nullptr);
    if (instance != nullptr && *instance) {
        BakkesModPlugin* plugin = instance->get();
        const std::unique_ptr<standin::PluginSession> pluginSession = standin::AttachPlugin(host, *plugin);
        CallModule(session, kLoad, [&] { plugin->onLoad(); });
        ExpectHandlesBalanced(host, kLoad);
        ExpectRegistrationsInLoadOrder(host);

        // The host calls what got registered, with the words made before the call.
        for (const char* line : kCommandLines) {
            std::vector<std::string> words;
            for (const char *p = line, *space; *p != '\0'; p = *space != '\0' ? space + 1 : space) {
                for (space = p; *space != ' ' && *space != '\0'; ++space) {
                }
                words.emplace_back(p, space);
            }
            for (const standin::Notifier& notifier : host.Notifiers()) {
                if (notifier.name != words[0]) continue;
                host::NotifierCallback callback = notifier.callback;
                CallModule(session, kCommands, [&] { callback(std::move(words)); });
                ExpectHandlesBalanced(host, kCommands);
                break;
            }
        }
        const standin::ObjectAddress car = host.Cars().front();
        for (const standin::Hook& hook : host.Hooks()) {
            std::string eventName = hook.eventName;
            CallModule(session, kHit, [&] { hook.callback(car, nullptr, std::move(eventName)); });
            ExpectHandlesBalanced(host, kHit);
        }
        for (const standin::Drawable& drawable : host.Drawables()) {
            CallModule(session, kFrame, [&] { drawable.callback(host.Canvas()); });
            ExpectHandlesBalanced(host, kFrame);
        }
        if (auto* page = dynamic_cast<PluginSettingsWindow*>(plugin)) {
            standin::GuiHost gui;
            CallModule(session, kPage, [&] { gui.DrawPage(*page); });
        }

        CallModule(session, kUnload, [&] { plugin->onUnload(); });
        host.RemoveRegistrations(pluginSession->Owner());
    }
    // The host stops calling the plugin, then lets the module release it and closes it.
    CallModule(session, kUnload, [&] { record->destroyEntry(); });
    ExpectHandlesBalanced(host, kUnload);
    EXPECT_TRUE(host.Notifiers().empty() && host.Hooks().empty() && host.Drawables().empty());
    EXPECT_EQ(dlclose(library), 0);

    // A later load of the same module into the same host works as any first load.
    g_failAt = 0;
    std::string error;
    host.ClearConsole();
    auto reloaded = standin::LoadedPlugin::Load(host, SLAMFORGE_MODULE_PATH, error);
    EXPECT_NE(reloaded, nullptr) << error;
    if (reloaded != nullptr) {
        EXPECT_EQ(host.Notifiers().size(), 6u);
        host.Execute("sf_setspeed 216");
        host.SetBall({0.0f, 0.0f, 93.0f}, {0.0f, 0.0f, 0.0f});
        host.RaiseBallHit(host.Cars().front());
        const Vector shot = host.Velocity(host.Ball());
        EXPECT_NEAR(std::sqrt(shot.X * shot.X + shot.Y * shot.Y + shot.Z * shot.Z), 6000.0f, 0.01f);
        reloaded.reset();
    }
    EXPECT_EQ(host.ConsoleLines().size(), 1u);
    ExpectHandlesBalanced(host, kUnload);
    return session;
}

TEST(AllocationFailure, NoExceptionReachesTheHostWhicheverAllocationFails)
{
    const Session clean = RunSession(0);
    std::size_t total = 0;
    for (std::size_t n : clean.allocations) total += n;
    // The module allocates through this program's operator new: the step below means something.
    ASSERT_GT(clean.allocations[kCreate], 0u);
    ASSERT_GT(clean.allocations[kLoad], 0u);
    ASSERT_GT(clean.allocations[kCommands], 0u);
    ASSERT_GT(clean.allocations[kFrame], 0u);

    bool failedIn[kPhaseCount] = {};
    for (std::size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) + " fails");
        const Session session = RunSession(n);
        for (int phase = 0; phase < kPhaseCount; ++phase) failedIn[phase] |= session.failedIn[phase];
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(failedIn[kCreate] && failedIn[kLoad] && failedIn[kCommands] && failedIn[kFrame]);
}

} // namespace
