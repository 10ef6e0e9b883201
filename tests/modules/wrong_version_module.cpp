// A module whose record names another host API build; the loader must refuse it
// before it creates anything.
#include "host/plugin_api.h"

namespace {
int g_created = 0;
std::uintptr_t Create()
{
    ++g_created;
    return 0;
}
void Destroy() {}
} // namespace

extern "C" {
SLAMFORGE_EXPORT extern const BakkesMod::Plugin::PluginExportRecord exports;
const BakkesMod::Plugin::PluginExportRecord exports = {94, 0, "tests/modules/wrong_version_module.cpp", "Wrong", "Wrong",
                                                        "0.1", 1, 0, &Create, &Destroy};
SLAMFORGE_EXPORT int createdCount() { return g_created; }
}
