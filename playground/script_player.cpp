#include "playground/script_player.h"


#include "playground/recorder.h"
#include "script/grammar.h"
#include "script/script_file.h"

namespace playground {

bool ScriptPlayer::Advance(hostscript::Clock::time_point now)
{
    while (!finished_) {
        if (run_.Busy()) {
            run_.Advance(now);
            if (run_.Busy()) return true;  // the rest falls due in later frames
        }
        if (!StartNextLine()) Finish();
    }
    return false;
}

void ScriptPlayer::Stop()
{
    if (finished_) return;
    run_.Stop();
    finished_ = true;
}

bool ScriptPlayer::StartNextLine()
{
    std::string line;
    const hostscript::LineRead read = hostscript::ReadScriptLine(script_, line, readError_);
    if (read == hostscript::LineRead::TooLong) {
        status_ = hostscript::kExitBadInput;
        error_ = hostscript::TooLongLineError(number_);
    }
    if (read != hostscript::LineRead::Line) return false;
    if (const std::string note = replayHeader_.Next(line); !note.empty()) notes_ << note << std::endl;
    status_ = run_.StartLine(line, number_, error_);
    if (status_ != hostscript::kExitOk) return false;
    recorder_.ScriptLine(line);
    if (hostscript::LineIs(line, hostscript::LineKind::Ball)) trail_.clear();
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
}

} // namespace playground
