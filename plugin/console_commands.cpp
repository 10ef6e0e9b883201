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

bool IsDigit(char c, bool hex)
{
    if (c >= '0' && c <= '9') return true;
    const char lower = static_cast<char>(c | 0x20);
    return hex && lower >= 'a' && lower <= 'f';
}

const char* SkipDigits(const char* p, const char* last, bool hex)
{
    while (p != last && IsDigit(*p, hex)) ++p;
    return p;
}

// Where the number that strtof would read ends: digits with at most one point, then
// an exponent only when a sign-or-not and a decimal digit follow its letter. The
// conversion then sees exactly that, so words like 1e+-4 or 0x1p+-4 stop where strtof
// stops. Returns `first` when there are no mantissa digits.
const char* NumberEnd(const char* first, const char* last, bool hex)
{
    const char* p = SkipDigits(first, last, hex);
    bool digits = p != first;
    if (p != last && *p == '.') {
        const char* fraction = SkipDigits(p + 1, last, hex);
        digits = digits || fraction != p + 1;
        p = fraction;
    }
    if (!digits) return first;
    const char exponent = hex ? 'p' : 'e';
    if (p != last && (*p | 0x20) == exponent) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* end = SkipDigits(q, last, false);
        if (end != q) p = end;
    }
    return p;
}

// False on a value beyond what a float holds.
bool Convert(const char* first, const char* last, std::chars_format format, float& value)
{
    const std::from_chars_result result = std::from_chars(first, last, value, format);
    return result.ec == std::errc{} && result.ptr == last;
}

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

    float parsed = 0.0f;
    const bool hex = last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    if (hex) {
        // "0x" without a hexadecimal number after it reads as the 0 before it.
        const char* digits = first + 2;
        const char* end = NumberEnd(digits, last, true);
        if (end != digits && !Convert(digits, end, std::chars_format::hex, parsed)) return false;
    } else if (first != last && (IsDigit(*first, false) || *first == '.')) {
        const char* end = NumberEnd(first, last, false);
        if (end == first || !Convert(first, end, std::chars_format::general, parsed)) return false;
    } else {
        // inf, infinity, nan and nan(...), in any letter case.
        if (first == last || *first == '-' || *first == '+') return false;
        const std::from_chars_result result = std::from_chars(first, last, parsed, std::chars_format::general);
        if (result.ec != std::errc{}) return false;
    }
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
