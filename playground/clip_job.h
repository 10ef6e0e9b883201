#pragma once

#include <string>
#include <vector>

// A clip made in the background: slamforge-host run as a child process on a saved
// replay with `--clip`, its standard error read a piece at a time without waiting, so
// that the window keeps drawing while the child works. Linux only, as the playground is.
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
    bool Running() const { return pid_ > 0; }

    // Takes what the child wrote since the last call. Returns true once when the child
    // has ended, with `status` its exit status (-1 when killed by a signal).
    bool Poll(int& status);
    // The child's last whole line of output, and every line it wrote (error lines too).
    const std::string& LastLine() const { return lastLine_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void TakeOutput();

    int pid_ = -1;
    int output_ = -1;  // the read end of the child's standard error
    std::string pending_;
    std::string lastLine_;
    std::vector<std::string> lines_;
};

} // namespace playground
