#include "playground/script_player.h"

#include <string_view>
#include <vector>

#include "playground/app.h"
#include "playground/platform.h"
#include "playground/timed_line.h"
#include "script/script_file.h"
#include "script/words.h"

namespace playground {

bool ScriptPlayer::Advance()
{
    if (finished_) return false;
    if (!started_) Start();
    // Each line runs to its end here, the frames drawn as they fall due while a
    // `simulate` or `wait` waits for its next moment, so the whole script is played by
    // the time this returns.
    while (RunNextLine()) {
    }
    Finish();
    return false;
}

void ScriptPlayer::Start()
{
    started_ = true;
    app_.play.scriptPlaying = true;
    app_.play.cameraMode = CameraMode::Script;
}

bool ScriptPlayer::RunNextLine()
{
    std::string line;
    const hostscript::LineRead read = hostscript::ReadScriptLine(script_, line, readError_);
    if (read == hostscript::LineRead::TooLong) {
        status_ = hostscript::kExitBadInput;
        error_ = hostscript::TooLongLineError(number_);
    }
    if (read != hostscript::LineRead::Line) return false;
    status_ = app_.run->StartLine(line, number_, error_);
    if (status_ != hostscript::kExitOk) return false;
    app_.replay.recorder.ScriptLine(line);
    // A `simulate` or `wait`: the window keeps drawing until each step is due; the run's
    // observer hears of each step and `hit` as it does of the player's own.
    PlayTimedLine(*app_.run, [this](Clock::time_point due) { return FramesUntil(app_, due); });
    // A ball placed anew has another flight ahead of it than the one shown.
    const std::vector<std::string_view> words = hostscript::SplitScriptLine(line);
    if (!words.empty() && words[0] == "ball") app_.play.trail.clear();
    if (WindowClosing(app_.window)) return false;
    ++number_;
    return true;
}

void ScriptPlayer::Finish()
{
    finished_ = true;
    if (status_ == hostscript::kExitOk && !readError_.empty()) {
        error_ = "cannot read the script " + path_;
        if (number_ > 1) error_ += " after line " + std::to_string(number_ - 1);
        error_ += ": " + readError_;
        status_ = hostscript::kExitBadInput;
    }
    app_.play.scriptPlaying = false;
    app_.play.lastUpdate = Clock::now();
    app_.transcript->ScriptDone();
}

} // namespace playground
