#pragma once

#include <memory>

#include "plugin/SlamforgePlugin.h"
#include "plugin/module.h"
#include "standin/plugin_loader.h"
#include "standin/standin_host.h"

// A plugin object attached to a stand-in host inside this process, the way the host
// attaches one: both host pointers set, onLoad called, the loaded line cleared away.
// Used by the fuzz targets, the benchmarks and the plugin tests' fixture.
struct AttachedPlugin {
    standin::Host host;
    std::unique_ptr<standin::PluginSession> session;
    std::shared_ptr<SlamforgePlugin> plugin = std::make_shared<SlamforgePlugin>();

    AttachedPlugin()
    {
        session = standin::AttachPlugin(host, *plugin);
        plugin->onLoad();
        host.ClearConsole();
    }

    ~AttachedPlugin()
    {
        // The host stops calling the plugin before the plugin goes.
        host.RemoveRegistrations(session->Owner());
        sharedConsoleManager.reset();
    }

    AttachedPlugin(const AttachedPlugin&) = delete;
    AttachedPlugin& operator=(const AttachedPlugin&) = delete;
};
