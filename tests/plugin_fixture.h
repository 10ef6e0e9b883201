#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "fuzz/attached_plugin.h"
#include "plugin/SlamforgePlugin.h"
#include "plugin/steady_clock.h"
#include "standin/standin_host.h"

// A plugin object attached to a stand-in host in this process, as the host attaches
// one: both host pointers set, onLoad called, the loaded line cleared away.
class PluginTest : public ::testing::Test {
protected:
    AttachedPlugin attached;
    standin::Host& host = attached.host;
    std::unique_ptr<standin::PluginSession>& session = attached.session;
    std::shared_ptr<SlamforgePlugin>& plugin = attached.plugin;
};

// One host call as the call log shows it: the operation and the object it concerns.
struct LoggedCall {
    std::string operation;
    standin::ObjectAddress object;
    bool operator==(const LoggedCall& other) const { return operation == other.operation && object == other.object; }
};

inline std::ostream& operator<<(std::ostream& out, const LoggedCall& c) { return out << c.operation << '@' << c.object; }

// A steady clock the test sets in place of the monotonic one: each reading is counted,
// logged by the host it is routed through, and moves the clock on by stepPerRead.
struct TestClock {
    static inline std::int64_t now = 0;
    static inline std::int64_t stepPerRead = 0;
    static inline int reads = 0;
    static inline standin::Host* host = nullptr;
    static std::int64_t Read()
    {
        ++reads;
        if (host != nullptr) host->ReadClock();
        const std::int64_t reading = now;
        now += stepPerRead;
        return reading;
    }
};

// A plugin on the stand-in host whose clock is the test clock.
class ClockedPluginTest : public PluginTest {
protected:
    ClockedPluginTest()
    {
        TestClock::now = 0;
        TestClock::stepPerRead = 0;
        TestClock::reads = 0;
        TestClock::host = &host;
        slamforge::SetClockSource(&TestClock::Read);
    }
    ~ClockedPluginTest() override
    {
        slamforge::SetClockSource(nullptr);
        TestClock::host = nullptr;
    }
};
