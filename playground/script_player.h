#pragma once

#include <istream>
#include <string>

#include "script/run.h"

// The script player: a script of slamforge-host's language played in the window, line
// by line through the script run, with `simulate` and `wait` in real time while frames
// go on being drawn. The frame loop drives it; each line is watched for touches as the
// player's own play is.
namespace playground {

struct App;

class ScriptPlayer {
public:
    ScriptPlayer(App& app, std::istream& script, std::string path) : app_(app), script_(script), path_(std::move(path))
    {
    }

    // Plays what is due; false once the script has ended (all read, a line in error, a
    // read error, or the window closing), with Status() and Error() telling how.
    bool Advance();
    int Status() const { return status_; }
    const std::string& Error() const { return error_; }

private:
    void Start();
    // Runs the next line to its end; false when there is none or the play is to stop.
    bool RunNextLine();
    void Finish();

    App& app_;
    std::istream& script_;
    std::string path_;
    bool started_ = false, finished_ = false;
    long long number_ = 1;  // of the next line
    int status_ = hostscript::kExitOk;
    std::string error_;
    std::string readError_;
};

} // namespace playground
