#pragma once

#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <streambuf>
#include <string>

// Reading a script: from a file or standard input, a read error told apart from the
// end; and finding the module the program was built with.
namespace hostscript {

// A C stream read as a std::streambuf, a byte at a time from the stream's own buffer
// (so a terminal's line comes as soon as it is typed, NUL bytes included). A failed
// read (a folder, a device error) is not taken for the end: it throws
// std::system_error with the reason, which an istream with badbit exceptions on passes
// on. The stream stays its owner's.
class CFileBuffer : public std::streambuf {
public:
    explicit CFileBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type underflow() override;

private:
    std::FILE* file_;
    char byte_ = 0;
};

// Opens a script file to be read through a CFileBuffer; null, with the reason in
// `error`, for a folder or a file that cannot be opened.
std::FILE* OpenScriptFile(const std::string& path, std::string& error);

// The longest script line, in bytes, its newline not counted: far more than a line needs
// (a `console` line of a thousand words is some kilobytes), and short enough that even
// half a million one-letter words in it take some tens of megabytes as words.
constexpr std::size_t kMaxScriptLineBytes = 1 << 20;

enum class LineRead {
    Line,     // a line, in `line`
    End,      // no more lines
    TooLong,  // a line longer than kMaxScriptLineBytes, read only that far
};

// The next line of `script` into `line`. At the end, when the stream could not be read to
// its end, the reason is in `readError`. A line too long is never held whole: reading
// stops past kMaxScriptLineBytes, and its rest is still to come.
LineRead ReadScriptLine(std::istream& script, std::string& line, std::string& readError);

// The message for line `number` that is too long, as RunScript prints it after "error: ".
std::string TooLongLineError(long long number);

// The module `moduleFileName` in the running program's own folder (found through the
// system, or through `argv0` where it cannot say).
std::string ModuleBesideProgram(const char* argv0, const char* moduleFileName);

} // namespace hostscript
