/*
 * Writes files that are checked to the end. CheckedFileBuffer wraps a C stream as a streambuf,
 * keeps the errno of the first failed write and refuses every write after it. WholeFile owns one
 * such stream: Open, then Write or Buffer, then Commit. Commit closes the stream and renames
 * PATH.part to PATH, and a failure at any step abandons the file and removes the partial copy. The
 * destructor abandons anything never committed.
 */
#include "pictures/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "standin/file_names.h"
namespace pictures {

namespace {

// What a failed C library call left in errno, or a plain input/output error when it
// left nothing there.
int LastError() { return errno != 0 ? errno : EIO; }

} // namespace

void CheckedFileBuffer::Attach(std::FILE* file)
{
    file_ = file;
    // A fresh stream starts with no failure, even if the previous one had failed.
    failure_ = 0;
}

void CheckedFileBuffer::Fail(int reason)
{
    // Only the first reason is kept. A zero reason is recorded as EIO, so Failed still turns true.
    if (failure_ == 0) failure_ = reason != 0 ? reason : EIO;
}

std::string CheckedFileBuffer::Reason() const { return failure_ != 0 ? std::strerror(failure_) : std::string(); }

std::streamsize CheckedFileBuffer::xsputn(const char* bytes, std::streamsize count)
{
    // Returning 0 here makes the std::ostream over this buffer go bad on its next write.
    if (failure_ != 0 || file_ == nullptr || count <= 0) return 0;
    // errno is cleared first so that LastError reports this fwrite and not an older call.
    errno = 0;
    const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(count), file_);
    if (written < static_cast<std::size_t>(count)) Fail(LastError());
    return static_cast<std::streamsize>(written);
}

CheckedFileBuffer::int_type CheckedFileBuffer::overflow(int_type byte)
{
    // Being handed eof asks for a flush and not a byte. Success returns a value other than eof.
    if (traits_type::eq_int_type(byte, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(byte) : byte;
    const char c = traits_type::to_char_type(byte);
    return xsputn(&c, 1) == 1 ? byte : traits_type::eof();
}

int CheckedFileBuffer::sync() { return Flush() ? 0 : -1; }

bool CheckedFileBuffer::Flush()
{
    // With no stream, or after a failure, nothing is flushed and the earlier result is repeated.
    if (failure_ != 0 || file_ == nullptr) return failure_ == 0;
    errno = 0;
    // A write made on the C stream itself (printf) fails there: its error flag tells.
    if (std::fflush(file_) != 0 || std::ferror(file_)) Fail(LastError());
    return failure_ == 0;
}

WholeFile::~WholeFile() { Abandon(); }

bool WholeFile::Open(const std::string& path, std::string& error)
{
    // A file still open from an earlier Open is abandoned first, removing its partial copy.
    Abandon();
    path_ = path;
    std::error_code ignored;
    // symlink_status looks at a link itself and not its target, so a symbolic link counts as "not
    // a plain file" and is written in place.
    const std::filesystem::file_status status = std::filesystem::symlink_status(standin::PathOf(path), ignored);
    const bool inPlace = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    // For example, "out.png" is written as "out.png.part". An empty temporary_ marks writing in
    // place.
    temporary_ = inPlace ? std::string() : path + ".part";
    errno = 0;
    stream_ = standin::OpenFile(inPlace ? path : temporary_, "wb");
    if (stream_ == nullptr) {
        error = std::strerror(LastError());
        temporary_.clear();
        return false;
    }
    buffer_.Attach(stream_);
    return true;
}

void WholeFile::Write(const void* bytes, std::size_t count)
{
    buffer_.sputn(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

bool WholeFile::CloseStream()
{
    // The result is ignored because Failed is checked after the close, which also records its own
    // failure.
    buffer_.Flush();
    errno = 0;
    if (std::fclose(stream_) != 0) buffer_.Fail(LastError());
    stream_ = nullptr;
    return !buffer_.Failed();
}

bool WholeFile::Commit(std::string& error)
{
    if (stream_ == nullptr) {
        error = "the file was never opened";
        return false;
    }
    if (!CloseStream()) {
        error = buffer_.Reason();
        Abandon();
        return false;
    }
    // A file written in place already has its name.
    if (temporary_.empty()) return true;
    std::error_code renamed;
    std::filesystem::rename(standin::PathOf(temporary_), standin::PathOf(path_), renamed);
    if (renamed) {
        error = renamed.message();
        Abandon();
        return false;
    }
    // After the rename, clearing temporary_ keeps a later Abandon from removing anything.
    temporary_.clear();
    return true;
}

void WholeFile::Abandon()
{
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    buffer_.Attach(nullptr);
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(standin::PathOf(temporary_), ignored);
        temporary_.clear();
    }
}

bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t count, std::string& error)
{
    WholeFile file;
    // Open's error is returned as it stands. A failed write shows up in Commit's reason.
    if (!file.Open(path, error)) return false;
    file.Write(bytes, count);
    return file.Commit(error);
}

} // namespace pictures
