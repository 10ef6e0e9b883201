#include "playground/clip_job.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace playground {
namespace {

constexpr int kClipNiceness = 19;  // the lowest priority

} // namespace

ClipJob::~ClipJob()
{
    if (output_ >= 0) close(output_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

bool ClipJob::Start(const std::string& program, const std::vector<std::string>& arguments, std::string& error)
{
    if (Running()) {
        error = "a clip is being made";
        return false;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The child writes its progress and errors on standard error, into the pipe; what it
    // prints on standard output (the transcript) is not needed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        error = "cannot start " + program + ": " + std::strerror(spawned);
        return false;
    }
    // The window comes first: the child draws its frames with what the window leaves of
    // the processor (at its normal priority it doubled the window's frame time on two
    // cores). It plays the replay in real time before it draws, so this is in time.
    setpriority(PRIO_PROCESS, static_cast<id_t>(pid), kClipNiceness);
    fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    output_ = pipeEnds[0];
    pending_.clear();
    lastLine_.clear();
    lines_.clear();
    return true;
}

void ClipJob::TakeOutput()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    for (std::size_t end; (end = pending_.find_first_of("\r\n")) != std::string::npos;) {
        if (end > 0) {
            lastLine_ = pending_.substr(0, end);
            lines_.push_back(lastLine_);
        }
        pending_.erase(0, end + 1);
    }
}

bool ClipJob::Poll(int& status)
{
    if (!Running()) return false;
    TakeOutput();
    int waited = 0;
    if (waitpid(pid_, &waited, WNOHANG) != pid_) return false;
    TakeOutput();  // what it wrote last, before it ended
    if (!pending_.empty()) {
        lastLine_ = pending_;
        lines_.push_back(pending_);
        pending_.clear();
    }
    close(output_);
    output_ = -1;
    pid_ = -1;
    status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    return true;
}

} // namespace playground
