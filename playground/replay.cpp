/*
 * Connects the App's replay state to its recorder, the replay file writer and the background clip
 * job. StartRecording points the observer at the recorder. SaveReplay writes the kept seconds into
 * a file named by the moment. SaveClip saves a replay first and runs the host program on it.
 * FollowClip is called repeatedly to report the job's progress and end. Every outcome goes through
 * Tell.
 */
#include "playground/replay.h"

#include <ctime>

#include "playground/app.h"
#include "playground/replay_files.h"
#include "playground/snapshot.h"

namespace playground {
namespace {

// The line is kept as the Console window's note and also handed to the transcript.
void Tell(App& app, const std::string& line)
{
    app.replay.note = line;
    app.transcript->Replay(line);
}

} // namespace

void StartRecording(App& app, bool script)
{
    app.replay.recorder.Start(script);
    app.observer->Record(&app.replay.recorder);
}

void ScriptRecorded(App& app) { app.replay.recorder.ScriptDone(SnapshotOf(*app.run)); }

bool SaveReplay(App& app, std::string& path)
{
    ReplayState& replay = app.replay;
    // The moment is read once, so the header's date and the file name give the same second.
    const std::tm local = LocalNow();
    const std::string text = replay.recorder.Replay(replay.seconds, ReplayHeader{ReplayDateTime(local), replay.module});
    std::string error;
    if (!WriteReplayFile(replay.folder, ReplayFileName(local), text, path, error)) {
        Tell(app, "replay: not saved: " + error);
        return false;
    }
    Tell(app, "replay: saved " + path);
    return true;
}

void SaveClip(App& app)
{
    ReplayState& replay = app.replay;
    // Only one clip job runs at a time; a second request is refused with a note.
    if (replay.clip.Running()) {
        Tell(app, "clip: one is being made; wait for it");
        return;
    }
    std::string replayPath;
    if (!SaveReplay(app, replayPath)) return;
    // Drops the last four characters, the ".sfs" of ReplayFileName, so the clip sits beside its
    // replay: "...-072000.sfs" gives "...-072000.gif". A path shorter than four characters is kept
    // whole.
    const std::string stem = replayPath.substr(0, replayPath.size() - (replayPath.size() >= 4 ? 4 : 0));
    replay.clipPath = stem + ".gif";
    std::string error;
    if (!replay.clip.Start(replay.hostProgram, {"--module", replay.modulePath, "--clip", replay.clipPath, replayPath},
                           error)) {
        Tell(app, "clip: not made: " + error);
        return;
    }
    Tell(app, "clip: making " + replay.clipPath);
}

void FollowClip(App& app)
{
    ReplayState& replay = app.replay;
    int status = 0;
    // The last line from before the poll, so a progress line is told only when it is new.
    const std::string before = replay.clip.LastLine();
    if (replay.clip.Poll(status)) {
        if (status == 0) {
            Tell(app, "clip: saved " + replay.clipPath);
            return;
        }
        // The child's own error line says why.
        std::string why = "slamforge-host ended with status " + std::to_string(status);
        // When there are several "error: " lines, the last one wins; when there is none, the exit
        // status is told.
        for (const std::string& line : replay.clip.Lines())
            if (line.compare(0, 7, "error: ") == 0) why = line.substr(7);
        Tell(app, "clip: not made: " + why);
        return;
    }
    // Only a new line starting "clip: " is passed on as progress.
    if (replay.clip.Running() && replay.clip.LastLine() != before && replay.clip.LastLine().compare(0, 6, "clip: ") == 0)
        Tell(app, replay.clip.LastLine());
}

} // namespace playground
