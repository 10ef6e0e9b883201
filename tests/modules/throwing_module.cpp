// A module whose create entry (built with THROWS_ON_CREATE) or destroy entry (built
// with THROWS_ON_DESTROY) throws. The host must report it as the module's fault and go
// on: refuse the module, or finish unloading it.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/plugin_api.h"

namespace {

// Enough of a plugin to leave something for the unload to take away.
class ThrowingPlugin : public BakkesMod::Plugin::BakkesModPlugin {
public:
    void onLoad() override
    {
        consoleManager->registerNotifier("throwing_ping", [this](std::vector<std::string>) { consoleManager->log("pong"); },
                                         "answers pong", 0);
        consoleManager->log("throwing module loaded");
    }
};

std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin> instance;

std::uintptr_t Create()
{
#if defined(THROWS_ON_CREATE)
    throw std::runtime_error("no plugin\ntoday");  // a line break the error line must not carry
#else
    instance = std::make_shared<ThrowingPlugin>();
    return reinterpret_cast<std::uintptr_t>(&instance);
#endif
}

void Destroy()
{
    instance.reset();
#if defined(THROWS_ON_DESTROY)
    throw 42;  // not even a std::exception
#endif
}

} // namespace

extern "C" {
SLAMFORGE_EXPORT extern const BakkesMod::Plugin::PluginExportRecord exports;
const BakkesMod::Plugin::PluginExportRecord exports = {BakkesMod::Plugin::kHostApiVersion, 0,
                                                        "tests/modules/throwing_module.cpp", "ThrowingPlugin", "Throwing",
                                                        "0.1", 1, 0, &Create, &Destroy};
}
