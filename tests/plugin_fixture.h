#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "plugin/SlamforgePlugin.h"
#include "plugin/module.h"
#include "standin/standin_host.h"

// A plugin object attached to a stand-in host in this process, as the host attaches
// one: both host pointers set, onLoad called, the loaded line cleared away.
class PluginTest : public ::testing::Test {
protected:
    PluginTest()
    {
        plugin->consoleManager = std::make_shared<CVarManagerWrapper>(*session);
        plugin->gameHandle = std::make_shared<GameWrapper>(*session);
        plugin->onLoad();
        host.ClearConsole();
    }

    ~PluginTest() override
    {
        host.RemoveRegistrations(session->Owner());
        sharedConsoleManager.reset();
    }

    standin::Host host;
    std::unique_ptr<standin::PluginSession> session = host.OpenSession();
    std::shared_ptr<SlamforgePlugin> plugin = std::make_shared<SlamforgePlugin>();
};
