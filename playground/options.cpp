#include "playground/options.h"

#include <cstdio>
#include <string_view>

#include "script/words.h"

namespace playground {

bool ReadOptions(int argc, const char* const* argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--module" && hasValue) {
            options.modulePath = argv[++i];
        } else if (arg == "--script" && hasValue) {
            options.scriptPath = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options.width, options.height)) return false;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++i];
        } else if (arg == "--quit-after" && hasValue) {
            float seconds = 0.0f;
            if (!hostscript::ParseScriptFloat(argv[++i], seconds) || !(seconds >= 0.0f && seconds <= 86400.0f))
                return false;
            options.quitAfterSeconds = seconds;
        } else if (arg == "--bench" && hasValue) {
            if (!hostscript::ParseScriptInt(argv[++i], options.benchFrames) || options.benchFrames < 1) return false;
        } else if (arg == "--log") {
            options.log = true;
        } else {
            return false;
        }
    }
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    int w = 0, h = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &end) != 2) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

} // namespace playground
