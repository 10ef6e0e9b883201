#include "playground/clip_job.h"

namespace playground {
namespace {

void AppendQuoted(const std::string& word, std::string& line)
{
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += word;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are plain unless a quote follows: then each is doubled, and the
        // quote escaped with one more.
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        line += c;
        backslashes = 0;
    }
    line.append(2 * backslashes, '\\');  // before the closing quote
    line += '"';
}

} // namespace

std::string WindowsCommandLine(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        AppendQuoted(word, line);
    }
    return line;
}

} // namespace playground
