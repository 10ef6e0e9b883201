// Loads the plugin module into the stand-in host and passes console lines to it.
#include <iostream>
#include <string>

#include "standin/plugin_loader.h"
#include "standin/standin_host.h"

namespace {

std::string ModuleBesideProgram(const char* argv0)
{
    std::string program = argv0;
    const auto slash = program.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : program.substr(0, slash);
    return folder + "/SlamforgePlugin.so";
}

} // namespace

int main(int argc, char** argv)
{
    const std::string modulePath = argc > 1 ? argv[1] : ModuleBesideProgram(argv[0]);
    standin::Host host;
    host.SetConsoleListener([](const std::string& line) { std::cout << "console: " << line << '\n'; });
    std::string error;
    auto plugin = standin::LoadedPlugin::Load(host, modulePath, error);
    if (!plugin) {
        std::cerr << error << '\n';
        return 1;
    }
    for (std::string line; std::getline(std::cin, line);) host.Execute(line);
    return 0;
}
