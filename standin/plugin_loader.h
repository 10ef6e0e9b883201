#pragma once

#include <memory>
#include <string>

#include "host/plugin_api.h"
#include "standin/standin_host.h"

namespace standin {

// Hands a plugin object the host the way the host does before its onLoad: a session of
// its own, and the console and game wrappers on that session. The caller calls onLoad
// next, and removes the session's registrations when it is done with the plugin.
std::unique_ptr<PluginSession> AttachPlugin(Host& host, BakkesMod::Plugin::BakkesModPlugin& plugin);

// A plugin module loaded into the stand-in host the way the real host loads one:
// read the record, create the plugin, hand it the console and the game, call onLoad.
// Destroying it unloads in the safe order. A bad module is the module's fault, never the
// host's end: a file shorter than its headers say is refused before the system loader
// maps it, and what the create or destroy entry throws is caught and reported.
class LoadedPlugin {
public:
    // Null on failure, with the reason in `error`.
    static std::unique_ptr<LoadedPlugin> Load(Host& host, const std::string& path, std::string& error);

    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    const BakkesMod::Plugin::PluginExportRecord& Record() const { return *record_; }
    BakkesMod::Plugin::BakkesModPlugin& Plugin() const { return *plugin_; }
    // The plugin's settings page, or null when it has none.
    BakkesMod::Plugin::PluginSettingsWindow* SettingsWindow() const { return settingsWindow_; }
    // Address of a symbol of the module, or null.
    void* Symbol(const char* name) const;

    // onUnload, then the plugin's commands, hooks and drawables go, then the module's
    // destroy entry runs and the library closes. No callback of it runs afterwards. False,
    // with the module's fault in `error`, when the destroy entry threw; the module is
    // unloaded all the same.
    bool Unload(std::string& error);

private:
    LoadedPlugin(Host& host, void* library, std::string path);

    Host& host_;
    void* library_;
    std::string path_;
    std::unique_ptr<PluginSession> session_;
    const BakkesMod::Plugin::PluginExportRecord* record_ = nullptr;
    BakkesMod::Plugin::BakkesModPlugin* plugin_ = nullptr;
    BakkesMod::Plugin::PluginSettingsWindow* settingsWindow_ = nullptr;
    bool loaded_ = false;
};

} // namespace standin
