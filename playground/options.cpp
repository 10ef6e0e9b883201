/*
 * Reads the playground's command line into Options one word at a time, where each flag that takes
 * a value consumes the next argument as that value. ReadOptions walks argv from index 1 and
 * matches each word exactly. It stops at the first unknown word, missing value or out-of-range
 * value, and leaves every field read before that already set. ParseSize and the two local helpers
 * turn words into numbers and camera choices. Only the size, drill and seed checks write a reason
 * into `error`.
 */
#include "playground/options.h"

#include <charconv>
#include <iterator>
#include <string_view>

#include "playground/drills.h"
#include "script/words.h"

namespace playground {
namespace {

// Digits only, the whole word: no sign, no blank.
bool WholeNumber(std::string_view word, long long& value)
{
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars accepts a leading '-', so the sign test is what refuses "-5". The empty test runs
    // before word[0] is read. A trailing character fails the end check, so "12x" is refused, and a
    // value too large for long long fails on ec.
    return !word.empty() && word[0] != '-' && result.ec == std::errc() && result.ptr == word.data() + word.size();
}

// One of the --camera words; not the empty one of the default.
bool ReadStartCamera(std::string_view word, StartCamera& camera)
{
    // The loop starts at 1 to skip the Default's empty word, so an empty argument never selects
    // Default. The index is the enum value: "orbit" sits at 2 and gives StartCamera::Orbit.
    for (int i = 1; i < static_cast<int>(std::size(kStartCameraWords)); ++i)
        if (word == kStartCameraWords[i]) {
            camera = static_cast<StartCamera>(i);
            return true;
        }
    return false;
}

} // namespace

bool ReadOptions(int argc, const char* const* argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A value-taking flag given as the last word fails its match, falls through to the final
        // else, and is refused.
        const bool hasValue = i + 1 < argc;
        if (arg == "--module" && hasValue) {
            options.modulePath = argv[++i];
        } else if (arg == "--script" && hasValue) {
            options.scriptPath = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options.width, options.height, error)) return false;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++i];
        } else if (arg == "--quit-after" && hasValue) {
            float seconds = 0.0f;
            // The negated range test also refuses NaN, because every comparison with NaN is false.
            // The upper bound of 86400 seconds is one day.
            if (!hostscript::ParseScriptFloat(argv[++i], seconds) || !(seconds >= 0.0f && seconds <= 86400.0f))
                return false;
            options.quitAfterSeconds = seconds;
        } else if (arg == "--bench" && hasValue) {
            if (!hostscript::ParseScriptInt(argv[++i], options.benchFrames) || options.benchFrames < 1) return false;
        } else if (arg == "--record" && hasValue && argv[i + 1][0] != '\0') {
            options.recordPath = argv[++i];
        } else if (arg == "--drill" && hasValue) {
            options.drill = argv[++i];
            if (FindDrill(options.drill) == nullptr) {
                error = "--drill needs one of " + DrillNames() + ", not " + hostscript::Quoted(options.drill);
                return false;
            }
        } else if (arg == "--seed" && hasValue) {
            long long seed = 0;
            // 4294967295 is the largest std::uint32_t, so the cast below keeps the number as
            // given. argv[i] here is the value, since i was already advanced.
            if (!WholeNumber(argv[++i], seed) || seed > 4294967295LL) {
                error = "--seed needs a whole number from 0 to 4294967295, not " + hostscript::Quoted(argv[i]);
                return false;
            }
            // The flag lets a given seed of 0 be told apart from the default, which is drawn.
            options.seedGiven = true;
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (arg == "--camera" && hasValue) {
            if (!ReadStartCamera(argv[++i], options.camera)) return false;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--version") {
            options.version = true;
        } else {
            return false;
        }
    }
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height, std::string& error)
{
    // The first 'x' splits the text. "x720" leaves an empty width, and "1280x720x3" leaves "720x3"
    // as the height; WholeNumber refuses both.
    const std::size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !WholeNumber(std::string_view(text).substr(0, x), w) ||
        !WholeNumber(std::string_view(text).substr(x + 1), h)) {
        error = "--size needs WxH in whole pixels, e.g. 1280x720, not " + hostscript::Quoted(text);
        return false;
    }
    // "32x720" is refused here because 32 is below the 64-pixel minimum.
    if (w < kMinWindowSidePixels || h < kMinWindowSidePixels) {
        error = "--size " + text + ": a window is at least " + std::to_string(kMinWindowSidePixels) + "x" +
                std::to_string(kMinWindowSidePixels) + " pixels";
        return false;
    }
    if (w > kMaxWindowWidthPixels || h > kMaxWindowHeightPixels) {
        error = "--size " + text + ": a window is at most " + std::to_string(kMaxWindowWidthPixels) + "x" +
                std::to_string(kMaxWindowHeightPixels) + " pixels, the largest common display (8K UHD)";
        return false;
    }
    // The bounds checks above keep both numbers within int range.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace playground
