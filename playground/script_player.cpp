/*
 * Plays a script against a ScriptRun without blocking. Advance starts lines until one is still
 * busy, then resumes it in later calls. StartNextLine records each line that starts and clears the
 * trail when a ball is placed. Finish settles the final status.
 */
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
        // No next line, whether from the end, an error or a line too long, ends the play, and the
        // loop stops.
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
    std::string line, note;
    const hostscript::ScriptLines::Next read = lines_.Read(line, note);
    // A line that is too long sets the status here; Read does not return Line, so the check below
    // stops.
    if (read == hostscript::ScriptLines::Next::TooLong) {
        status_ = hostscript::kExitBadInput;
        error_ = lines_.TooLongError();
    }
    if (read != hostscript::ScriptLines::Next::Line) return false;
    if (!note.empty()) notes_ << note << std::endl;
    status_ = run_.StartLine(line, lines_.Number(), error_);
    if (status_ != hostscript::kExitOk) return false;
    // Only a line that started without error is recorded.
    recorder_.ScriptLine(line);
    if (hostscript::LineIs(line, hostscript::LineKind::Ball)) trail_.clear();
    return true;
}

void ScriptPlayer::Finish()
{
    finished_ = true;
    // A read error counts only when nothing failed earlier; an earlier line error keeps its own
    // status and message.
    if (status_ == hostscript::kExitOk && !lines_.ReadError().empty()) {
        error_ = lines_.ReadError();
        status_ = hostscript::kExitBadInput;
    }
}

} // namespace playground
