/*
 * Converts between UTF-8 strings and filesystem paths, opens files and reads the program's
 * arguments in UTF-8. On Windows it goes through the wide-character calls; elsewhere it passes the
 * bytes through unchanged. BesideProgram asks the system where the running program is and falls
 * back to argv0.
 */
#include "standin/file_names.h"

#include <system_error>

#if defined(_WIN32)
#  include <windows.h>
#  include <shellapi.h>
#endif

namespace standin {

#if defined(_WIN32)

std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::u8path(utf8); }

std::string Utf8Of(const std::filesystem::path& path) { return path.u8string(); }

Utf8Arguments::Utf8Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // The wide list is used only when it has as many words as main's argc; otherwise main's narrow
    // words stand.
    if (wide != nullptr && count == argc) {
        for (int i = 0; i < count; ++i) words_.push_back(Utf8Of(std::filesystem::path(wide[i])));
    } else {
        words_.assign(argv, argv + argc);  // main's, should the two ever disagree
    }
    LocalFree(wide);
    // Pointers are taken only once words_ is complete, since growing it later could move the
    // strings they point into.
    for (std::string& word : words_) values_.push_back(word.data());
    values_.push_back(nullptr);
}

std::FILE* OpenFile(const std::string& utf8, const char* mode)
{
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(PathOf(utf8).c_str(), wideMode.c_str());
}

#else

std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string Utf8Of(const std::filesystem::path& path) { return path.string(); }

std::FILE* OpenFile(const std::string& utf8, const char* mode) { return std::fopen(utf8.c_str(), mode); }

Utf8Arguments::Utf8Arguments(int argc, char** argv) : words_(argv, argv + argc)
{
    for (std::string& word : words_) values_.push_back(word.data());
    values_.push_back(nullptr);
}

#endif

std::string BesideProgram(const char* argv0, const char* fileName)
{
    std::filesystem::path program = PathOf(argv0);
#if defined(_WIN32)
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // A length of MAX_PATH may be a cut-off name, so only a shorter one replaces the path from
    // argv0.
    if (length > 0 && length < MAX_PATH) program = std::wstring(buffer, length);
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) program = self;
#endif
    return Utf8Of(program.parent_path() / fileName);
}

} // namespace standin
