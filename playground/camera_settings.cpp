/*
 * Reads, writes, loads and saves the player's camera settings as `name value` lines, all driven by
 * one table of CameraSetting entries. Each entry holds a member pointer, so ReadLine and
 * WriteCameraSettings reach a ChaseRule field by name. The table's order is therefore the file's
 * order, and its ranges are the checks applied when reading. Loading starts from the defaults,
 * overwrites only the lines that parse, and collects one problem per bad line. Saving makes the
 * folder first, then hands the whole text to WriteWholeFile.
 */
#include "playground/camera_settings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "standin/file_names.h"
#include "pictures/output_file.h"
#include "script/words.h"

namespace playground {
namespace {

// Searches the table by name; returns null when no entry matches, which ReadLine reports as an
// unknown setting.
const CameraSetting* SettingNamed(std::string_view name)
{
    for (const CameraSetting& setting : CameraSettings())
        if (name == setting.name) return &setting;
    return nullptr;
}

// The shortest text that reads back to the same float, whatever the locale.
std::string ShortestText(float value)
{
    char text[32];
    // to_chars without a format gives the shortest text that reads back to the same value, and it
    // ignores the C locale.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// What is wrong with one line of the file; empty when it sets its setting.
std::string ReadLine(std::string_view line, ChaseRule& rule)
{
    const hostscript::Words words = hostscript::SplitScriptLine(line);
    // A line with no words, such as a blank one, is not a problem and sets nothing.
    if (words.empty()) return std::string();
    const CameraSetting* setting = SettingNamed(words[0]);
    if (setting == nullptr) return "unknown setting " + hostscript::Quoted(words[0]);
    if (words.size() != 2) return std::string(setting->name) + " needs one number";
    float value = 0.0f;
    if (!hostscript::ParseScriptFloat(words[1], value))
        return "not a number for " + std::string(setting->name) + ": " + hostscript::Quoted(words[1]);
    // The test is written as a negated in-range check so that NaN, which fails both comparisons,
    // is rejected as well.
    if (!(value >= setting->min && value <= setting->max))
        return std::string(setting->name) + " " + hostscript::Quoted(words[1]) + " is outside " +
               ShortestText(setting->min) + " to " + ShortestText(setting->max);
    // The field is set through the member pointer only after every check passes, so a bad line
    // leaves the value as it was.
    rule.*(setting->field) = value;
    return std::string();
}

} // namespace

const std::vector<CameraSetting>& CameraSettings()
{
    // Built once on the first call; adding a row here adds that setting to the file reader, the
    // writer and the Camera window's sliders.
    static const std::vector<CameraSetting> table = {
        {"fov", &ChaseRule::fovDegrees, 60.0f, 110.0f, "Field of view", "%.0f degrees"},
        {"distance", &ChaseRule::distanceUu, 100.0f, 400.0f, "Distance", "%.0f UU"},
        {"height", &ChaseRule::heightUu, 40.0f, 200.0f, "Height", "%.0f UU"},
        {"angle", &ChaseRule::angleDegrees, -15.0f, 0.0f, "Angle", "%.1f degrees"},
        {"stiffness", &ChaseRule::stiffness, 0.0f, 1.0f, "Stiffness", "%.2f"},
    };
    return table;
}

ChaseRule DefaultPlayerCamera() { return hostscript::kBallCameraDefaults; }

std::string CameraFilePath(const char* xdgConfigHome, const char* home)
{
    // A relative XDG_CONFIG_HOME is to be ignored, as if it were unset.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        return std::string(xdgConfigHome) + "/slamforge/camera.cfg";
    // An empty HOME is treated like an unset one; an empty result means there is nowhere to keep
    // the file.
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/slamforge/camera.cfg";
    return std::string();
}

ChaseRule ReadCameraSettings(const std::string& text, std::vector<std::string>& problems)
{
    ChaseRule rule = DefaultPlayerCamera();
    std::istringstream lines(text);
    std::string line;
    // Line numbers start at 1 and include blank lines, so each problem points at the file's own
    // line.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string problem = ReadLine(line, rule);
        if (!problem.empty()) problems.push_back("line " + std::to_string(number) + ": " + problem);
    }
    return rule;
}

std::string WriteCameraSettings(const ChaseRule& rule)
{
    std::string text;
    for (const CameraSetting& setting : CameraSettings())
        text += std::string(setting.name) + ' ' + ShortestText(rule.*(setting.field)) + '\n';
    return text;
}

ChaseRule LoadCameraSettings(const std::string& path, std::string& message)
{
    message.clear();
    std::error_code missing;
    // A missing path, or an existence check that fails with an error code, is treated as a first
    // start: defaults are returned with no message.
    if (path.empty() || !std::filesystem::exists(standin::PathOf(path), missing)) return DefaultPlayerCamera();
    std::ifstream file(standin::PathOf(path), std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    // A folder at the path is also reported as unreadable, whatever the stream did when opening
    // it.
    if (!file || file.bad() || std::filesystem::is_directory(standin::PathOf(path), missing)) {
        message = "camera settings " + path + ": cannot be read; the defaults are used";
        return DefaultPlayerCamera();
    }
    std::vector<std::string> problems;
    const ChaseRule rule = ReadCameraSettings(text.str(), problems);
    if (!problems.empty()) {
        message = "camera settings " + path + ": ";
        // Problems are joined with "; " so the whole message stays on one line.
        for (std::size_t i = 0; i < problems.size(); ++i) message += (i > 0 ? "; " : "") + problems[i];
        message += "; the defaults are used for these";
    }
    return rule;
}

bool SaveCameraSettings(const std::string& path, const ChaseRule& rule, std::string& error)
{
    if (path.empty()) {
        error = "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    const std::filesystem::path folder = standin::PathOf(path).parent_path();
    std::error_code made;
    // An empty parent, as for a bare file name, needs no folder; for folders that already exist,
    // create_directories sets no error.
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot make the folder " + folder.string() + ": " + made.message();
        return false;
    }
    const std::string text = WriteCameraSettings(rule);
    return pictures::WriteWholeFile(path, text.data(), text.size(), error);
}

} // namespace playground
