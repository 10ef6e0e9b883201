#include "standin/plugin_loader.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace standin {
namespace {

void* OpenLibrary(const std::string& path, std::string& error)
{
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(module);
#else
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) error = "cannot load " + path + ": " + dlerror();
    return library;
#endif
}

void* FindSymbol(void* library, const char* name)
{
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
#else
    return dlsym(library, name);
#endif
}

void CloseLibrary(void* library)
{
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(library));
#else
    dlclose(library);
#endif
}

} // namespace

std::unique_ptr<PluginSession> AttachPlugin(Host& host, BakkesMod::Plugin::BakkesModPlugin& plugin)
{
    std::unique_ptr<PluginSession> session = host.OpenSession();
    plugin.consoleManager = std::make_shared<CVarManagerWrapper>(*session);
    plugin.gameHandle = std::make_shared<GameWrapper>(*session);
    return session;
}

LoadedPlugin::LoadedPlugin(Host& host, void* library) : host_(host), library_(library) {}

std::unique_ptr<LoadedPlugin> LoadedPlugin::Load(Host& host, const std::string& path, std::string& error)
{
    using BakkesMod::Plugin::BakkesModPlugin;
    void* library = OpenLibrary(path, error);
    if (library == nullptr) return nullptr;
    std::unique_ptr<LoadedPlugin> loaded(new LoadedPlugin(host, library));

    loaded->record_ = static_cast<const BakkesMod::Plugin::PluginExportRecord*>(FindSymbol(library, "exports"));
    if (loaded->record_ == nullptr) {
        error = "refused " + path + ": it has no plugin record 'exports'";
        return nullptr;
    }
    const auto& record = *loaded->record_;
    if (record.hostApiVersion != BakkesMod::Plugin::kHostApiVersion) {
        error = "refused " + path + ": built for host API " + std::to_string(record.hostApiVersion) +
                ", this host speaks " + std::to_string(BakkesMod::Plugin::kHostApiVersion);
        return nullptr;
    }
    if (record.createEntry == nullptr || record.destroyEntry == nullptr) {
        error = "refused " + path + ": its record lacks an entry point";
        return nullptr;
    }

    // The create entry hands back the address of the module's shared pointer to the
    // plugin; its base part comes first, so the pointer reads as one to the base.
    auto* instance = reinterpret_cast<std::shared_ptr<BakkesModPlugin>*>(record.createEntry());
    if (instance == nullptr || !*instance) {
        error = "refused " + path + ": it could not create its plugin";
        record.destroyEntry();
        return nullptr;
    }
    loaded->plugin_ = instance->get();
    loaded->settingsWindow_ = dynamic_cast<BakkesMod::Plugin::PluginSettingsWindow*>(loaded->plugin_);

    loaded->session_ = AttachPlugin(host, *loaded->plugin_);
    loaded->loaded_ = true;
    loaded->plugin_->onLoad();
    return loaded;
}

void* LoadedPlugin::Symbol(const char* name) const { return FindSymbol(library_, name); }

void LoadedPlugin::Unload()
{
    if (loaded_) {
        plugin_->onUnload();
        host_.RemoveRegistrations(session_->Owner());
        record_->destroyEntry();
        loaded_ = false;
    }
    plugin_ = nullptr;
    settingsWindow_ = nullptr;
    if (library_ != nullptr) {
        CloseLibrary(library_);
        library_ = nullptr;
    }
}

LoadedPlugin::~LoadedPlugin() { Unload(); }

} // namespace standin
