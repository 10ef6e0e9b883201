// slamforge-host: the stand-in host as a program. Loads the plugin module at run time,
// runs a script of world set-ups, console lines, hits and frames, and prints every event.
//
//     slamforge-host [--module PATH] [SCRIPT] [--frames DIR]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#  include <windows.h>
#else
#  include <unistd.h>
#endif

#include "tools/host_script.h"

namespace {

constexpr const char* kUsage = "usage: slamforge-host [--module PATH] [SCRIPT] [--frames DIR]\n"
                               "  SCRIPT is a file of script lines; '-' or none reads standard input.\n"
                               "  Without --module the module built beside this program is loaded.\n"
                               "  --frames DIR writes every frame and page as a PNG picture into DIR.\n";

std::filesystem::path ProgramPath(const char* argv0)
{
#if defined(_WIN32)
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return std::filesystem::path(std::string(buffer, length));
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self;
#endif
    return std::filesystem::path(argv0);
}

std::string ModuleBesideProgram(const char* argv0)
{
    return (ProgramPath(argv0).parent_path() / SLAMFORGE_MODULE_FILE_NAME).string();
}

bool StandardInputIsTerminal()
{
#if defined(_WIN32)
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(fileno(stdin)) != 0;
#endif
}

// Windows output streams would turn each "\n" into "\r\n": the program writes the same
// bytes on every system. Standard input stays in text mode, so a line typed at a
// Windows console loses its "\r".
void UseBinaryOutputStreams()
{
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    UseBinaryOutputStreams();
    hostscript::RunOptions options;
    std::string scriptPath = "-";
    bool haveModule = false, haveScript = false, haveFrames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--module" && i + 1 < argc && !haveModule) {
            options.modulePath = argv[++i];
            haveModule = true;
        } else if (arg == "--frames" && i + 1 < argc && !haveFrames) {
            options.framesDirectory = argv[++i];
            haveFrames = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return hostscript::kExitOk;
        } else if ((arg == "-" || arg.substr(0, 1) != "-") && !haveScript) {
            scriptPath = argv[i];
            haveScript = true;
        } else {
            std::cerr << kUsage;
            return hostscript::kExitBadInput;
        }
    }
    if (!haveModule) options.modulePath = ModuleBesideProgram(argv[0]);

    if (scriptPath == "-") {
        options.interactive = StandardInputIsTerminal();
        return hostscript::RunScript(std::cin, std::cout, std::cerr, options);
    }
    std::ifstream script(scriptPath, std::ios::binary);
    if (!script) {
        std::cerr << "error: cannot read the script " << scriptPath << '\n';
        return hostscript::kExitBadInput;
    }
    return hostscript::RunScript(script, std::cout, std::cerr, options);
}
