// The situations' registry.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "playground/situations.h"

namespace {

TEST(Situations, TheResetFirstAndEachButtonNamedApart)
{
    EXPECT_STREQ(playground::ResetSituation().name, "Reset");
    const struct {
        const char* name;
        const char* button;
    } cases[] = {{"Reset", "situation-reset"}, {"Pinch from above", "situation-pinch-from-above"},
                 {"High ball", "situation-high-ball"}, {"Kickoff", "situation-kickoff"}};
    // Only the name matters here; each case gives an empty line list, and ButtonName must produce
    // a lowercase, hyphenated name with a "situation-" prefix, for example "Pinch from above"
    // becoming "situation-pinch-from-above".
    for (const auto& c : cases) EXPECT_EQ(playground::ButtonName(playground::Situation{c.name, {}}), c.button);

    std::set<std::string> buttons;
    for (const playground::Situation& situation : playground::Situations()) {
        buttons.insert(playground::ButtonName(situation));
        // Each places both the ball and the car: the touches are judged afresh after it.
        std::set<std::string> kinds;
        // A line's kind is its text up to the first space; a line with no space counts as a whole
        // kind.
        for (const std::string& line : situation.lines) kinds.insert(line.substr(0, line.find(' ')));
        EXPECT_EQ(kinds.count("ball"), 1u) << situation.name;
        EXPECT_EQ(kinds.count("car"), 1u) << situation.name;
    }
    // The set drops duplicates, so equal sizes mean no two situations share a button.
    EXPECT_EQ(buttons.size(), playground::Situations().size());
}

} // namespace
