#include "playground/clip_job.h"

#if defined(_WIN32)
#  include <windows.h>

#  include "playground/user_folders.h"
#else
#  include <cerrno>
#  include <cstring>

#  include <fcntl.h>
#  include <spawn.h>
#  include <sys/resource.h>
#  include <sys/wait.h>
#  include <unistd.h>

extern char** environ;
#endif

namespace playground {

void ClipJob::SplitLines()
{
    for (std::size_t end; (end = pending_.find_first_of("\r\n")) != std::string::npos;) {
        if (end > 0) {
            lastLine_ = pending_.substr(0, end);
            lines_.push_back(lastLine_);
        }
        pending_.erase(0, end + 1);
    }
}

void ClipJob::Started()
{
    running_ = true;
    pending_.clear();
    lastLine_.clear();
    lines_.clear();
}

void ClipJob::Ended()
{
    TakeOutput();  // what it wrote last, before it ended
    if (!pending_.empty()) {
        lastLine_ = pending_;
        lines_.push_back(pending_);
        pending_.clear();
    }
    running_ = false;
}

#if defined(_WIN32)

ClipJob::~ClipJob()
{
    if (output_ != nullptr) CloseHandle(output_);
    if (process_ != nullptr) {
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
    }
}

bool ClipJob::Start(const std::string& program, const std::vector<std::string>& arguments, std::string& error)
{
    if (Running()) {
        error = "a clip is being made";
        return false;
    }
    // The child writes its progress and errors on standard error, into the pipe; its
    // standard input and output are the null device.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        error = "cannot make a pipe: " + SystemMessage(GetLastError());
        return false;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                 OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nothing;
    start.hStdOutput = nothing;
    start.hStdError = writeEnd;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::wstring line = WideFromUtf8(WindowsCommandLine(words));
    PROCESS_INFORMATION child{};
    // The window comes first: the child draws its frames at the lowest priority, with
    // what the window leaves of the processor, and opens no console window of its own.
    const BOOL started = CreateProcessW(WideFromUtf8(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                                        IDLE_PRIORITY_CLASS | CREATE_NO_WINDOW, nullptr, nullptr, &start, &child);
    const DWORD why = GetLastError();
    CloseHandle(writeEnd);
    if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
    if (!started) {
        CloseHandle(readEnd);
        error = "cannot start " + program + ": " + SystemMessage(why);
        return false;
    }
    CloseHandle(child.hThread);
    process_ = child.hProcess;
    output_ = readEnd;
    Started();
    return true;
}

void ClipJob::TakeOutput()
{
    char buffer[4096];
    for (;;) {
        // Only what is there: a read of an empty pipe would wait for the child.
        DWORD waiting = 0, got = 0;
        if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0) break;
        if (!ReadFile(output_, buffer, waiting < sizeof buffer ? waiting : sizeof buffer, &got, nullptr) || got == 0)
            break;
        pending_.append(buffer, got);
    }
    SplitLines();
}

bool ClipJob::Poll(int& status)
{
    if (!Running()) return false;
    TakeOutput();
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) return false;
    Ended();
    DWORD code = 0;
    status = GetExitCodeProcess(process_, &code) ? static_cast<int>(code) : -1;
    CloseHandle(output_);
    CloseHandle(process_);
    output_ = nullptr;
    process_ = nullptr;
    return true;
}

#else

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
    Started();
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
    SplitLines();
}

bool ClipJob::Poll(int& status)
{
    if (!Running()) return false;
    TakeOutput();
    int waited = 0;
    if (waitpid(pid_, &waited, WNOHANG) != pid_) return false;
    Ended();
    close(output_);
    output_ = -1;
    pid_ = -1;
    status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    return true;
}

#endif

} // namespace playground
