#include "tools/line_editor.h"

#include <cstdlib>
#include <cstring>

#include "script/completion.h"

#if defined(SLAMFORGE_HAVE_LIBEDIT)
#  include <cstdio>
#  include <editline/readline.h>
#endif

namespace hostscript {

#if defined(SLAMFORGE_HAVE_LIBEDIT)

namespace {

// What completion reads; the editor is one per process, as libedit's readline is.
const std::vector<std::string>* gConsoleCommands = nullptr;
std::vector<std::string> gMatches;

// libedit asks for the matches one by one, each a string it frees.
char* NextMatch(const char* /*text*/, int state)
{
    static std::size_t next = 0;
    if (state == 0) next = 0;
    return next < gMatches.size() ? strdup(gMatches[next++].c_str()) : nullptr;
}

char** CompleteAt(const char* text, int /*start*/, int end)
{
    rl_attempted_completion_over = 1;  // no file names when nothing matches
    static const std::vector<std::string> kNone;
    gMatches = CompleteScriptWord(std::string(rl_line_buffer, static_cast<std::size_t>(end)),
                                  gConsoleCommands != nullptr ? *gConsoleCommands : kNone);
    return rl_completion_matches(text, NextMatch);
}

} // namespace

bool HaveLineEditor() { return true; }

LineEditorBuffer::LineEditorBuffer(std::string prompt, const std::vector<std::string>* consoleCommands)
    : prompt_(std::move(prompt))
{
    gConsoleCommands = consoleCommands;
    rl_attempted_completion_function = CompleteAt;
    rl_completion_append_character = ' ';
    using_history();
}

LineEditorBuffer::~LineEditorBuffer()
{
    gConsoleCommands = nullptr;
    clear_history();
}

LineEditorBuffer::int_type LineEditorBuffer::underflow()
{
    char* typed = readline(prompt_.c_str());
    if (typed == nullptr) return traits_type::eof();  // Ctrl+D, or the end of input
    line_ = typed;
    std::free(typed);
    if (line_.find_first_not_of(" \t") != std::string::npos) add_history(line_.c_str());
    line_ += '\n';
    setg(&line_[0], &line_[0], &line_[0] + line_.size());
    return traits_type::to_int_type(line_[0]);
}

#else

bool HaveLineEditor() { return false; }

LineEditorBuffer::LineEditorBuffer(std::string prompt, const std::vector<std::string>*) : prompt_(std::move(prompt)) {}
LineEditorBuffer::~LineEditorBuffer() = default;
LineEditorBuffer::int_type LineEditorBuffer::underflow() { return traits_type::eof(); }

#endif

} // namespace hostscript
