#pragma once

#include <iosfwd>
#include <string>

namespace pictures {
class CheckedFileBuffer;
}

// Standard output as the programs use it: checked to the end, so that output lost to a
// full disk or a closed descriptor is an error, never a success.
namespace hostscript {

// Makes sure descriptors 0, 1 and 2 are open (a closed one is given /dev/null), so that
// no file the program opens later takes one of their numbers and receives what was meant
// for the terminal. False, with the message to print after "error: " in `error`, when
// standard output was closed: all the program prints would be lost.
bool OpenStandardStreams(std::string& error);

// The end of a program: writes what standard output still holds. When any write to it
// failed, says so on `err` (`error: cannot write the standard output: ` and the reason)
// and returns kExitBadInput in place of a `status` of kExitOk; otherwise `status`.
int FinishStandardOutput(pictures::CheckedFileBuffer& output, std::ostream& err, int status);

} // namespace hostscript
