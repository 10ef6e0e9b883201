#include "host/plugin_api.h"

// The plugin base. The module compiles and exports it itself, so host and plugin
// agree on its layout without sharing a library; a host compiles it too, for the
// type information it needs to find a plugin's settings page.
namespace BakkesMod::Plugin {

BakkesModPlugin::BakkesModPlugin() = default;
BakkesModPlugin::BakkesModPlugin(const BakkesModPlugin& other) = default;
BakkesModPlugin::BakkesModPlugin(BakkesModPlugin&& other) noexcept = default;
BakkesModPlugin& BakkesModPlugin::operator=(const BakkesModPlugin& other) = default;
BakkesModPlugin& BakkesModPlugin::operator=(BakkesModPlugin&& other) noexcept = default;

// Releases the game before the console.
BakkesModPlugin::~BakkesModPlugin()
{
    gameHandle.reset();
    consoleManager.reset();
}

void BakkesModPlugin::onLoad() {}
void BakkesModPlugin::onUnload() {}

} // namespace BakkesMod::Plugin
