#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/cvar_manager_wrapper.h"
#include "host/export.h"
#include "host/game_wrapper.h"

namespace BakkesMod::Plugin {

// The base of every plugin. The host fills both pointers before it calls onLoad.
// It has no virtual destructor: a plugin is deleted as its own class.
class SLAMFORGE_EXPORT BakkesModPlugin {
public:
    BakkesModPlugin();
    BakkesModPlugin(const BakkesModPlugin& other);
    BakkesModPlugin(BakkesModPlugin&& other) noexcept;
    BakkesModPlugin& operator=(const BakkesModPlugin& other);
    BakkesModPlugin& operator=(BakkesModPlugin&& other) noexcept;
    ~BakkesModPlugin();

    virtual void onLoad();
    virtual void onUnload();

    std::shared_ptr<CVarManagerWrapper> consoleManager;
    std::shared_ptr<GameWrapper> gameHandle;
};

// A plugin's page in the host's plugin settings window.
class PluginSettingsWindow {
public:
    virtual ~PluginSettingsWindow() = default;
    virtual void DrawSettingsPage() = 0;
    virtual std::string GetPageTitle() = 0;
    // `context` is the address of the host's Dear ImGui context.
    virtual void AdoptGuiContext(std::uintptr_t context) = 0;
};

// The description record the host reads by layout from the module's `exports` symbol.
struct PluginExportRecord {
    std::int32_t hostApiVersion;
    std::int32_t reserved0;
    const char* sourceFile;
    const char* classLabel;
    const char* displayName;
    const char* versionLabel;
    std::int32_t pluginKind;
    std::int32_t reserved1;
    std::uintptr_t (*createEntry)();
    void (*destroyEntry)();
};

// The host API build this host layer speaks.
constexpr std::int32_t kHostApiVersion = 95;

static_assert(sizeof(void*) == 8, "plugins are 64-bit modules");
static_assert(sizeof(PluginExportRecord) == 64);
static_assert(offsetof(PluginExportRecord, hostApiVersion) == 0);
static_assert(offsetof(PluginExportRecord, reserved0) == 4);
static_assert(offsetof(PluginExportRecord, sourceFile) == 8);
static_assert(offsetof(PluginExportRecord, classLabel) == 16);
static_assert(offsetof(PluginExportRecord, displayName) == 24);
static_assert(offsetof(PluginExportRecord, versionLabel) == 32);
static_assert(offsetof(PluginExportRecord, pluginKind) == 40);
static_assert(offsetof(PluginExportRecord, reserved1) == 44);
static_assert(offsetof(PluginExportRecord, createEntry) == 48);
static_assert(offsetof(PluginExportRecord, destroyEntry) == 56);

} // namespace BakkesMod::Plugin
