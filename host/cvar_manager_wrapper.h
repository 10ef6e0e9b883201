#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/backend.h"

// The host console as the plugin sees it: commands and log lines.
class CVarManagerWrapper {
public:
    explicit CVarManagerWrapper(host::ConsoleBackend& console) : console_(&console) {}

    // Entering `name` on the console calls `callback` with the typed words, the command first.
    void registerNotifier(std::string name, std::function<void(std::vector<std::string>)> callback,
                          std::string description, unsigned char permissions)
    {
        console_->RegisterNotifier(std::move(name), std::move(callback), std::move(description), permissions);
    }

    void log(std::string text) { console_->Log(std::move(text)); }

private:
    host::ConsoleBackend* console_;
};
