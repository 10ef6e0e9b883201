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
SLAMFORGE_EXPORT std::uintptr_t getPlugin();
// Releases the module's reference to the plugin.
SLAMFORGE_EXPORT void deleteMe();
SLAMFORGE_EXPORT extern const BakkesMod::Plugin::PluginExportRecord exports;
}
