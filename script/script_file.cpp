#include "script/script_file.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <istream>
#include <system_error>

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace hostscript {

CFileBuffer::int_type CFileBuffer::underflow()
{
    const int c = std::getc(file_);
    if (c == EOF) {
        if (std::ferror(file_)) {
            const int reason = errno;
            std::clearerr(file_);
            throw std::system_error(reason != 0 ? reason : EIO, std::generic_category());
        }
        return traits_type::eof();
    }
    byte_ = static_cast<char>(c);
    setg(&byte_, &byte_, &byte_ + 1);
    return traits_type::to_int_type(byte_);
}

std::FILE* OpenScriptFile(const std::string& path, std::string& error)
{
    std::error_code notFolder;
    if (std::filesystem::is_directory(path, notFolder)) {
        error = "it is a folder";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) error = std::strerror(errno);
    return file;
}

bool ReadScriptLine(std::istream& script, std::string& line, std::string& readError)
{
    try {
        if (std::getline(script, line)) return true;
        if (script.bad()) readError = "a read error";
    } catch (const std::exception& failure) {
        readError = failure.what();
    }
    return false;
}

std::string ModuleBesideProgram(const char* argv0, const char* moduleFileName)
{
    std::filesystem::path program(argv0);
#if defined(_WIN32)
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH) program = std::string(buffer, length);
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) program = self;
#endif
    return (program.parent_path() / moduleFileName).string();
}

} // namespace hostscript
