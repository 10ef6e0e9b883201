// The console lines the stand-in host keeps for a program to show: however many come,
// and however long, it keeps the newest kKeptConsoleLines, each at most
// kKeptConsoleLineBytes, while its listener hears every line whole.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/standin_host.h"

namespace {

TEST(ConsoleLines, TheHostKeepsTheNewestLinesUpToItsBound)
{
    standin::Host host;
    long long heard = 0;
    host.SetConsoleListener([&heard](const std::string&) { ++heard; });
    const long long shown = standin::kKeptConsoleLines + 500;
    for (long long i = 0; i < shown; ++i) {
        host.ShowLine("line " + std::to_string(i));
        ASSERT_LE(host.ConsoleLines().size(), standin::kKeptConsoleLines) << "after line " << i;
    }
    EXPECT_EQ(host.ConsoleLines().size(), standin::kKeptConsoleLines);
    EXPECT_EQ(host.ConsoleLines().front(), "line 500");
    EXPECT_EQ(host.ConsoleLines().back(), "line " + std::to_string(shown - 1));
    EXPECT_EQ(host.ConsoleLinesShown(), shown);
    EXPECT_EQ(heard, shown);
}

TEST(ConsoleLines, ALongLineIsKeptCutAndHeardWhole)
{
    std::string euros;
    for (int i = 0; i < 2000; ++i) euros += "\xe2\x82\xac";
    const struct {
        std::string line;
        std::string kept;
    } cases[] = {
        {std::string(4096, 'x'), std::string(4096, 'x')},
        {std::string(4097, 'x'), std::string(4096, 'x') + " [cut from 4097 bytes]"},
        {std::string(17000, 'x'), std::string(4096, 'x') + " [cut from 17000 bytes]"},
        // 4096 bytes would end inside the 1366th euro sign: 1365 of them are kept.
        {euros, euros.substr(0, 4095) + " [cut from 6000 bytes]"},
    };
    for (const auto& c : cases) {
        standin::Host host;
        std::string heard;
        host.SetConsoleListener([&heard](const std::string& line) { heard = line; });
        host.ShowLine(c.line);
        EXPECT_EQ(heard, c.line);
        ASSERT_EQ(host.ConsoleLines().size(), 1u);
        EXPECT_EQ(host.ConsoleLines().front(), c.kept) << c.line.size() << " bytes";
    }
}

} // namespace
