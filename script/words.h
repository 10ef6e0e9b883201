#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The words of a script line and the numbers in them, read the same in every locale.
namespace hostscript {

using Words = std::vector<std::string_view>;

// The words of one script line: a '#' starts a comment, blanks and tabs separate words.
Words SplitScriptLine(std::string_view line);

// A decimal number, read the same in every locale, with `nan` and `inf` accepted. False
// unless the whole word is one number that a 32-bit float holds.
bool ParseScriptFloat(std::string_view word, float& value);

// A decimal whole number that a 32-bit signed integer holds.
bool ParseScriptInt(std::string_view word, int& value);

// Reads `count` numbers (whole numbers) from words[first...] into `values`; false, with
// the word in error and what is wrong with it in `error`, when one is not.
bool ReadFloats(const Words& words, std::size_t first, std::size_t count, float* values, std::string& error);
bool ReadInts(const Words& words, std::size_t first, std::size_t count, int* values, std::string& error);

// A word of a script line as an error message shows it: in quotes, with control bytes
// and the backslash written as escapes, so that what a terminal shows is what was read.
// A word longer than 60 bytes shows its first 60 (not cutting a UTF-8 character) and
// its length after the quotes: 'xxxx...xxxx'...(2000000 bytes).
std::string Quoted(std::string_view word);

// A whole number in decimal, whatever the process locale.
std::string ToText(long long value);

} // namespace hostscript
