/*
 * Checks standard output at both ends of a program. At the start, OpenStandardStreams gives each
 * closed descriptor from 0 to 2 /dev/null and reports a closed standard output as the error. At
 * the end, FinishStandardOutput flushes the checked buffer and turns a lost write into a failing
 * status.
 */
#include "script/standard_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#if !defined(_WIN32)
#  include <fcntl.h>
#  include <unistd.h>
#endif

#include "pictures/output_file.h"
#include "script/run_types.h"

namespace hostscript {

namespace {

const char kCannotWrite[] = "cannot write the standard output: ";

} // namespace

bool OpenStandardStreams(std::string& error)
{
    bool outputOpen = true;
#if !defined(_WIN32)
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        // Only a descriptor that fcntl reports as not open (EBADF) is filled; any other failure of
        // F_GETFD leaves it as it is.
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        if (descriptor == STDOUT_FILENO) outputOpen = false;
        // The lowest free number: this one, as those below it are open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
#endif
    if (!outputOpen) error = kCannotWrite + std::string(std::strerror(EBADF));
    return outputOpen;
}

int FinishStandardOutput(pictures::CheckedFileBuffer& output, std::ostream& err, int status)
{
    if (output.Flush()) return status;
    err << "error: " << kCannotWrite << output.Reason() << '\n';
    // A failing status passed in is kept; only a success becomes kExitBadInput.
    return status == kExitOk ? kExitBadInput : status;
}

} // namespace hostscript
