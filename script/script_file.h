#pragma once

#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <streambuf>
#include <string>

#include "script/grammar.h"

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

// A script's lines one at a time, numbered from 1, as both programs read them: a line
// too long is an error naming it, a replay recorded on another world's version is told
// in a note before its first line runs, and a stream that fails is told with the line
// it failed after. `name` says what is read ("the script PATH", "standard input").
class ScriptLines {
public:
    ScriptLines(std::istream& script, std::string name) : script_(script), name_(std::move(name)) {}

    enum class Next {
        Line,     // a line, in `line`
        End,      // no more lines (ReadError() tells whether the stream failed)
        TooLong,  // a line longer than kMaxScriptLineBytes (TooLongError() tells it)
    };
    // The next line into `line`; `note`, when not empty, is to be told before it runs. A
    // line too long is never held whole: reading stops past kMaxScriptLineBytes, and its
    // rest comes next unless passed over with SkipRestOfLine.
    Next Read(std::string& line, std::string& note);
    void SkipRestOfLine();
    // The number of the line last read.
    long long Number() const { return number_; }
    // For the line last read, too long: the message after "error: ".
    std::string TooLongError() const;
    // Empty when the script was read to its end; else what could not be read, after
    // which line, and why.
    std::string ReadError() const;

private:
    std::istream& script_;
    std::string name_;
    ReplayHeaderReader replayHeader_;
    long long number_ = 0;
    std::string readError_;
};

} // namespace hostscript
