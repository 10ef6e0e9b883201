#include "script/completion.h"

#include <algorithm>

#include "script/words.h"

namespace hostscript {

std::vector<std::string> CompleteScriptWord(std::string_view typed, const std::vector<std::string>& consoleCommands)
{
    if (typed.find('#') != std::string_view::npos) return {};  // inside a comment
    Words words = SplitScriptLine(typed);
    const bool newWord = typed.empty() || typed.find_last_of(" \t") == typed.size() - 1;
    const std::string_view partial = newWord || words.empty() ? std::string_view() : words.back();
    if (!newWord && !words.empty()) words.pop_back();

    std::vector<std::string> choices;
    if (words.empty()) {
        choices = ScriptLineKinds();
    } else if (words.size() == 1 && words[0] == "console") {
        choices = consoleCommands;
    } else if (words.size() == 1 && (words[0] == "ball" || words[0] == "camera")) {
        choices = {"off"};
    } else if (words.size() == 1 && words[0] == "server") {
        choices = {"on", "off"};
    }
    std::vector<std::string> matches;
    for (const std::string& choice : choices)
        if (choice.compare(0, partial.size(), partial) == 0) matches.push_back(choice);
    std::sort(matches.begin(), matches.end());
    matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
    return matches;
}

} // namespace hostscript
