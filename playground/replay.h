#pragma once

#include <string>

#include "playground/clip_job.h"
#include "playground/recorder.h"
#include "playground/snapshot.h"

// Replays in the playground: the session recorded step by step, saved as a script of
// slamforge-host's language (F5, or the Replay window's button), and made into a clip by
// slamforge-host in the background (F6).
namespace playground {

struct App;

struct ReplayState {
    Recorder recorder;
    int seconds = kDefaultReplaySeconds;  // how much a save keeps; 0: the whole session
    char folder[1024] = {};
    std::string module;       // the module's name and version, for the header
    std::string hostProgram;  // slamforge-host, beside this program
    std::string modulePath;
    std::string note;  // the Console window's line about the last save or clip
    ClipJob clip;
    std::string clipPath;
    std::string pageText;  // the settings page's text as last drawn, its buffer kept for the next
};

// Starts the recording in a fresh world: every step from here is recorded. With
// `script`, the lines of the script the session starts with follow (the script player
// gives them to the recorder), until ScriptRecorded.
void StartRecording(App& app, bool script = false);
// The script has ended: free play's inputs are recorded from here.
void ScriptRecorded(App& app);

// Writes the last seconds (or the whole session) into the folder; the Console window's
// line and the `--log` line tell where it went or why it did not. False when not saved.
bool SaveReplay(App& app, std::string& path);
// Saves the replay and starts slamforge-host making its clip beside it.
void SaveClip(App& app);
// Follows the clip being made: its progress as the Console window's line.
void FollowClip(App& app);

} // namespace playground
