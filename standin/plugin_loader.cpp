#include "standin/plugin_loader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "standin/file_names.h"
#include "standin/module_headers.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace standin {
namespace {

// The longest reason from a module that an error line carries.
constexpr std::size_t kMaxReasonBytes = 200;

#if defined(_WIN32)
constexpr auto kModuleFileFault = &PeFileFault;
constexpr const char* kThisFolder = ".\\";
#else
constexpr auto kModuleFileFault = &ElfFileFault;
constexpr const char* kThisFolder = "./";
#endif

// The first kModuleHeadBytes of a module file and its length; false when it is no plain
// file that can be read, which the system loader then reports in its own words.
bool ReadHead(const std::string& path, std::string& head, std::uint64_t& fileSize)
{
    std::error_code failed;
    const std::filesystem::path file = PathOf(path);
    if (!std::filesystem::is_regular_file(file, failed)) return false;
    fileSize = std::filesystem::file_size(file, failed);
    std::ifstream in(file, std::ios::binary);
    if (failed || !in) return false;
    head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kModuleHeadBytes)));
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

// The path the system loader is given: a bare name would send it searching the system's
// folders for another file than the one checked, so it names the one in this folder.
std::string LoaderPath(const std::string& path)
{
    return path.find_first_of("/\\") == std::string::npos ? kThisFolder + path : path;
}

void* OpenLibrary(const std::string& path, std::string& error)
{
#if defined(_WIN32)
    HMODULE module = LoadLibraryW(PathOf(LoaderPath(path)).c_str());
    if (module == nullptr) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(module);
#else
    void* library = dlopen(LoaderPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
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

// A module's words made fit for one error line: control bytes escaped, cut when long.
std::string OneLine(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string line;
    for (const char c : text.substr(0, kMaxReasonBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        } else {
            line += c;
        }
    }
    return text.size() > kMaxReasonBytes ? line + "..." : line;
}

// What a module's entry threw, in words; called in the handler that caught it.
std::string Thrown()
{
    try {
        throw;
    } catch (const std::exception& thrown) {
        return "threw: " + OneLine(thrown.what());
    } catch (...) {
        return "threw something other than a std::exception";
    }
}

// The destroy entry after a create that failed, for the module to let go of what it
// made; a fault of it adds nothing to the one already reported.
void DestroyAfterFailedCreate(const BakkesMod::Plugin::PluginExportRecord& record)
{
    try {
        record.destroyEntry();
    } catch (...) {
    }
}

} // namespace

std::unique_ptr<PluginSession> AttachPlugin(Host& host, BakkesMod::Plugin::BakkesModPlugin& plugin)
{
    std::unique_ptr<PluginSession> session = host.OpenSession();
    plugin.consoleManager = std::make_shared<CVarManagerWrapper>(*session);
    plugin.gameHandle = std::make_shared<GameWrapper>(*session);
    return session;
}

LoadedPlugin::LoadedPlugin(Host& host, void* library, std::string path)
    : host_(host), library_(library), path_(std::move(path))
{
}

std::unique_ptr<LoadedPlugin> LoadedPlugin::Load(Host& host, const std::string& path, std::string& error)
{
    using BakkesMod::Plugin::BakkesModPlugin;
    std::string head;
    std::uint64_t fileSize = 0;
    if (ReadHead(path, head, fileSize)) {
        const std::string fault = kModuleFileFault(head, fileSize);
        if (!fault.empty()) {
            error = "refused " + path + ": " + fault;
            return nullptr;
        }
    }
    void* library = OpenLibrary(path, error);
    if (library == nullptr) return nullptr;
    std::unique_ptr<LoadedPlugin> loaded(new LoadedPlugin(host, library, path));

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
    std::uintptr_t created = 0;
    try {
        created = record.createEntry();
    } catch (...) {
        error = "refused " + path + ": its create entry " + Thrown();
        DestroyAfterFailedCreate(record);
        return nullptr;
    }
    auto* instance = reinterpret_cast<std::shared_ptr<BakkesModPlugin>*>(created);
    if (instance == nullptr || !*instance) {
        error = "refused " + path + ": it could not create its plugin";
        DestroyAfterFailedCreate(record);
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

bool LoadedPlugin::Unload(std::string& error)
{
    bool clean = true;
    if (loaded_) {
        plugin_->onUnload();
        host_.RemoveRegistrations(session_->Owner());
        loaded_ = false;
        try {
            record_->destroyEntry();
        } catch (...) {
            error = "unloading " + path_ + ": its destroy entry " + Thrown();
            clean = false;
        }
    }
    plugin_ = nullptr;
    settingsWindow_ = nullptr;
    if (library_ != nullptr) {
        CloseLibrary(library_);
        library_ = nullptr;
    }
    return clean;
}

LoadedPlugin::~LoadedPlugin()
{
    std::string unheard;  // a fault here has no one left to be told
    Unload(unheard);
}

} // namespace standin
