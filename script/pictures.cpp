#include "script/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "pictures/output_file.h"
#include "script/words.h"

namespace hostscript {

namespace {

// Progress while pictures are written: the bar redrawn at most this often, a line
// this often when standard error is not a terminal (seconds), and the bar's width.
constexpr double kProgressBarSeconds = 0.1;
constexpr double kProgressLineSeconds = 3.0;
constexpr double kClipProgressLineSeconds = 1.0;  // a program shows a clip's progress as it comes
constexpr int kProgressBarWidth = 30;
// The animation's frames are the pictures shrunk a whole number of times to this width
// at most: a 1920-pixel canvas gives 480.
constexpr int kGifMaxWidthPixels = 480;

// Shows how far the writing of `total` pictures has come on standard error: a bar
// redrawn in place at a terminal, otherwise a line every few seconds.
class PictureProgress {
public:
    PictureProgress(std::ostream& err, bool bar, long long total, bool clip)
        : err_(err), bar_(bar), clip_(clip), total_(total), last_(std::chrono::steady_clock::now())
    {
    }
    void Update(long long done)
    {
        const auto now = std::chrono::steady_clock::now();
        const double interval = bar_ ? kProgressBarSeconds : clip_ ? kClipProgressLineSeconds : kProgressLineSeconds;
        if (done < total_ && std::chrono::duration<double>(now - last_).count() < interval) return;
        last_ = now;
        if (bar_)
            err_ << '\r' << ProgressBar(done, total_, kProgressBarWidth) << (done == total_ ? "\n" : "") << std::flush;
        else if (done < total_)
            err_ << (clip_ ? "clip: " : "pictures: ") << ToText(done) << " of " << ToText(total_)
                 << (clip_ ? " frames made\n" : " written\n") << std::flush;
    }

private:
    std::ostream& err_;
    bool bar_;
    bool clip_;
    long long total_;
    std::chrono::steady_clock::time_point last_;
};

// Why a canvas of this size has no picture.
std::string NoPictureFor(Vector2 canvas)
{
    const std::string size = "the canvas is " + ToText(canvas.X) + " x " + ToText(canvas.Y) + " pixels; ";
    if (canvas.X > 0 && canvas.Y > 0 && canvas.X <= pictures::kMaxPictureSidePixels &&
        canvas.Y <= pictures::kMaxPictureSidePixels)
        return size + "a picture is at most " + ToText(pictures::kMaxPicturePixels) + " pixels";
    return size + "a picture is 1 to " + ToText(pictures::kMaxPictureSidePixels) + " pixels a side";
}

} // namespace

std::string ProgressBar(long long done, long long total, int width)
{
    if (total <= 0 || width <= 0) return "";
    done = std::clamp(done, 0LL, total);
    const int filled = static_cast<int>(done * width / total);
    return "[" + std::string(filled, '#') + std::string(width - filled, ' ') + "] " + ToText(done) + "/" +
           ToText(total) + " pictures";
}

std::string PictureName(const char* stem, long long number)
{
    char name[48];
    std::snprintf(name, sizeof(name), "%s-%04lld.png", stem, number);
    return name;
}

bool CanvasFits(int width, int height, std::string& error)
{
    const long long pixels = static_cast<long long>(width) * height;
    if (pixels <= pictures::kMaxPicturePixels) return true;
    error = "a canvas of " + ToText(width) + " x " + ToText(height) + " is " + ToText(pixels) +
            " pixels, more than the " + ToText(pictures::kMaxPicturePixels) + " (" +
            ToText(pictures::kUhd8kWidthPixels) + " x " + ToText(pictures::kUhd8kHeightPixels) +
            ") a picture can have";
    return false;
}

PictureOutput::PictureOutput(std::string directory, std::string gifPath, long long maxPictures, bool progressBar,
                             bool clip)
    : directory_(std::move(directory)), clip_(clip), maxPictures_(maxPictures), progressBar_(progressBar),
      gifPath_(std::move(gifPath))
{
}

bool PictureOutput::Open(std::string& error)
{
    pictures::WholeFile probe;
    if (clip_) {
        // A clip keeps no pictures: only its animation's folder is made.
        const std::filesystem::path folder = std::filesystem::path(gifPath_).parent_path();
        std::error_code made;
        if (!folder.empty()) std::filesystem::create_directories(folder, made);
        if (made) {
            error = "cannot write the animation " + gifPath_ + ": " + made.message();
            return false;
        }
    } else {
        std::error_code made;
        std::filesystem::create_directories(directory_, made);
        if (made) {
            error = "cannot make the folder " + directory_ + ": " + made.message();
            return false;
        }
        // A file started and removed again: a folder that cannot take pictures (read-only,
        // not the user's) is found before the run, not after it has drawn them all.
        if (!probe.Open(PathOf(PictureName("frame", 1)), error)) {
            error = "cannot write into the folder " + directory_ + ": " + error;
            return false;
        }
        probe.Abandon();
    }
    if (!gifPath_.empty()) {
        if (!probe.Open(gifPath_, error)) {
            error = "cannot write the animation " + gifPath_ + ": " + error;
            return false;
        }
        probe.Abandon();
    }
    const std::string font = pictures::FontFile();
    if (!font_.Load(font)) {
        error = "cannot read the font " + font;
        return false;
    }
    return true;
}

bool PictureOutput::Fit(long long made, long long more, std::string& error) const
{
    if (made + more <= maxPictures_) return true;
    error = "this would make " + ToText(made + more) + " pictures in all, more than the limit of " +
            ToText(maxPictures_) + " (--max-pictures N raises it)";
    return false;
}

void PictureOutput::AddFrame(long long number, pictures::FrameScene scene, double simulatedSeconds, double runSeconds)
{
    // A clip plays at the pace of the world; the frames of --gif at the pace they were drawn.
    const double at = clip_ ? simulatedSeconds : runSeconds;
    pendingFrames_.push_back(PendingFrame{PictureName("frame", number), std::move(scene), at});
}

void PictureOutput::AddPage(long long number, std::vector<std::uint8_t> png)
{
    if (!clip_) pendingPages_.emplace_back(PictureName("page", number), std::move(png));
}

std::string PictureOutput::PathOf(const std::string& name) const
{
    return (std::filesystem::path(directory_) / name).string();
}

std::string PictureOutput::AnimationPath() const
{
    return !gifPath_.empty() && !gifFailed_ && gif_.Width() > 0 ? gifPath_ : std::string();
}

bool PictureOutput::WritePending(std::ostream& out, std::ostream& err, bool announce)
{
    const long long total = static_cast<long long>(pendingFrames_.size() + pendingPages_.size());
    if (stopped_) {
        pendingFrames_.clear();
        pendingPages_.clear();
        return total == 0;
    }
    if (total == 0) return true;
    out.flush();
    if (announce && clip_) err << "clip: making " << ToText(total) << " frames into " << gifPath_ << '\n';
    if (announce && !clip_) err << "pictures: writing " << ToText(total) << " into " << directory_ << '\n';
    PictureProgress progress(err, progressBar_ && announce, total, clip_);
    bool written = true;
    long long done = 0;
    auto report = [&](const std::string& path, const std::string& reason) {
        if (progressBar_ && announce) err << '\n';
        err << "error: cannot write the picture " << path << ": " << reason << '\n';
        written = false;
    };
    std::string error;
    for (const PendingFrame& frame : pendingFrames_) {
        const std::string path = PathOf(frame.name);
        if (!pictures::PictureSizeFits(frame.scene.canvasSize.X, frame.scene.canvasSize.Y)) {
            report(path, NoPictureFor(frame.scene.canvasSize));
            progress.Update(++done);
            continue;
        }
        const pictures::Picture picture = pictures::RenderFramePicture(frame.scene, font_);
        if (!clip_ && !pictures::WritePng(picture, path, error)) {
            report(path, error);
            stopped_ = true;
            break;
        }
        ++written_;
        if (!gifPath_.empty()) AnimateFrame(picture, frame.drawnAtSeconds, err);
        progress.Update(++done);
    }
    for (std::size_t i = 0; i < pendingPages_.size() && !stopped_; ++i) {
        const auto& [name, bytes] = pendingPages_[i];
        const std::string path = PathOf(name);
        if (bytes.empty()) {
            report(path, "the page has no size");
        } else if (pictures::WriteWholeFile(path, bytes.data(), bytes.size(), error)) {
            ++written_;
        } else {
            report(path, error);
            stopped_ = true;
        }
        progress.Update(++done);
    }
    pendingFrames_.clear();
    pendingPages_.clear();
    return written;
}

// The animation cannot be made: said once, and nothing of it is left.
void PictureOutput::FailAnimation(const std::string& reason, std::ostream& err)
{
    err << "error: cannot write the animation " << gifPath_ << ": " << reason << '\n';
    gifFailed_ = true;
    gif_.Abandon();
}

// Adds the held frame to the animation, shown until `nextAtSeconds`.
void PictureOutput::AddHeldFrame(double nextAtSeconds, std::ostream& err)
{
    if (gifHeld_.Empty() || gifFailed_) return;
    const int delay = static_cast<int>(std::lround(nextAtSeconds * 100.0) - std::lround(gifHeldAtSeconds_ * 100.0));
    std::string error;
    if (!gif_.AddFrame(gifHeld_, delay, error)) FailAnimation(error, err);
    gifLastDelayCentiseconds_ = delay;
    gifHeld_ = pictures::Picture();
}

// One more frame for the animation, shrunk to its width: the one before it is added now.
void PictureOutput::AnimateFrame(const pictures::Picture& picture, double drawnAtSeconds, std::ostream& err)
{
    if (gifFailed_) return;
    const int factor = (picture.Width() + kGifMaxWidthPixels - 1) / kGifMaxWidthPixels;
    pictures::Picture small = pictures::Shrink(picture, factor);
    std::string error;
    if (!gif_.IsOpen() && !gif_.Open(gifPath_, small.Width(), small.Height(), error)) {
        FailAnimation(error, err);
        return;
    }
    // A frame of another canvas size than the first has no place in the animation.
    if (small.Width() != gif_.Width() || small.Height() != gif_.Height()) return;
    AddHeldFrame(drawnAtSeconds, err);
    gifHeld_ = std::move(small);
    gifHeldAtSeconds_ = drawnAtSeconds;
}

bool PictureOutput::FinishAnimation(std::ostream& err)
{
    if (gifPath_.empty()) return true;
    // The pictures stopped on an error of their own, already said: the animation would
    // lack its end.
    if (stopped_) {
        gifFailed_ = true;
        gif_.Abandon();
    }
    AddHeldFrame(gifHeldAtSeconds_ + gifLastDelayCentiseconds_ / 100.0, err);
    std::string error;
    if (!gifFailed_ && !gif_.Close(error)) FailAnimation(error, err);
    return !gifFailed_;
}

} // namespace hostscript
