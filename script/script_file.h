#pragma once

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

// The next line of `script` into `line`; false at the end, and then, when the stream
// could not be read to its end, the reason in `readError`.
bool ReadScriptLine(std::istream& script, std::string& line, std::string& readError);

// The module `moduleFileName` in the running program's own folder (found through the
// system, or through `argv0` where it cannot say).
std::string ModuleBesideProgram(const char* argv0, const char* moduleFileName);

} // namespace hostscript
