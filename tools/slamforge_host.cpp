// slamforge-host: the stand-in host as a program. Loads the plugin module at run time,
// runs a script of world set-ups, console lines, hits and frames, and prints every event.
//
//     slamforge-host [--module PATH] [SCRIPT] [--frames DIR] [--max-pictures N] [--gif FILE]
//                    [--clip FILE] [--story FILE]
//     slamforge-host --version | --help
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#else
#  include <unistd.h>
#endif

#include "pictures/output_file.h"
#include "slamforge_version.h"
#include "script/run.h"
#include "script/script_file.h"
#include "script/standard_output.h"
#include "standin/file_names.h"
#include "tools/line_editor.h"

namespace {

constexpr const char* kUsage =
    "usage: slamforge-host [--module PATH] [SCRIPT] [--frames DIR] [--max-pictures N]\n"
    "                      [--gif FILE] [--clip FILE] [--story FILE]\n"
    "       slamforge-host --version | --help\n"
    "  SCRIPT is a file of script lines; '-' or none reads standard input.\n"
    "  Without --module the module built beside this program is loaded.\n"
    "  --frames DIR writes every frame and page as a PNG picture into DIR.\n"
    "  --max-pictures N lets a run write up to N pictures (5000 unless given).\n"
    "  --gif FILE writes the frames also as one animated GIF (with --frames).\n"
    "  --clip FILE writes the frames only as one animated GIF, at the simulated pace, the camera\n"
    "    following the ball unless the script says otherwise (no --frames).\n"
    "  --story FILE prints a short account of the run and writes the full output to FILE.\n"
    "  --version prints the program's name and version; --help, this.\n"
    "  A script line is at most 1 MiB. A canvas is at most 33177600 pixels (8K UHD, 7680 x 4320),\n"
    "  whose picture takes 133 MB; a picture is also 1 to 16384 pixels a side.\n";

bool IsTerminal(std::FILE* stream)
{
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// Windows output streams would turn each "\n" into "\r\n": the program writes the same
// bytes on every system. Standard input stays in text mode, so a line typed at a
// Windows console loses its "\r".
void UseBinaryOutputStreams()
{
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

// A whole number of at least 1.
bool ReadCount(std::string_view word, long long& count)
{
    const auto result = std::from_chars(word.data(), word.data() + word.size(), count);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && count >= 1;
}

// The program with its standard output given as `out`: the command line, the script, the
// run, the transcript. Returns the exit status.
// What the command line asks for.
struct CommandLine {
    hostscript::RunOptions run;
    std::string scriptPath = "-";
    std::string storyTranscriptPath;  // with --story: where the full output goes
    bool framesGiven = false;
};

// The picture options that do not go together; an exit status for the first.
std::optional<int> CheckPictureOptions(const CommandLine& line)
{
    const char* problem = nullptr;
    if (!line.run.gifPath.empty() && !line.framesGiven) problem = "--gif needs --frames DIR";
    else if (!line.run.clipPath.empty() && line.framesGiven)
        problem = "--clip writes the animation alone; use --gif with --frames";
    else if (line.framesGiven && line.run.framesDirectory.empty()) problem = "--frames needs a folder; '' names none";
    if (problem == nullptr) return std::nullopt;
    std::cerr << "error: " << problem << '\n';
    return hostscript::kExitBadInput;
}

// Reads the options into `line`; an exit status when the program ends here (its help
// written, or a usage error told), nothing when it goes on.
std::optional<int> ReadCommandLine(int argc, char** argv, std::ostream& out, CommandLine& line)
{
    hostscript::RunOptions& options = line.run;
    bool haveModule = false, haveScript = false, haveLimit = false, haveStory = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--module" && i + 1 < argc && !haveModule) {
            options.modulePath = argv[++i];
            haveModule = true;
        } else if (arg == "--frames" && i + 1 < argc && !line.framesGiven) {
            options.framesDirectory = argv[++i];
            line.framesGiven = true;
        } else if (arg == "--max-pictures" && i + 1 < argc && !haveLimit) {
            if (!ReadCount(argv[++i], options.maxPictures)) {
                std::cerr << "error: --max-pictures needs a whole number of at least 1\n";
                return hostscript::kExitBadInput;
            }
            haveLimit = true;
        } else if (arg == "--gif" && i + 1 < argc && options.gifPath.empty() && argv[i + 1][0] != '\0') {
            options.gifPath = argv[++i];
        } else if (arg == "--clip" && i + 1 < argc && options.clipPath.empty() && argv[i + 1][0] != '\0') {
            options.clipPath = argv[++i];
        } else if (arg == "--story" && i + 1 < argc && !haveStory && argv[i + 1][0] != '\0') {
            line.storyTranscriptPath = argv[++i];
            haveStory = true;
        } else if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return hostscript::kExitOk;
        } else if (arg == "--version") {
            out << "slamforge-host " SLAMFORGE_VERSION_TEXT "\n";
            return hostscript::kExitOk;
        } else if ((arg == "-" || arg.substr(0, 1) != "-") && !haveScript) {
            line.scriptPath = argv[i];
            haveScript = true;
        } else {
            std::cerr << kUsage;
            return hostscript::kExitBadInput;
        }
    }
    if (!haveModule) options.modulePath = standin::BesideProgram(argv[0], SLAMFORGE_MODULE_FILE_NAME);
    return CheckPictureOptions(line);
}

// Opens the script: standard input (at a terminal, interactive) or the file, read
// through the C stream, so that a read error (a folder given as the script, a device
// error) is reported with its reason instead of taken for the end. Null, the error told,
// when the file cannot be opened.
std::FILE* OpenScript(CommandLine& line)
{
    hostscript::RunOptions& options = line.run;
    if (line.scriptPath == "-") {
        options.interactive = IsTerminal(stdin);
        options.scriptName = "standard input";
        return stdin;
    }
    options.scriptName = "the script " + line.scriptPath;
    std::string error;
    std::FILE* file = hostscript::OpenScriptFile(line.scriptPath, error);
    if (file == nullptr) std::cerr << "error: cannot read " << options.scriptName << ": " << error << '\n';
    return file;
}

// Runs the script with --story: the full output into the transcript file, which is
// there at the end only when written whole (a WholeFile), the story to `out`.
int RunWithStory(std::istream& script, std::ostream& out, CommandLine& line)
{
    const std::string& path = line.storyTranscriptPath;
    pictures::WholeFile transcriptFile;
    std::ostream transcript(transcriptFile.Buffer());
    std::error_code made;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    std::string error = made ? made.message() : std::string();
    if (made || !transcriptFile.Open(path, error)) {
        std::cerr << "error: cannot write the transcript " << path << ": " << error << '\n';
        return hostscript::kExitBadInput;
    }
    line.run.story = &out;
    const int status = hostscript::RunScript(script, transcript, std::cerr, line.run);
    if (!transcriptFile.Commit(error)) {
        out.flush();
        std::cerr << "error: cannot write the transcript " << path << ": " << error << '\n';
        return hostscript::kExitBadInput;
    }
    out << "transcript: " << path << '\n';
    return status;
}

int RunProgram(int argc, char** argv, std::ostream& out)
{
    CommandLine line;
    if (const std::optional<int> ended = ReadCommandLine(argc, argv, out, line)) return *ended;
    std::FILE* file = OpenScript(line);
    if (file == nullptr) return hostscript::kExitBadInput;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(file != stdin ? file : nullptr, std::fclose);
    hostscript::RunOptions& options = line.run;
    options.progressBar = IsTerminal(stderr);
    hostscript::CFileBuffer buffer(file);
    // At a terminal: line editing, history and completion when the build has them.
    std::vector<std::string> commands;
    std::unique_ptr<hostscript::LineEditorBuffer> editor;
    if (options.interactive && hostscript::HaveLineEditor()) {
        editor = std::make_unique<hostscript::LineEditorBuffer>("> ", &commands);
        options.showPrompt = false;
        options.registeredCommands = &commands;
    }
    std::istream script(editor != nullptr ? static_cast<std::streambuf*>(editor.get()) : &buffer);
    script.exceptions(std::ios::badbit);
    if (!line.storyTranscriptPath.empty()) return RunWithStory(script, out, line);
    return hostscript::RunScript(script, out, std::cerr, options);
}

} // namespace

int main(int argc, char** argv)
{
    UseBinaryOutputStreams();
    standin::Utf8Arguments arguments(argc, argv);
    std::string error;
    if (!hostscript::OpenStandardStreams(error)) {
        std::cerr << "error: " << error << '\n';
        return hostscript::kExitBadInput;
    }
    pictures::CheckedFileBuffer standardOutput(stdout);
    std::ostream out(&standardOutput);
    int status = hostscript::kExitBadInput;
    try {
        status = RunProgram(arguments.Count(), arguments.Values(), out);
    } catch (const std::bad_alloc&) {
        // What was printed stays printed; the transcript and pictures not yet whole are
        // left out (each removes its unfinished file as it goes).
        out.flush();
        std::cerr << "error: out of memory\n";
        status = hostscript::kExitBadInput;
    }
    return hostscript::FinishStandardOutput(standardOutput, std::cerr, status);
}
