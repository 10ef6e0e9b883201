// Whole scripts through the host program's reader, on the built module loaded as the
// program loads it.
//
// The input is the script's text, any bytes. It runs as `slamforge-host` runs a script
// file (no pictures; `wait` and `simulate` take no real time), and then:
// - the run ends with status 0 (every line ran) or 2 (a bad line), never otherwise:
//   the module loads, and loads again after `unload`;
// - with status 0 nothing was written on standard error; with status 2 exactly one
//   line, `error: line N: ` and the reason, with no control byte in it;
// - every line on standard output is one of the documented kinds.
// Any breach aborts, which libFuzzer reports as a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include <dlfcn.h>

#include "script/run.h"

namespace {

// Checks each output line as it is written, keeping only the line being written: a
// long `simulate` prints megabytes.
class LineChecker : public std::streambuf {
public:
    bool Good() const { return good_ && line_.empty(); }
    const std::string& BadLine() const { return bad_; }

protected:
    int_type overflow(int_type c) override
    {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (c != '\n') {
            if (line_.size() < kKeptBytes) line_ += static_cast<char>(c);
            return c;
        }
        if (good_ && !Documented(line_)) {
            good_ = false;
            bad_ = line_;
        }
        line_.clear();
        return c;
    }

private:
    static constexpr std::size_t kKeptBytes = 64;  // enough to tell the kind

    static bool Documented(std::string_view line)
    {
        for (std::string_view kind : {"console: ", "ball: ", "goal: orange ", "goal: blue ", "state: ball ", "state: car ",
                                      "draw: color ", "draw: position ", "draw: text ", "frame: ", "page: "})
            if (line.substr(0, kind.size()) == kind) return true;
        return false;
    }

    std::string line_, bad_;
    bool good_ = true;
};

void Require(bool ok, const std::string& script, const std::string& what)
{
    if (ok) return;
    std::fprintf(stderr, "script:\n%s\n---\n%s\n", script.c_str(), what.c_str());
    std::abort();
}

bool HasControlByte(std::string_view text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

constexpr std::string_view kReplayNote = "note: this replay was recorded ";

} // namespace

// libFuzzer counts the module's coverage in counters inside the module, which must stay
// mapped for the whole run: the module is held loaded from the start, so that each
// run's load and unload only count references.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (dlopen(SLAMFORGE_MODULE_PATH, RTLD_NOW | RTLD_NODELETE) == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", SLAMFORGE_MODULE_PATH, dlerror());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream in(script);
    LineChecker checker;
    std::ostream out(&checker);
    std::ostringstream err;
    hostscript::RunOptions options;
    options.modulePath = SLAMFORGE_MODULE_PATH;
    options.pace = hostscript::Pace::None;
    const int status = hostscript::RunScript(in, out, err, options);

    // A replay recorded on another world version (or naming none) is told so first, in
    // one note line, and plays on: the rest of the report keeps the rules below.
    std::string errors = err.str();
    if (errors.rfind(kReplayNote, 0) == 0) {
        const std::size_t end = errors.find('\n');
        Require(end != std::string::npos, script, "the replay's note without its line end: " + errors);
        Require(!HasControlByte(std::string_view(errors).substr(0, end)), script,
                "a control byte in the replay's note: " + errors);
        errors.erase(0, end + 1);
    }
    Require(checker.Good(), script, "an output line of no documented kind: " + checker.BadLine());
    Require(status == hostscript::kExitOk || status == hostscript::kExitBadInput, script,
            "status " + std::to_string(status) + ": " + errors);
    if (status == hostscript::kExitOk) {
        Require(errors.empty(), script, "a run that succeeded reported: " + errors);
        return 0;
    }
    Require(errors.rfind("error: line ", 0) == 0, script, "a bad line reported without its number: " + errors);
    Require(!errors.empty() && errors.back() == '\n' && errors.find('\n') == errors.size() - 1, script,
            "a bad line reported in more than one line: " + errors);
    Require(!HasControlByte(std::string_view(errors).substr(0, errors.size() - 1)), script,
            "a control byte in the report: " + errors);
    return 0;
}
