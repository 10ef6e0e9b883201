#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "script/run.h"

// Runs a script through the script runner in-process, on the module at
// SLAMFORGE_MODULE_PATH, and reads what it printed.

// The line every run starts with: the module's load.
inline const std::string kLoadedLine = "console: Slamforge loaded. F2 -> Plugins -> Slamforge for settings.\n";

// Options for a run on the built module that steps as fast as the world does (no real
// time kept for the banner), for tests that drive a ScriptRun themselves.
inline hostscript::RunOptions UnpacedModuleOptions()
{
    hostscript::RunOptions options;
    options.modulePath = SLAMFORGE_MODULE_PATH;
    options.pace = hostscript::Pace::None;
    return options;
}

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

inline RunResult RunScriptWith(const std::string& script, hostscript::RunOptions options)
{
    std::istringstream in(script);
    std::ostringstream out, err;
    options.modulePath = SLAMFORGE_MODULE_PATH;
    const int status = hostscript::RunScript(in, out, err, options);
    return RunResult{status, out.str(), err.str()};
}

inline RunResult RunScriptText(const std::string& script, const std::string& framesDirectory = "")
{
    hostscript::RunOptions options;
    options.framesDirectory = framesDirectory;
    return RunScriptWith(script, options);
}

inline std::vector<std::string> LinesStartingWith(const std::string& out, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

inline float Speed(const std::string& ballLine)
{
    std::istringstream in(ballLine.substr(std::string("ball: ").size()));
    float x = 0.0f, y = 0.0f, z = 0.0f;
    in >> x >> y >> z;
    return std::sqrt(x * x + y * y + z * z);
}
