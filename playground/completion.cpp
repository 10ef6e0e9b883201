/*
 * Keeps the names that begin with the typed word, sorted, and finds the longest start they all
 * share, so a typed word can be extended that far.
 */
#include "playground/completion.h"

#include <algorithm>

namespace playground {

std::vector<std::string> CompletionsOf(const std::string& typed, const std::vector<std::string>& names)
{
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (name.compare(0, typed.size(), typed) == 0) found.push_back(name);
    std::sort(found.begin(), found.end());
    return found;
}

std::string SharedStart(const std::vector<std::string>& names, const std::string& typed)
{
    if (names.empty()) return typed;
    std::string shared = names.front();
    for (const std::string& name : names) {
        std::size_t n = 0;
        while (n < shared.size() && n < name.size() && shared[n] == name[n]) ++n;
        shared.resize(n);
    }
    // A shared start shorter than the typed word gives the typed word back.
    return shared.size() >= typed.size() ? shared : typed;
}

} // namespace playground
