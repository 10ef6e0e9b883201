#pragma once

#include <streambuf>
#include <string>
#include <vector>

// Lines typed at a terminal, with line editing, a history of the session's lines and
// completion of the script's words (libedit), read as a std::streambuf.
namespace hostscript {

// Whether this build has the line editor (libedit is found on the build machine).
bool HaveLineEditor();

class LineEditorBuffer : public std::streambuf {
public:
    // `prompt` is shown before each line; `consoleCommands` is read at each completion.
    LineEditorBuffer(std::string prompt, const std::vector<std::string>* consoleCommands);
    ~LineEditorBuffer() override;
    LineEditorBuffer(const LineEditorBuffer&) = delete;
    LineEditorBuffer& operator=(const LineEditorBuffer&) = delete;

protected:
    int_type underflow() override;

private:
    std::string prompt_;
    std::string line_;
};

} // namespace hostscript
