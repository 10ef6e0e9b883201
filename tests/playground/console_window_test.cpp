// The Console window's completion and its rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playground/completion.h"
#include "playground/console_rows.h"

namespace {

TEST(Console, CompletesTheRegisteredNames)
{
    const std::vector<std::string> names = {"sf_toggle", "sf_setspeed", "sf_setlift", "sf_setheight",
                                            "sf_setblend", "sf_help"};
    const struct {
        const char* typed;
        std::size_t found;
        const char* completed;
    } cases[] = {
        {"sf_t", 1, "sf_toggle"}, {"sf_set", 4, "sf_set"}, {"sf_seth", 1, "sf_setheight"},
        {"s", 6, "sf_"},          {"x", 0, "x"},           {"", 6, "sf_"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = playground::CompletionsOf(c.typed, names);
        EXPECT_EQ(found.size(), c.found) << c.typed;
        EXPECT_EQ(playground::SharedStart(found, c.typed), c.completed) << c.typed;
    }
}

// A row draws at most kRowBytes of its line, up to a line break, never half a character.
TEST(Console, ARowDrawsWhatFitsOfItsLine)
{
    const std::string x1023(1023, 'x');
    const struct {
        std::string line;
        std::size_t drawn;
    } cases[] = {
        {"", 0},
        {"Slamforge DISABLED", 18},
        {std::string(1024, 'x'), 1024},
        {std::string(17000, 'x'), 1024},
        {"first\nsecond", 5},
        {"first\r\nsecond", 5},
        {x1023 + "\xc3\xa9" + x1023, 1023},                // an e-acute across the edge
        {x1023 + "y\xe2\x82\xac" + x1023, 1024},           // a euro sign just past it
        {std::string(1022, 'x') + "\xe2\x82\xac", 1022},  // a euro sign across it
        {std::string(2000, '\x80'), 1021},                  // no UTF-8: cut near the edge
    };
    for (const auto& c : cases) EXPECT_EQ(playground::RowBytes(c.line), c.drawn) << c.line.substr(0, 40);
}

} // namespace
