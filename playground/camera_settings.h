#pragma once

#include <string>
#include <vector>

#include "script/chase_camera.h"

// The player's camera settings (the Camera window's): field of view, distance, height,
// angle and stiffness of the ball camera's rule, kept between sessions in the user's
// config folder as a small text file of `name value` lines.
namespace playground {

using hostscript::ChaseRule;

// One setting: its name in the file, the rule's field it sets, its range (the game's
// sliders' ranges), and how the Camera window shows it.
struct CameraSetting {
    const char* name;
    float ChaseRule::*field;
    float min, max;
    const char* label;   // the window's slider
    const char* format;  // the slider's number
};
// The settings in the file's and the window's order.
const std::vector<CameraSetting>& CameraSettings();

// The player's camera before any file changed it: the ball camera's defaults.
ChaseRule DefaultPlayerCamera();

// The file from the environment's values (null when unset):
// XDG_CONFIG_HOME/slamforge/camera.cfg when it is an absolute path, else
// HOME/.config/slamforge/camera.cfg; empty when neither gives one.
std::string CameraFilePath(const char* xdgConfigHome, const char* home);

// The settings a file's text gives: a `name value` line each, blank lines and `#`
// comments skipped, a setting the text leaves out at its default. A line that is not
// a known name with one number inside its range leaves that setting at its default and
// is told in `problems`, one entry each ("line 3: ...").
ChaseRule ReadCameraSettings(const std::string& text, std::vector<std::string>& problems);
// The file's text for the settings: every setting, one line each, in the table's order,
// each number the shortest that reads back to the same float.
std::string WriteCameraSettings(const ChaseRule& rule);

// The settings from the file at `path`. No file there is the first start: the defaults,
// and `message` empty. A file that cannot be read, or has bad lines, is one line in
// `message` naming it and what is wrong; the defaults stand for what is bad.
ChaseRule LoadCameraSettings(const std::string& path, std::string& message);
// Writes the settings to `path` whole or not at all, its folder made when missing;
// false, with the reason in `error`, when it could not be.
bool SaveCameraSettings(const std::string& path, const ChaseRule& rule, std::string& error);

} // namespace playground
