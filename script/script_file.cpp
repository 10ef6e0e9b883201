#include "script/script_file.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <istream>
#include <string>
#include <system_error>

#include "standin/file_names.h"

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
    if (std::filesystem::is_directory(standin::PathOf(path), notFolder)) {
        error = "it is a folder";
        return nullptr;
    }
    std::FILE* file = standin::OpenFile(path, "rb");
    if (file == nullptr) error = std::strerror(errno);
    return file;
}

namespace {

// The next byte of `script`, or EOF at its end. A stream buffer that throws when a read
// fails fails the stream as std::getline would: with badbit exceptions on, the exception
// passes on; otherwise the stream is left bad.
int NextByte(std::istream& script)
{
    try {
        return script.rdbuf()->sbumpc();
    } catch (...) {
        if ((script.exceptions() & std::ios::badbit) != 0) throw;
        script.setstate(std::ios::badbit);
        return std::char_traits<char>::eof();
    }
}

enum class LineRead { Line, End, TooLong };

// The next line of `script` into `line`; at the end, when the stream could not be read to
// its end, the reason is in `readError`.
LineRead ReadScriptLine(std::istream& script, std::string& line, std::string& readError)
{
    line.clear();
    try {
        const std::istream::sentry ready(script, true);
        if (!ready) return LineRead::End;
        for (bool any = false;; any = true) {
            const int byte = NextByte(script);
            if (byte == std::char_traits<char>::eof()) {
                if (script.bad()) {
                    readError = "a read error";
                    return LineRead::End;
                }
                script.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
                return any ? LineRead::Line : LineRead::End;
            }
            if (byte == '\n') return LineRead::Line;
            if (line.size() == kMaxScriptLineBytes) return LineRead::TooLong;
            line.push_back(static_cast<char>(byte));
        }
    } catch (const std::exception& failure) {
        readError = failure.what();
    }
    return LineRead::End;
}

} // namespace

ScriptLines::Next ScriptLines::Read(std::string& line, std::string& note)
{
    note.clear();
    const LineRead read = ReadScriptLine(script_, line, readError_);
    if (read == LineRead::End) return Next::End;
    ++number_;
    if (read == LineRead::TooLong) return Next::TooLong;
    note = replayHeader_.Next(line);
    return Next::Line;
}

void ScriptLines::SkipRestOfLine()
{
    std::string rest;
    while (ReadScriptLine(script_, rest, readError_) == LineRead::TooLong) {
    }
}

std::string ScriptLines::TooLongError() const
{
    return "line " + std::to_string(number_) + ": longer than " + std::to_string(kMaxScriptLineBytes) + " bytes (" +
           std::to_string(kMaxScriptLineBytes >> 20) + " MiB), the longest a script line may be";
}

std::string ScriptLines::ReadError() const
{
    if (readError_.empty()) return std::string();
    std::string error = "cannot read " + name_;
    if (number_ > 0) error += " after line " + std::to_string(number_);
    return error + ": " + readError_;
}

} // namespace hostscript
