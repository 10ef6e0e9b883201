#include "script/completion.h"

#include <algorithm>

#include "script/words.h"

namespace hostscript {

namespace {

// A `car` or `car2` line whose input words have begun (after its `hold`).
bool HoldsInput(const Words& words)
{
    if (words[0] != "car" && words[0] != "car2") return false;
    for (std::size_t i = 7; i < words.size(); ++i)
        if (words[i] == "hold") return true;
    return false;
}

} // namespace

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
    } else if (words.size() == 1 && words[0] == "ball") {
        choices = {"off"};
    } else if (words.size() == 1 && words[0] == "camera") {
        choices = {"off", "follow"};
    } else if (words.size() == 2 && words[0] == "camera" && words[1] == "follow") {
        choices = {"ball", "car", "car2"};
    } else if (words.size() == 1 && words[0] == "server") {
        choices = {"on", "off"};
    } else if (words.size() == 1 && words[0] == "hold") {
        choices = {"car", "car2"};
    } else if ((words[0] == "hold" && words.size() >= 2) || HoldsInput(words)) {
        choices = {"throttle=", "steer=", "pitch=", "yaw=", "roll=", "jump", "dive"};
    } else if ((words[0] == "car" || words[0] == "car2") && words.size() == 7) {
        choices = {"rotation", "hold"};
    } else if ((words[0] == "car" || words[0] == "car2") && words.size() == 11 && words[7] == "rotation") {
        choices = {"hold"};
    }
    std::vector<std::string> matches;
    for (const std::string& choice : choices)
        if (choice.compare(0, partial.size(), partial) == 0) matches.push_back(choice);
    std::sort(matches.begin(), matches.end());
    matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
    return matches;
}

} // namespace hostscript
