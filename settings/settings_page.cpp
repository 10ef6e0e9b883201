#include "plugin/SlamforgePlugin.h"

// Placeholder until the settings page lands.
void SlamforgePlugin::DrawSettingsPage() {}
std::string SlamforgePlugin::GetPageTitle() { return "Slamforge"; }
void SlamforgePlugin::AdoptGuiContext(std::uintptr_t) {}
