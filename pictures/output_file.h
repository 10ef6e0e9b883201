#pragma once

#include <cstddef>
#include <cstdio>
#include <streambuf>
#include <string>

// Output whose every write is checked to the end: standard output, and the files the
// programs make (pictures, animations, the transcript). Made here, below the script and
// the playground, because the picture writers are the first to need them.
namespace pictures {

// A C stream as a std::streambuf that remembers the first write that failed and why
// (a full disk, a closed descriptor). After a failure nothing more is written and the
// stream it serves goes bad. The C stream stays its owner's.
class CheckedFileBuffer : public std::streambuf {
public:
    explicit CheckedFileBuffer(std::FILE* file) : file_(file) {}

    // Writes what the C stream still holds; false when it, or any write before, failed.
    bool Flush();
    bool Failed() const { return failure_ != 0; }
    // The system's reason for the first failure; empty while none.
    std::string Reason() const;
    // Records a failure found by the owner (its close); the first one stays.
    void Fail(int reason);
    // Serves another C stream (null for none), with no failure yet.
    void Attach(std::FILE* file);

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int_type overflow(int_type byte) override;
    int sync() override;

private:
    std::FILE* file_;
    int failure_ = 0;  // errno of the first failure
};

// A file written whole or not at all: the bytes go to PATH.part beside PATH, and only
// when every write and the close succeeded is it renamed to PATH, so that a reader never
// finds half of one (a full disk, a read-only folder, a crash part-way). A PATH that is
// already something other than a plain file (a device such as /dev/null, a pipe, a
// symbolic link) is written in place instead: a rename would replace it.
class WholeFile {
public:
    WholeFile() = default;
    ~WholeFile();  // abandons a file not committed
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Starts the file; false, with the system's reason in `error`, when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return stream_ != nullptr; }
    // Every write checked; after a failure, nothing more is written.
    void Write(const void* bytes, std::size_t count);
    bool Failed() const { return buffer_.Failed(); }
    std::string Reason() const { return buffer_.Reason(); }
    // The file's bytes as a stream buffer, for a std::ostream.
    std::streambuf* Buffer() { return &buffer_; }
    // Closes the file and gives it its name; false, with the reason of the first write
    // that failed, of the close or of the rename, when it could not be written whole,
    // and then nothing of it is left.
    bool Commit(std::string& error);
    // Closes the file and removes what was written of it.
    void Abandon();

private:
    // Closes the C stream; false when the close failed (the reason then in buffer_).
    bool CloseStream();

    std::FILE* stream_ = nullptr;
    CheckedFileBuffer buffer_{nullptr};
    std::string path_;
    std::string temporary_;  // empty when written in place
};

// Writes `count` bytes into `path` as a WholeFile; false, with the reason, when they
// could not all be written.
bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t count, std::string& error);

} // namespace pictures
