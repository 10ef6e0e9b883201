#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "pictures/animation.h"
#include "pictures/frame_picture.h"
#include "pictures/picture.h"

// The run's pictures, with --frames: every frame and settings page as a PNG, the frames
// also as one animated GIF (--gif), and the progress shown while they are written.
namespace hostscript {

// The progress bar: `[####      ] done/total pictures`, `width` marks wide.
std::string ProgressBar(long long done, long long total, int width);

// frame-0001.png and on.
std::string PictureName(const char* stem, long long number);

// Whether a `canvas` line may set a canvas of width x height: one whose picture would
// take more than kMaxPicturePixels is refused, with or without pictures, so that a
// script runs the same either way. Says why in `error` when not. (A side of 0 or over
// kMaxPictureSidePixels is allowed here: only its picture is missing, and reported.)
bool CanvasFits(int width, int height, std::string& error);

// A frame is kept as a snapshot and made into a picture only when the pending pictures
// are written (after the run, or after each line typed at a terminal): making one takes
// longer than a frame lasts, and the banner's display time runs on the real clock, so
// the lines after a frame must not wait for its picture. A page's draw data lasts only
// until the next page, so its picture is made at once and kept as PNG bytes.
class PictureOutput {
public:
    // `gifPath` empty for no animation; `progressBar` for a bar redrawn in place (a
    // terminal) in place of a line every few seconds.
    // With `clip`: only the animation at `gifPath` (`directory` unused), its frames shown
    // at the pace of the simulated time; no picture is kept on disk and pages are left out.
    PictureOutput(std::string directory, std::string gifPath, long long maxPictures, bool progressBar,
                  bool clip = false);
    bool IsClip() const { return clip_; }

    // Makes the folder, tries that a picture can be written into it (and the animation
    // where it goes) and reads the font: a folder that cannot take them is found before
    // anything runs. False with the message to print after "error: " in `error`.
    bool Open(std::string& error);

    // Whether `more` pictures fit under the run's limit after the `made` so far; when
    // not, says so in `error`.
    bool Fit(long long made, long long more, std::string& error) const;

    // Frame `number`, drawn just now, `simulatedSeconds` into the world's time and
    // `runSeconds` into the run's own (see Session: real time, less what went unwatched).
    void AddFrame(long long number, pictures::FrameScene scene, double simulatedSeconds, double runSeconds);
    // Page `number` as PNG bytes (none for a page with no size).
    void AddPage(long long number, std::vector<std::uint8_t> png);

    // Writes the pictures not yet written, announcing how many first when `announce`.
    // A picture of a canvas no picture can have, or a page with no size, is reported on
    // `err` and the others are still written; the first picture that cannot be written
    // (a full disk, a folder made read-only) is reported with the system's reason and
    // stops the writing for good (Stopped()). False when any picture was not written.
    bool WritePending(std::ostream& out, std::ostream& err, bool announce);
    // Ends the animation: the last frame shows as long as the one before it. False
    // when the animation could not be written (reported on `err` once), or when the
    // pictures stopped; then nothing of it is left.
    bool FinishAnimation(std::ostream& err);
    // Whether a picture could not be written: no more are.
    bool Stopped() const { return stopped_; }

    const std::string& Directory() const { return directory_; }
    // `name` in the folder.
    std::string PathOf(const std::string& name) const;
    long long Written() const { return written_; }
    // The animation's file when one was written, else empty.
    std::string AnimationPath() const;

private:
    struct PendingFrame {
        std::string name;
        pictures::FrameScene scene;
        double drawnAtSeconds;  // since the run began, for the animation's pace
    };

    void FailAnimation(const std::string& reason, std::ostream& err);
    void AnimateFrame(const pictures::Picture& picture, double drawnAtSeconds, std::ostream& err);
    void AddHeldFrame(double nextAtSeconds, std::ostream& err);

    std::string directory_;
    bool clip_ = false;
    long long maxPictures_;
    bool progressBar_;
    pictures::Font font_;
    std::vector<PendingFrame> pendingFrames_;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pendingPages_;
    long long written_ = 0;
    bool stopped_ = false;

    // The animation: each frame is added when the next one tells how long it shows,
    // so the last made waits here until the run ends.
    std::string gifPath_;
    pictures::GifAnimation gif_;
    pictures::Picture gifHeld_;
    double gifHeldAtSeconds_ = 0.0;
    int gifLastDelayCentiseconds_ = 0;
    bool gifFailed_ = false;
};

} // namespace hostscript
