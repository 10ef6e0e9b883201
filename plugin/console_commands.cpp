#include "plugin/console_commands.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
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

// The span of the number that strtof would read: digits with at most one point, then
// an exponent only when a sign-or-not and a decimal digit follow its letter. The
// conversion then sees exactly that, so words like 1e+-4 or 0x1p+-4 stop where strtof
// stops. `last` is `first` when there are no mantissa digits.
struct NumberSpan {
    const char* first;
    const char* mantissaEnd;  // where the exponent letter is, or `last`
    const char* last;
};

NumberSpan FindNumber(const char* first, const char* last, bool hex)
{
    const char* p = SkipDigits(first, last, hex);
    bool digits = p != first;
    if (p != last && *p == '.') {
        const char* fraction = SkipDigits(p + 1, last, hex);
        digits = digits || fraction != p + 1;
        p = fraction;
    }
    if (!digits) return {first, first, first};
    const char* const mantissaEnd = p;
    const char exponent = hex ? 'p' : 'e';
    if (p != last && (*p | 0x20) == exponent) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* end = SkipDigits(q, last, false);
        if (end != q) p = end;
    }
    return {first, mantissaEnd, p};
}

// False on a value beyond what a float holds.
bool Convert(const char* first, const char* last, std::chars_format format, float& value)
{
    const std::from_chars_result result = std::from_chars(first, last, value, format);
    return result.ec == std::errc{} && result.ptr == last;
}

int DigitValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The exact value of a number as significant digits in one base: 0.d1 d2 d3 ... x base^exponent,
// with d1 non-zero. Digits past the end are zeros.
class DigitSource {
public:
    virtual ~DigitSource() = default;
    virtual int Next() = 0;  // the next digit, or -1 after the last significant one
    long long exponent = 0;
};

// The mantissa of a typed word, read in base 10, or in base 2 for a hexadecimal word
// (each hexadecimal digit gives four bits). Exponents beyond any float are held at a bound.
class WordDigits final : public DigitSource {
public:
    WordDigits(const NumberSpan& span, bool hex) : p_(span.first), end_(span.mantissaEnd), hex_(hex)
    {
        constexpr long long kExponentBound = 1000000000;
        long long written = 0;
        const char* e = span.mantissaEnd;
        if (e != span.last) {
            ++e;
            const bool negative = *e == '-';
            if (*e == '+' || *e == '-') ++e;
            for (; e != span.last && written < kExponentBound; ++e) written = written * 10 + (*e - '0');
            if (negative) written = -written;
        }
        // Digits before the point, then skip the leading zeros.
        long long whole = 0;
        for (const char* q = p_; q != end_ && *q != '.'; ++q) ++whole;
        long long leadingZeros = 0;
        while (p_ != end_ && (*p_ == '0' || *p_ == '.')) {
            if (*p_ == '0') ++leadingZeros;
            ++p_;
        }
        if (p_ == end_) return;  // all zeros
        if (!hex_) {
            exponent = whole - leadingZeros + written;
            return;
        }
        // Hexadecimal: four bits a digit, less the zero bits at the top of the first.
        bits_ = DigitValue(*p_++);
        bitCount_ = 4;
        while ((bits_ & 0x8) == 0) {
            bits_ <<= 1;
            --bitCount_;
        }
        exponent = 4 * (whole - leadingZeros) - (4 - bitCount_) + written;
    }

    bool IsZero() const { return p_ == end_ && bitCount_ == 0; }

    int Next() override
    {
        if (hex_ && bitCount_ > 0) {
            --bitCount_;
            const int bit = (bits_ >> 3) & 1;
            bits_ <<= 1;
            return bit;
        }
        while (p_ != end_ && *p_ == '.') ++p_;
        if (p_ == end_) return -1;
        const int digit = DigitValue(*p_++);
        if (!hex_) return digit;
        bits_ = digit;
        bitCount_ = 3;
        const int bit = (bits_ >> 3) & 1;
        bits_ <<= 1;
        return bit;
    }

private:
    const char* p_;
    const char* end_;
    bool hex_;
    int bits_ = 0;
    int bitCount_ = 0;
};

// m x 2^k (m > 0, -160 < k < 0) in base 10 or base 2.
class BinaryDigits final : public DigitSource {
public:
    BinaryDigits(std::uint32_t m, int k, bool base2)
    {
        if (base2) {
            for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
                if (count_ > 0 || (m & bit) != 0) digits_[count_++] = (m & bit) != 0;
            }
        } else {
            // m x 5^-k, least significant digit first, then reversed.
            for (; m != 0; m /= 10) digits_[count_++] = static_cast<unsigned char>(m % 10);
            for (int i = 0; i < -k; ++i) {
                int carry = 0;
                for (int d = 0; d < count_; ++d) {
                    const int product = digits_[d] * 5 + carry;
                    digits_[d] = static_cast<unsigned char>(product % 10);
                    carry = product / 10;
                }
                if (carry != 0) digits_[count_++] = static_cast<unsigned char>(carry);
            }
            for (int i = 0, j = count_ - 1; i < j; ++i, --j) std::swap(digits_[i], digits_[j]);
        }
        exponent = count_ + k;
    }

    int Next() override { return next_ < count_ ? digits_[next_++] : -1; }

private:
    unsigned char digits_[160] = {};  // m < 2^32 and 5^159 together have fewer than 122 digits
    int count_ = 0;
    int next_ = 0;
};

// Below (-1), at (0) or above (1); both values non-zero.
int CompareExact(DigitSource& a, DigitSource& b)
{
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    for (;;) {
        const int x = a.Next(), y = b.Next();
        if (x < 0 && y < 0) return 0;
        if (std::max(x, 0) != std::max(y, 0)) return std::max(x, 0) < std::max(y, 0) ? -1 : 1;
    }
}

// strtof's range error below the normal floats: the word's value is non-zero, tiny
// (rounded to a float's precision with no lower exponent bound it would lie below the
// smallest normal float) and not held exactly. `magnitude` is the converted value,
// without its sign.
bool Underflows(const NumberSpan& span, bool hex, float magnitude)
{
    constexpr int kSubnormalExponent = -149;  // a subnormal float is m x 2^-149
    WordDigits word(span, hex);
    if (word.IsZero()) return false;
    if (magnitude == 0.0f) return true;
    if (magnitude < FLT_MIN) {
        std::uint32_t m;
        std::memcpy(&m, &magnitude, sizeof m);
        BinaryDigits exact(m, kSubnormalExponent, hex);
        return CompareExact(word, exact) != 0;
    }
    if (magnitude == FLT_MIN) {
        // Halfway between the smallest normal and the float below it at full precision,
        // (2^25 - 1) x 2^-151: below it the value is tiny; at it, it rounds to the normal.
        BinaryDigits halfway((1u << 25) - 1, -151, hex);
        return CompareExact(word, halfway) < 0;
    }
    return false;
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
        const NumberSpan span = FindNumber(first + 2, last, true);
        if (span.last != span.first) {
            if (!Convert(span.first, span.last, std::chars_format::hex, parsed)) return false;
            if (Underflows(span, true, parsed)) return false;
        }
    } else if (first != last && (IsDigit(*first, false) || *first == '.')) {
        const NumberSpan span = FindNumber(first, last, false);
        if (span.last == span.first || !Convert(span.first, span.last, std::chars_format::general, parsed)) return false;
        if (Underflows(span, false, parsed)) return false;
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
