#include "script/words.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace hostscript {

namespace {

// A word longer than this shows in a message cut to this many bytes, with its length:
// a message stays one line a person can read, whatever the script holds.
constexpr std::size_t kQuotedWordBytes = 60;

// from_chars takes no plus sign (nor any locale); one leading plus is allowed here so
// that "+5" reads as a person means it.
std::string_view WithoutPlus(std::string_view word)
{
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
    return word;
}

// For a decimal number too large or too small for a double: whether it is too small,
// from the place of its first non-zero digit and its exponent.
bool BelowEveryDouble(std::string_view word)
{
    const std::size_t e = word.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        const std::string_view digits = WithoutPlus(word.substr(e + 1));
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (read.ec != std::errc()) return !digits.empty() && digits[0] == '-';  // beyond even a long long
    }
    const std::string_view mantissa = word.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    // The first non-zero digit stands for 10^order.
    const long long order = first < point ? static_cast<long long>(point - first) - 1
                                          : -static_cast<long long>(first - point);
    return order + exponent < 0;
}

enum class FloatWord { Number, TooLarge, NotANumber };

// A decimal number, or `nan` or `inf`. One too small for a float is the nearest float
// (0 or a subnormal), as strtof reads it; one too large for a float is told apart from
// a word that is no number at all.
FloatWord ReadFloatWord(std::string_view word, float& value)
{
    word = WithoutPlus(word);
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value, std::chars_format::general);
    if (result.ptr != end || word.empty()) return FloatWord::NotANumber;
    if (result.ec == std::errc()) return FloatWord::Number;
    if (result.ec != std::errc::result_out_of_range) return FloatWord::NotANumber;
    const bool negative = word[0] == '-';
    double wide = 0.0;
    const auto read = std::from_chars(word.data(), end, wide, std::chars_format::general);
    const bool tooSmall = read.ec == std::errc() ? std::fabs(wide) <= std::numeric_limits<float>::max()
                                                 : BelowEveryDouble(word);
    if (!tooSmall) return FloatWord::TooLarge;
    value = read.ec == std::errc() ? static_cast<float>(wide) : (negative ? -0.0f : 0.0f);
    return FloatWord::Number;
}

} // namespace

Words SplitScriptLine(std::string_view line)
{
    line = line.substr(0, line.find('#'));
    Words words;
    constexpr std::string_view kBlanks = " \t\r\v\f";
    for (std::size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;
         start = line.find_first_not_of(kBlanks, start)) {
        const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

bool ParseScriptFloat(std::string_view word, float& value)
{
    float parsed = 0.0f;
    if (ReadFloatWord(word, parsed) != FloatWord::Number) return false;
    value = parsed;
    return true;
}

bool ParseScriptInt(std::string_view word, int& value)
{
    word = WithoutPlus(word);
    int parsed = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), parsed, 10);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || word.empty()) return false;
    value = parsed;
    return true;
}

bool ReadFloats(const Words& words, std::size_t first, std::size_t count, float* values, std::string& error)
{
    for (std::size_t i = 0; i < count; ++i) {
        const FloatWord read = ReadFloatWord(words[first + i], values[i]);
        if (read != FloatWord::Number) {
            error = Quoted(words[first + i]) +
                    (read == FloatWord::TooLarge ? " is too large for a 32-bit float" : " is not a number");
            return false;
        }
    }
    return true;
}

bool ReadInts(const Words& words, std::size_t first, std::size_t count, int* values, std::string& error)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!ParseScriptInt(words[first + i], values[i])) {
            error = Quoted(words[first + i]) + " is not a whole number";
            return false;
        }
    }
    return true;
}

std::string Quoted(std::string_view word)
{
    std::string_view shown = word;
    if (word.size() > kQuotedWordBytes) {
        // Not inside a UTF-8 character: its continuation bytes go with it.
        std::size_t cut = kQuotedWordBytes;
        while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
        shown = word.substr(0, cut);
    }
    std::string quoted = "'";
    for (unsigned char c : shown) {
        if (c == '\\') {
            quoted += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += "'";
    if (shown.size() < word.size()) quoted += "...(" + ToText(static_cast<long long>(word.size())) + " bytes)";
    return quoted;
}

std::string ToText(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

} // namespace hostscript
