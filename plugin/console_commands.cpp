#include "plugin/console_commands.h"

#include <charconv>
#include <system_error>

#include "plugin/SlamforgePlugin.h"
#include "plugin/clamp.h"
#include "plugin/setting_limits.h"

namespace slamforge {
namespace {

const char kHelpLine[] = "Slamforge - sf_toggle | sf_setspeed | sf_setlift | sf_setheight | sf_setblend | sf_help";
const char kInvalidNumberLine[] = "Invalid number.";

// One numeric setting as the console sets it.
struct NumberSetter {
    const char* usage;
    float SlamforgePlugin::*field;
    bool clamped;
    float upper;  // with a lower bound of 0
};

const NumberSetter kSpeedSetter = {"Usage: sf_setspeed <KPH>", &SlamforgePlugin::targetSpeedKph, true,
                                   kMaxTargetSpeedKph};
const NumberSetter kLiftSetter = {"Usage: sf_setlift <UU/s>", &SlamforgePlugin::liftUps, false, 0.0f};
const NumberSetter kHeightSetter = {"Usage: sf_setheight <UU>", &SlamforgePlugin::maxBallHeight, true,
                                    kMaxBallHeightUu};
const NumberSetter kBlendSetter = {"Usage: sf_setblend <0.0-1.0>", &SlamforgePlugin::directionBlend, true,
                                   kMaxDirectionBlend};

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void RunSetter(SlamforgePlugin& plugin, const NumberSetter& setter, const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        plugin.consoleManager->log(setter.usage);
        return;
    }
    float value = 0.0f;
    if (!ParseConsoleFloat(args[1], value)) {
        plugin.consoleManager->log(kInvalidNumberLine);
        return;
    }
    plugin.*setter.field = setter.clamped ? Clamp(value, 0.0f, setter.upper) : value;
}

} // namespace

bool ParseConsoleFloat(std::string_view word, float& value)
{
    const char* first = word.data();
    const char* const last = word.data() + word.size();
    while (first != last && IsCSpace(*first)) ++first;

    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // from_chars takes a minus sign of its own; strtof takes one sign only.
    if (first == last || *first == '-') return false;

    float parsed = 0.0f;
    std::from_chars_result result{};
    const bool hex = last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    if (hex) {
        const char* digits = first + 2;
        if (digits != last && *digits == '-') {
            result = {digits, std::errc::invalid_argument};
        } else {
            result = std::from_chars(digits, last, parsed, std::chars_format::hex);
        }
        // "0x" not followed by a hexadecimal number reads as the 0 before it.
        if (result.ec == std::errc::invalid_argument) {
            parsed = 0.0f;
            result.ec = std::errc{};
        }
    } else {
        result = std::from_chars(first, last, parsed, std::chars_format::general);
    }
    if (result.ec != std::errc{}) return false;
    value = negative ? -parsed : parsed;
    return true;
}

const ConsoleCommand kConsoleCommands[6] = {
    {"sf_toggle", "Enable/disable SF", [](SlamforgePlugin& p, std::vector<std::string>) { p.CmdToggle(); }},
    {"sf_setspeed", "Set pinch target speed (KPH)",
     [](SlamforgePlugin& p, std::vector<std::string> args) { p.CmdSetSpeed(std::move(args)); }},
    {"sf_setlift", "Set additional lift (UU/s)",
     [](SlamforgePlugin& p, std::vector<std::string> args) { p.CmdSetLift(std::move(args)); }},
    {"sf_setheight", "Set max trigger ball height",
     [](SlamforgePlugin& p, std::vector<std::string> args) { p.CmdSetHeight(std::move(args)); }},
    {"sf_setblend", "Set direction blend (0..1)",
     [](SlamforgePlugin& p, std::vector<std::string> args) { p.CmdSetBlend(std::move(args)); }},
    {"sf_help", "Show help", [](SlamforgePlugin& p, std::vector<std::string>) { p.CmdHelp(); }},
};

} // namespace slamforge

void SlamforgePlugin::CmdToggle()
{
    const bool wasEnabled = enabled;
    enabled = !wasEnabled;
    consoleManager->log(std::string("Slamforge ") + (wasEnabled ? "DISABLED" : "ENABLED"));
}

void SlamforgePlugin::CmdHelp() { consoleManager->log(slamforge::kHelpLine); }

void SlamforgePlugin::CmdSetSpeed(std::vector<std::string> args) { slamforge::RunSetter(*this, slamforge::kSpeedSetter, args); }
void SlamforgePlugin::CmdSetLift(std::vector<std::string> args) { slamforge::RunSetter(*this, slamforge::kLiftSetter, args); }
void SlamforgePlugin::CmdSetHeight(std::vector<std::string> args) { slamforge::RunSetter(*this, slamforge::kHeightSetter, args); }
void SlamforgePlugin::CmdSetBlend(std::vector<std::string> args) { slamforge::RunSetter(*this, slamforge::kBlendSetter, args); }
