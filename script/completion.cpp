#include "script/completion.h"

#include <algorithm>

#include "script/grammar.h"
#include "script/words.h"

namespace hostscript {

namespace {

// Where a car line's words after its numbers begin: after its first word and its place.
constexpr std::size_t kAfterPlace = 1 + kPlaceNumbers;

bool IsCarWord(std::string_view word)
{
    return word == kBodyWords[static_cast<int>(Body::Car)] || word == kBodyWords[static_cast<int>(Body::SecondCar)];
}

// A `car` or `car2` line whose input words have begun (after its `hold`).
bool HoldsInput(const Words& words)
{
    if (!IsCarWord(words[0])) return false;
    for (std::size_t i = kAfterPlace; i < words.size(); ++i)
        if (words[i] == kHoldWord) return true;
    return false;
}

bool Is(const Words& words, LineKind kind) { return words[0] == LineWord(kind); }

// The words a `car` or `car2` line may take next, its place read: `rotation`, `spin` and
// `hold`, each only after those before it in the line's form and once its numbers are all
// there.
std::vector<std::string> CarWordsAfter(const Words& words)
{
    std::size_t at = kAfterPlace;
    std::vector<std::string> choices = {kRotationWord, kSpinWord, kHoldWord};
    if (at < words.size() && words[at] == kRotationWord) {
        at += 1 + kRotationNumbers;
        choices = {kSpinWord, kHoldWord};
    }
    if (at < words.size() && words[at] == kSpinWord) {
        at += 1 + kSpinNumbers;
        choices = {kHoldWord};
    }
    return at == words.size() ? choices : std::vector<std::string>();
}

} // namespace

std::vector<std::string> CompleteScriptWord(std::string_view typed, const std::vector<std::string>& consoleCommands)
{
    if (typed.find('#') != std::string_view::npos) return {};  // inside a comment
    Words words = SplitScriptLine(typed);
    const bool newWord = typed.empty() || typed.find_last_of(" \t") == typed.size() - 1;
    const std::string_view partial = newWord || words.empty() ? std::string_view() : words.back();
    if (!newWord && !words.empty()) words.pop_back();

    const std::vector<std::string> bodies(std::begin(kBodyWords), std::end(kBodyWords));
    const std::vector<std::string> cars(bodies.begin() + 1, bodies.end());
    std::vector<std::string> choices;
    if (words.empty()) {
        choices = ScriptLineKinds();
    } else if (words.size() == 1 && Is(words, LineKind::Console)) {
        choices = consoleCommands;
    } else if (words.size() == 1 && Is(words, LineKind::Ball)) {
        choices = {kOffWord};
    } else if (words.size() == 1 && Is(words, LineKind::Camera)) {
        choices = {kOffWord, kFollowWord};
    } else if (words.size() == 2 && Is(words, LineKind::Camera) && words[1] == kFollowWord) {
        choices = bodies;
    } else if (words.size() == 1 && Is(words, LineKind::Server)) {
        choices = {kOnWord, kOffWord};
    } else if (words.size() == 1 && Is(words, LineKind::Hold)) {
        choices = cars;
    } else if ((Is(words, LineKind::Hold) && words.size() >= 2) || HoldsInput(words)) {
        choices = InputWordChoices();
    } else if (Is(words, LineKind::Ball) && words.size() == kAfterPlace) {
        choices = {kSpinWord};
    } else if (IsCarWord(words[0]) && words.size() >= kAfterPlace) {
        choices = CarWordsAfter(words);
    }
    std::vector<std::string> matches;
    for (const std::string& choice : choices)
        if (choice.compare(0, partial.size(), partial) == 0) matches.push_back(choice);
    std::sort(matches.begin(), matches.end());
    matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
    return matches;
}

} // namespace hostscript
