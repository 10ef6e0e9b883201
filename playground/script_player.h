#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "host/types.h"
#include "script/grammar.h"
#include "script/run.h"
#include "script/script_file.h"

// The script player: a script of slamforge-host's language played in the window. The
// frame loop advances it once a frame: the lines that take no time run at once, and a
// `simulate` or `wait` runs what is due by the frame's moment, so the window goes on
// drawing while the script plays. Its steps and hits reach the playground's observer as
// the player's own do.
namespace playground {

class Recorder;

class ScriptPlayer {
public:
    // `trail` is the playground's: a ball placed anew has another flight ahead of it;
    // `recorder` keeps each line started, as the world the session starts from. A replay
    // recorded on another world's version is told on `notes` before it plays.
    ScriptPlayer(hostscript::ScriptRun& run, std::istream& script, std::string path, std::vector<Vector>& trail,
                 Recorder& recorder, std::ostream& notes = std::cerr)
        : run_(run), lines_(script, "the script " + path), trail_(trail), recorder_(recorder), notes_(notes)
    {
    }

    // Plays what is due by `now`; false once the script has ended (all read, a line in
    // error, a read error), with Status() and Error() telling how.
    bool Advance(hostscript::Clock::time_point now);
    // Ends the play where it stands (the window closing).
    void Stop();
    bool Finished() const { return finished_; }
    int Status() const { return status_; }
    const std::string& Error() const { return error_; }

private:
    // Starts the next line; false when there is none or it is in error.
    bool StartNextLine();
    void Finish();

    hostscript::ScriptRun& run_;
    hostscript::ScriptLines lines_;
    std::vector<Vector>& trail_;
    Recorder& recorder_;
    std::ostream& notes_;
    bool finished_ = false;
    int status_ = hostscript::kExitOk;
    std::string error_;
};

} // namespace playground
