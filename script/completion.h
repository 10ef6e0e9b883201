#pragma once

#include <string>
#include <string_view>
#include <vector>


// Completion of script words at a terminal.
namespace hostscript {

// The words that can stand where the last word of `typed` (the line up to the cursor;
// empty when it ends in a blank) begins, each starting with what is typed of it: a line
// kind as the first word, a registered console command after `console`, `off` after
// `ball` or `camera`, `on` and `off` after `server`, `car` and `car2` after `hold`, the
// input words (`throttle=`, `jump`, `boost`, ...) after those and after a car line's
// `hold`, `spin` after a ball line's place, and `rotation`, `spin` and `hold` where a car
// line may take them. Sorted.
std::vector<std::string> CompleteScriptWord(std::string_view typed, const std::vector<std::string>& consoleCommands);

} // namespace hostscript
