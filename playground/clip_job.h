#pragma once

#include <string>
#include <vector>

// A clip made in the background: slamforge-host run as a child process on a saved
// replay with `--clip`, its standard error read a piece at a time without waiting, so
// that the window keeps drawing while the child works: a posix_spawn'd process and a pipe
// on Linux, CreateProcess and an anonymous pipe on Windows.
namespace playground {

class ClipJob {
public:
    ClipJob() = default;
    ~ClipJob();  // waits for a child still running
    ClipJob(const ClipJob&) = delete;
    ClipJob& operator=(const ClipJob&) = delete;

    // Starts `program` with `arguments` (the program's name not among them); false, with
    // the reason in `error`, when it cannot be started or a clip is being made.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, std::string& error);
    bool Running() const { return running_; }

    // Takes what the child wrote since the last call. Returns true once when the child
    // has ended, with `status` its exit status (-1 when killed by a signal).
    bool Poll(int& status);
    // The child's last whole line of output, and every line it wrote (error lines too).
    const std::string& LastLine() const { return lastLine_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void TakeOutput();
    void SplitLines();  // the whole lines of pending_ into lines_
    void Started();
    void Ended();  // its last output taken, the last part-line kept as a line

    bool running_ = false;
#if defined(_WIN32)
    void* process_ = nullptr;  // the child's process handle
    void* output_ = nullptr;   // the read end of the child's standard error
#else
    int pid_ = -1;
    int output_ = -1;  // the read end of the child's standard error
#endif
    std::string pending_;
    std::string lastLine_;
    std::vector<std::string> lines_;
};

// The command line Windows' CreateProcess takes for these words, each quoted so that
// the C runtime's parser (CommandLineToArgvW's rules) gives back exactly that word:
// blanks and quotes inside a word, backslashes before a quote or the closing quote.
std::string WindowsCommandLine(const std::vector<std::string>& words);

} // namespace playground
