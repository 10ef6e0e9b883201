#pragma once

#include <cstdint>
#include <memory>

#include "host/export.h"
#include "host/plugin_api.h"

class SlamforgePlugin;

// Module-wide references. The console handle is kept alive until the module's
// static data goes; nothing reads it.
extern std::shared_ptr<SlamforgePlugin> pluginInstance;
extern std::shared_ptr<CVarManagerWrapper> sharedConsoleManager;

extern "C" {
// Creates the plugin on first call; returns the address of `pluginInstance`.
SLAMFORGE_EXPORT std::uintptr_t getPlugin() noexcept;
// Releases the module's reference to the plugin; destroying it throws nothing.
SLAMFORGE_EXPORT void deleteMe() noexcept;
SLAMFORGE_EXPORT extern const BakkesMod::Plugin::PluginExportRecord exports;
}
