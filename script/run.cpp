/*
 * Runs a script against a Session. RunScript reads lines through ScriptLines, runs each one whole
 * with RunWholeLine, and ends in FinishRun, which unloads the module, writes the pictures still
 * pending and the animation, and picks the exit status. ScriptRun forwards each call to the same
 * Session functions, so a program with its own loop can interleave StartLine, Busy, NextDue and
 * Advance with its own work. Only RunScript makes a PictureOutput; ScriptRun's constructor sets
 * none.
 */
#include "script/run.h"

#include <istream>
#include <ostream>

#include "script/grammar.h"
#include "script/line_kinds.h"
#include "script/pictures.h"
#include "script/script_file.h"
#include "script/session.h"
#include "script/story.h"
#include "script/words.h"
#include "standin/plugin_loader.h"

namespace hostscript {

namespace {

// One line run whole: a `simulate` or `wait` lets the time pass until each moment it is due.
int RunWholeLine(Session& session, std::string_view line, long long number, std::string& error)
{
    // The status is the start's alone; letting time pass afterwards cannot change it.
    const int status = StartOneLine(session, line, number, error);
    // Each turn lets the run's clock reach the next due moment, by sleeping or by counting the gap
    // as skipped (see LetTimePass), then advances to RunNow. Steps that are already late all run
    // in that one Advance.
    while (Busy(session)) {
        LetTimePass(session, NextDue(session));
        Advance(session, RunNow(session));
    }
    return status;
}

// Ends a run: the module unloaded, the pictures still to write and the animation, then
// the status (a bad input one when a picture or the animation could not be written;
// else the module's fault when its unload failed and nothing went wrong before).
int FinishRun(Session& session, std::ostream& out, std::ostream& err, int status)
{
    std::string error;
    // The module is unloaded before the pictures are written. A failed unload replaces only a good
    // status, so an earlier line's error keeps its own status.
    if (!session.Unload(error)) {
        out.flush();
        err << "error: " << error << '\n';
        if (status == kExitOk) status = kExitModuleFailed;
    }
    PictureOutput* pictures = session.pictures.get();
    // Stays true when the run has no pictures.
    bool written = true;
    if (pictures != nullptr) {
        written = pictures->WritePending(out, err, true);
        // FinishAnimation is evaluated first, so the animation is still ended even when
        // WritePending failed.
        written = pictures->FinishAnimation(err) && written;
    }
    out.flush();
    // A clip with no animation written prints nothing here; a frames run always prints its count
    // and folder.
    if (pictures != nullptr && pictures->IsClip() && !pictures->AnimationPath().empty())
        err << "clip: " << pictures->AnimationPath() << ", " << ToText(pictures->Written()) << " frames\n";
    else if (pictures != nullptr && !pictures->IsClip())
        err << "pictures: " << ToText(pictures->Written()) << " in " << pictures->Directory() << '\n';
    // `pictures` may be null here; the story is told either way.
    if (session.story != nullptr) session.story->End(session.frames, session.pages, pictures);
    // A picture or animation that was not written overrides every status, kExitModuleFailed
    // included.
    return written ? status : kExitBadInput;
}

} // namespace

int RunScript(std::istream& script, std::ostream& out, std::ostream& err, const RunOptions& options)
{
    Session session(out, options.modulePath, options.story);
    session.pace = options.pace;
    std::string error;
    // A frames folder wins: with both a folder and a clip path, the clip path is unused.
    const bool clip = options.framesDirectory.empty() && !options.clipPath.empty();
    if (clip) {
        // Set before any line runs, so a script's own `canvas` line replaces it.
        session.host.SetCanvasSize(kClipCanvasWidth, kClipCanvasHeight);
        session.follow = Follow::Ball;
    }
    if (!options.framesDirectory.empty() || clip) {
        // In a clip the directory is empty and the clip path takes the animation's place.
        session.pictures = std::make_unique<PictureOutput>(clip ? std::string() : options.framesDirectory,
                                                           clip ? options.clipPath : options.gifPath,
                                                           options.maxPictures, options.progressBar, clip);
        // Checked before the module loads, so a folder that cannot take pictures ends the run
        // before anything happens.
        if (!session.pictures->Open(error)) {
            err << "error: " << error << '\n';
            return kExitBadInput;
        }
    }
    // A failed load returns without FinishRun, so no pictures are written and nothing is unloaded.
    if (!session.Load(error)) {
        out.flush();
        err << "error: " << error << '\n';
        return kExitModuleFailed;
    }

    ScriptLines lines(script, options.scriptName);
    std::string line, note;
    bool anyBadLine = false;  // at a terminal, where a bad line does not end the session
    for (;;) {
        // Refilled before each line, so the reader sees commands the previous line registered.
        if (options.registeredCommands != nullptr) {
            options.registeredCommands->clear();
            for (const standin::Notifier& notifier : session.host.Notifiers())
                options.registeredCommands->push_back(notifier.name);
        }
        if (options.interactive) {
            // Output is flushed first so the previous line's events appear before the prompt on
            // `err`.
            out.flush();
            if (options.showPrompt) err << "> ";
            err << std::flush;
        }
        const ScriptLines::Next read = lines.Read(line, note);
        if (read == ScriptLines::Next::End) break;
        // Starts as a bad input, so a too-long line falls through to the error report below with
        // TooLongError's message.
        int status = kExitBadInput;
        if (read == ScriptLines::Next::TooLong) {
            error = lines.TooLongError();
            // At a terminal the session goes on: the rest of the line is passed over.
            if (options.interactive) lines.SkipRestOfLine();
        } else {
            if (!note.empty()) {
                out.flush();
                err << note << '\n';
            }
            status = RunWholeLine(session, line, lines.Number(), error);
        }
        if (status == kExitOk) {
            // Someone at a terminal waits for each picture; a script's wait till the end.
            // A picture that cannot be written ends the session.
            if (options.interactive && session.pictures != nullptr && !session.pictures->WritePending(out, err, false)) {
                anyBadLine = true;
                if (session.pictures->Stopped()) return FinishRun(session, out, err, kExitBadInput);
            }
            continue;
        }
        out.flush();
        err << "error: " << error << '\n';
        // A module fault ends even an interactive session.
        if (status == kExitModuleFailed || !options.interactive) return FinishRun(session, out, err, status);
        anyBadLine = true;
    }
    // Ends the line the last prompt left open.
    if (options.interactive) err << '\n';
    // Read returns End on a failed read too, so the reason is only looked for once the loop has
    // ended.
    if (const std::string readError = lines.ReadError(); !readError.empty()) {
        out.flush();
        err << "error: " << readError << '\n';
        return FinishRun(session, out, err, kExitBadInput);
    }
    // At a terminal, any bad line earlier in the session still makes the exit status a bad input.
    return FinishRun(session, out, err, anyBadLine ? kExitBadInput : kExitOk);
}

ScriptRun::ScriptRun(std::ostream& out, const RunOptions& options)
    : session_(std::make_unique<Session>(out, options.modulePath, options.story))
{
    session_->pace = options.pace;
    // Overrides the Session constructor's setting, which keeps no console lines.
    session_->host.KeepConsoleLines(true);  // the program's console window shows them
}

ScriptRun::~ScriptRun() = default;

bool ScriptRun::Load(std::string& error) { return session_->Load(error); }

int ScriptRun::StartLine(std::string_view line, long long number, std::string& error)
{
    return StartOneLine(*session_, line, number, error);
}

bool ScriptRun::Busy() const { return hostscript::Busy(*session_); }

Clock::time_point ScriptRun::NextDue() const { return hostscript::NextDue(*session_); }

void ScriptRun::Advance(Clock::time_point now) { hostscript::Advance(*session_, now); }

void ScriptRun::Stop() { hostscript::Stop(*session_); }

int ScriptRun::RunLine(std::string_view line, long long number, std::string& error)
{
    return RunWholeLine(*session_, line, number, error);
}

standin::Host& ScriptRun::Host() { return session_->host; }

standin::LoadedPlugin* ScriptRun::Plugin() const { return session_->plugin.get(); }

standin::ObjectAddress ScriptRun::Car() const { return session_->car; }

standin::ObjectAddress ScriptRun::SecondCar() const { return session_->secondCar; }

void ScriptRun::RenewWorld() { session_->host.RenewWorld(); }

const standin::StepEvents& ScriptRun::Step() { return StepWorld(*session_); }

double ScriptRun::LineSeconds() const { return hostscript::LineSeconds(*session_); }

void ScriptRun::SetObserver(StepObserver* observer) { session_->observer = observer; }

bool ScriptRun::Unload(std::string& error)
{
    // Any running `simulate` or `wait` is ended before the module goes.
    hostscript::Stop(*session_);
    return session_->Unload(error);
}

} // namespace hostscript
