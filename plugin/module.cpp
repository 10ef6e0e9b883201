#include "plugin/module.h"

#include <new>

#include "plugin/SlamforgePlugin.h"
#include "slamforge_version.h"

// Declared in this order so that unloading releases the console first, then the plugin.
std::shared_ptr<SlamforgePlugin> pluginInstance;
std::shared_ptr<CVarManagerWrapper> sharedConsoleManager;

std::uintptr_t getPlugin() noexcept
{
    if (!pluginInstance) {
        // A failed allocation leaves the instance empty; the host sees an empty pointer.
        try {
            pluginInstance = std::make_shared<SlamforgePlugin>();
        } catch (...) {
        }
    }
    return reinterpret_cast<std::uintptr_t>(&pluginInstance);
}

void deleteMe() noexcept { pluginInstance.reset(); }

// The record names the main source by its path inside the project so builds are
// reproducible wherever they run.
const BakkesMod::Plugin::PluginExportRecord exports = {
    BakkesMod::Plugin::kHostApiVersion,
    0,
    "plugin/SlamforgePlugin.cpp",
    "SlamforgePlugin",
    "Slamforge",
    SLAMFORGE_VERSION_LABEL,
    1,
    0,
    &getPlugin,
    &deleteMe,
};
