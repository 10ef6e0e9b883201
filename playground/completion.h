#pragma once

#include <string>
#include <vector>

// The console window's completion of a command's name.
namespace playground {

// The registered names that start with the typed word, sorted.
std::vector<std::string> CompletionsOf(const std::string& typed, const std::vector<std::string>& names);
// The longest start the names share (the typed word itself when none does).
std::string SharedStart(const std::vector<std::string>& names, const std::string& typed);

} // namespace playground
