#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// File names as UTF-8, the one form the programs keep every path in. Linux takes the
// bytes as they are; Windows' C runtime would read a narrow name in the ANSI code page,
// so there each name goes to the wide-character functions, and a player's folder named in
// any script opens.
namespace standin {

std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);
// std::fopen with a UTF-8 name.
std::FILE* OpenFile(const std::string& utf8, const char* mode);

// The file `fileName` in the running program's own folder (found through the system, or
// through `argv0` where it cannot say), in UTF-8: the module, the host program and the
// font a program finds beside itself.
std::string BesideProgram(const char* argv0, const char* fileName);

// The program's arguments in UTF-8: on Windows read again from the wide-character
// command line (main's are in the ANSI code page, which cannot hold every name); main's
// own elsewhere. Made first thing in main, then used in place of argc and argv.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    int Count() const { return static_cast<int>(words_.size()); }
    char** Values() { return values_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> values_;  // into words_, and a null pointer after the last
};

} // namespace standin
