// Console lines made from arbitrary bytes.
//
// The input is cut into lines at '\n'. The first byte of a line picks a command name
// (byte - '0', modulo the table: '0' is sf_toggle, '1' sf_setspeed, ...); the rest of
// the line follows the name as typed, blanks included, and the whole line is entered
// on the stand-in console, which splits it into words. After every line:
// - a setter has either refused (its field unchanged, exactly one reply: its usage line
//   when no value was typed, "Invalid number." when one was, exactly when the C
//   library's strtof reads nothing or reports a range error) or stored, silently, the
//   value strtof reads from the word, clamped to the setter's range (the lift
//   unclamped); hexadecimal numbers are read by MPFR under strtof's rule (see below);
// - sf_toggle has flipped `enabled` and named the new state in one line;
// - sf_help has written the help line and changed nothing;
// - any other word is the host's: one "Unknown command" line and nothing changed;
// - no wrapper handle is left alive.
// Any breach aborts, which libFuzzer reports as a finding.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include <mpfr.h>

#include "fuzz/attached_plugin.h"

namespace {

// The plugin's six commands and a few near misses of them.
const char* const kCommandNames[] = {
    "sf_toggle",    "sf_setspeed", "sf_setlift", "sf_setheight", "sf_setblend",
    "sf_help",      "sf_setspeedx", "SF_SETSPEED", "sf_",         "sf_set",
};
constexpr std::size_t kCommandCount = sizeof(kCommandNames) / sizeof(kCommandNames[0]);
constexpr std::size_t kMaxLinesPerInput = 64;

struct Setter {
    const char* name;
    const char* usage;
    float SlamforgePlugin::*field;
    bool clamped;
    float upper;  // the lower bound is 0
};

const Setter kSetters[] = {
    {"sf_setspeed", "Usage: sf_setspeed <KPH>", &SlamforgePlugin::targetSpeedKph, true, 216.0f},
    {"sf_setlift", "Usage: sf_setlift <UU/s>", &SlamforgePlugin::liftUps, false, 0.0f},
    {"sf_setheight", "Usage: sf_setheight <UU>", &SlamforgePlugin::maxBallHeight, true, 2000.0f},
    {"sf_setblend", "Usage: sf_setblend <0.0-1.0>", &SlamforgePlugin::directionBlend, true, 1.0f},
};

const char kHelpLine[] = "Slamforge - sf_toggle | sf_setspeed | sf_setlift | sf_setheight | sf_setblend | sf_help";
const char kInvalidNumberLine[] = "Invalid number.";

std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The whole settings record, bit for bit, so that a stored not-a-number compares.
struct Record {
    bool enabled, bannerActive;
    std::uint32_t speed, lift, height, blend, bannerSeconds;
    std::int64_t bannerStart;

    bool operator==(const Record& o) const
    {
        return enabled == o.enabled && bannerActive == o.bannerActive && speed == o.speed && lift == o.lift &&
               height == o.height && blend == o.blend && bannerSeconds == o.bannerSeconds &&
               bannerStart == o.bannerStart;
    }
};

Record Read(const SlamforgePlugin& p)
{
    return Record{p.enabled,       p.bannerActive,       Bits(p.targetSpeedKph), Bits(p.liftUps),
                  Bits(p.maxBallHeight), Bits(p.directionBlend), Bits(p.bannerSeconds), p.bannerStart};
}

void ResetToDefaults(SlamforgePlugin& p)
{
    static const SlamforgePlugin defaults;
    p.enabled = defaults.enabled;
    p.targetSpeedKph = defaults.targetSpeedKph;
    p.liftUps = defaults.liftUps;
    p.maxBallHeight = defaults.maxBallHeight;
    p.directionBlend = defaults.directionBlend;
    p.bannerActive = defaults.bannerActive;
    p.bannerSeconds = defaults.bannerSeconds;
    p.bannerStart = defaults.bannerStart;
}

void Require(bool ok, const std::string& line, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "console line of %zu bytes [", line.size());
    for (unsigned char c : line) std::fprintf(stderr, c >= 0x20 && c < 0x7f ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "]: %s\n", what);
    std::abort();
}

// The words as the console splits a line.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// What a word typed as a number reads as: a number, or refused (nothing converts, or a
// range error: beyond the largest float, or an underflow).
enum class Verdict { Number, NotANumber };
struct ReferenceValue {
    Verdict verdict;
    float value;
};

// glibc's strtof misrounds some hexadecimal subnormals and misses the range error on
// others (0x1.3e7f4bp-127 comes back as 0x1.3e7f48p-127; 0x1.3e7f49p-127, which no float
// holds, without ERANGE), so a hexadecimal number is read by MPFR under the same rule: a
// range error when it overflows, or when it is tiny (below the smallest normal float
// after rounding to a float's precision with no exponent bound) and not held exactly.
ReferenceValue ReadHexadecimal(const std::string& number)
{
    constexpr mpfr_exp_t kFloatEmin = -148;  // 2^-149, the smallest subnormal, is 0.5 x 2^-148
    constexpr mpfr_exp_t kFloatEmax = 128;
    mpfr_t x;
    mpfr_init2(x, FLT_MANT_DIG);
    char* stop = nullptr;
    const int wideTernary = mpfr_strtofr(x, number.c_str(), &stop, 16, MPFR_RNDN);
    if (stop != number.c_str() + number.size()) {
        mpfr_clear(x);
        return {Verdict::NotANumber, 0.0f};
    }
    // A zero that is not exact lies below even MPFR's own exponent range.
    const bool tiny = mpfr_zero_p(x) ? wideTernary != 0
                                     : mpfr_cmp_si_2exp(x, 1, -126) < 0 && mpfr_cmp_si_2exp(x, -1, -126) > 0;

    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(kFloatEmin);
    mpfr_set_emax(kFloatEmax);
    int ternary = mpfr_strtofr(x, number.c_str(), &stop, 16, MPFR_RNDN);
    ternary = mpfr_subnormalize(x, ternary, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);

    const float value = mpfr_get_flt(x, MPFR_RNDN);
    const bool overflow = mpfr_inf_p(x) != 0;
    mpfr_clear(x);
    if (overflow || (tiny && ternary != 0)) return {Verdict::NotANumber, value};
    return {Verdict::Number, value};
}

// The C library's strtof with its range error; hexadecimal numbers as above.
ReferenceValue ReadAsStrtof(const std::string& word)
{
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (end == word.c_str()) return {Verdict::NotANumber, 0.0f};
    const std::size_t sign = word.find_first_not_of(" \t\n\v\f\r");
    const std::size_t digits = sign + (word[sign] == '+' || word[sign] == '-' ? 1 : 0);
    const bool hexadecimal = word.compare(digits, 2, "0x") == 0 || word.compare(digits, 2, "0X") == 0;
    // "0x" with no hexadecimal digit after it reads as its 0.
    if (hexadecimal && end > word.c_str() + digits + 1) return ReadHexadecimal(word.substr(0, static_cast<std::size_t>(end - word.c_str())));
    // glibc also sets ERANGE when the digits of a nan(...) payload overflow its integer;
    // that says nothing of the number, which is a NaN all the same.
    const bool rangeError = errno == ERANGE && !std::isnan(value);
    return {rangeError ? Verdict::NotANumber : Verdict::Number, value};
}

// The setters' clamp, written out here so that the check does not lean on the
// plugin's own: the upper bound first (a not-a-number ends there), then 0.
float ReferenceClamp(float value, float upper)
{
    const float belowUpper = value < upper ? value : upper;
    return belowUpper > 0.0f ? belowUpper : 0.0f;
}

bool SameNumber(float a, float b) { return std::isnan(a) ? std::isnan(b) : Bits(a) == Bits(b); }

void CheckSetter(const Setter& setter, const std::vector<std::string>& words, const Record& before,
                 const SlamforgePlugin& p, const std::deque<std::string>& lines, const std::string& line)
{
    const float stored = p.*setter.field;
    if (lines.size() == 1) {
        Require(Read(p) == before, line, "a refused value changed the settings");
        if (words.size() < 2) {
            Require(lines[0] == setter.usage, line, "the reply to a missing value is not the usage line");
        } else {
            Require(lines[0] == kInvalidNumberLine, line, "the reply to a value is not \"Invalid number.\"");
            Require(ReadAsStrtof(words[1]).verdict == Verdict::NotANumber, line, "a number strtof reads was refused");
        }
        return;
    }
    Require(lines.empty(), line, "a setter wrote more than one line");
    Require(words.size() >= 2, line, "a setter stored a value without one");
    const ReferenceValue reference = ReadAsStrtof(words[1]);
    Require(reference.verdict == Verdict::Number, line, "a word strtof refuses was stored");
    if (setter.clamped) {
        Require(stored >= 0.0f && stored <= setter.upper, line, "a stored value lies outside its range");
        Require(SameNumber(stored, ReferenceClamp(reference.value, setter.upper)), line,
                "the stored value is not strtof's value clamped");
    } else {
        Require(SameNumber(stored, reference.value), line, "the stored lift is not strtof's value");
    }
    Record expected = before;
    if (setter.field == &SlamforgePlugin::targetSpeedKph) expected.speed = Bits(stored);
    if (setter.field == &SlamforgePlugin::liftUps) expected.lift = Bits(stored);
    if (setter.field == &SlamforgePlugin::maxBallHeight) expected.height = Bits(stored);
    if (setter.field == &SlamforgePlugin::directionBlend) expected.blend = Bits(stored);
    Require(Read(p) == expected, line, "a setter changed another field");
}

void CheckLine(AttachedPlugin& attached, const std::string& line)
{
    SlamforgePlugin& p = *attached.plugin;
    const std::vector<std::string> words = Words(line);
    const Record before = Read(p);
    attached.host.ClearConsole();
    attached.host.Execute(line);
    const std::deque<std::string>& lines = attached.host.ConsoleLines();
    Require(attached.host.TotalLiveHandles() == 0 && attached.host.UnbalancedReleases() == 0, line,
            "a command left wrapper handles unbalanced");
    if (words.empty()) {
        Require(lines.empty() && Read(p) == before, line, "an empty line had an effect");
        return;
    }
    const std::string& command = words[0];
    for (const Setter& setter : kSetters) {
        if (command == setter.name) return CheckSetter(setter, words, before, p, lines, line);
    }
    if (command == "sf_toggle") {
        Record expected = before;
        expected.enabled = !before.enabled;
        Require(Read(p) == expected, line, "sf_toggle did not flip exactly `enabled`");
        Require(lines.size() == 1 && lines[0] == (before.enabled ? "Slamforge DISABLED" : "Slamforge ENABLED"), line,
                "sf_toggle did not name the new state in one line");
    } else if (command == "sf_help") {
        Require(Read(p) == before, line, "sf_help changed the settings");
        Require(lines.size() == 1 && lines[0] == kHelpLine, line, "sf_help did not write the help line once");
    } else {
        Require(Read(p) == before, line, "an unknown command changed the settings");
        Require(lines.size() == 1 && lines[0] == "Unknown command: " + command, line,
                "an unknown command reached the plugin");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AttachedPlugin attached;
    ResetToDefaults(*attached.plugin);

    const char* const text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    for (std::size_t count = 0; start < size && count < kMaxLinesPerInput; ++count) {
        const char* newline = static_cast<const char*>(std::memchr(text + start, '\n', size - start));
        const std::size_t end = newline != nullptr ? static_cast<std::size_t>(newline - text) : size;
        if (end > start) {
            const unsigned char selector = static_cast<unsigned char>(text[start] - '0');
            std::string line = kCommandNames[selector % kCommandCount];
            line.append(text + start + 1, end - start - 1);
            CheckLine(attached, line);
        }
        start = end + 1;
    }
    return 0;
}
