// The command line the clip job hands Windows' CreateProcess: each word must come back
// whole from the C runtime's parser, whatever blanks, quotes and backslashes it holds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playground/clip_job.h"

namespace {

TEST(WindowsCommandLine, QuotesOnlyWhatTheParserWouldSplitOrEat)
{
    const struct {
        std::vector<std::string> words;
        std::string line;
    } cases[] = {
        {{"slamforge-host.exe", "--clip", "clip.gif"}, "slamforge-host.exe --clip clip.gif"},
        // A folder with a blank, as under Program Files.
        {{"C:\\Program Files\\Slamforge\\slamforge-host.exe", "replay.sfs"},
         "\"C:\\Program Files\\Slamforge\\slamforge-host.exe\" replay.sfs"},
        // Backslashes before no quote stay as they are, a trailing one too when unquoted.
        {{"C:\\replays\\", "a\\\\b"}, "C:\\replays\\ a\\\\b"},
        // Quoted, a trailing backslash is doubled, or it would escape the closing quote.
        {{"C:\\my replays\\"}, "\"C:\\my replays\\\\\""},
        {{"C:\\my replays\\\\"}, "\"C:\\my replays\\\\\\\\\""},
        // A quote in a word: escaped, and the backslashes before it doubled.
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},
        // An empty word is kept as one; tabs, newlines and vertical tabs split like blanks.
        {{"", "x"}, "\"\" x"},
        {{"a\tb", "c\nd", "e\vf"}, "\"a\tb\" \"c\nd\" \"e\vf\""},
        // UTF-8 passes through untouched.
        {{"C:\\Users\\Zoë\\clip.gif"}, "C:\\Users\\Zoë\\clip.gif"},
    };
    for (const auto& c : cases) EXPECT_EQ(playground::WindowsCommandLine(c.words), c.line) << c.line;
}

} // namespace
