#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "standin/plugin_loader.h"
#include "standin/standin_host.h"

// The built module loaded at run time into a stand-in host of its own, exactly as the
// host loads it; the test stops when it cannot be loaded.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override { LoadModule(); }

    // Loads the built module (again, after `loaded` was reset).
    void LoadModule()
    {
        loaded = standin::LoadedPlugin::Load(host, SLAMFORGE_MODULE_PATH, error);
        ASSERT_NE(loaded, nullptr) << error;
    }

    standin::Host host;
    std::string error;
    std::unique_ptr<standin::LoadedPlugin> loaded;
};
