#pragma once

#include <string>
#include <string_view>
#include <vector>

class SlamforgePlugin;

namespace slamforge {

struct ConsoleCommand {
    const char* name;
    const char* description;
    void (*run)(SlamforgePlugin& plugin, std::vector<std::string> args);
};

// The plugin's console commands, in registration order.
extern const ConsoleCommand kConsoleCommands[6];

// Reads a number the way strtof does in the "C" locale, whatever locale the process
// has: leading blanks, a sign, decimal or hexadecimal digits, inf and nan; the rest of
// the word is ignored. False when nothing converts or when strtof reports a range
// error: the value is beyond the largest float, or it underflows (it is not zero, and
// it is below the smallest normal float at a float's precision and not held exactly).
bool ParseConsoleFloat(std::string_view word, float& value);

} // namespace slamforge
