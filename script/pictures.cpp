#include "script/pictures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "script/words.h"

namespace hostscript {

namespace {

// Progress while pictures are written: the bar redrawn at most this often, a line
// this often when standard error is not a terminal (seconds), and the bar's width.
constexpr double kProgressBarSeconds = 0.1;
constexpr double kProgressLineSeconds = 3.0;
constexpr int kProgressBarWidth = 30;
// The animation's frames are the pictures shrunk a whole number of times to this width
// at most: a 1920-pixel canvas gives 480.
constexpr int kGifMaxWidthPixels = 480;

// Shows how far the writing of `total` pictures has come on standard error: a bar
// redrawn in place at a terminal, otherwise a line every few seconds.
class PictureProgress {
public:
    PictureProgress(std::ostream& err, bool bar, long long total)
        : err_(err), bar_(bar), total_(total), last_(std::chrono::steady_clock::now())
    {
    }
    void Update(long long done)
    {
        const auto now = std::chrono::steady_clock::now();
        const double interval = bar_ ? kProgressBarSeconds : kProgressLineSeconds;
        if (done < total_ && std::chrono::duration<double>(now - last_).count() < interval) return;
        last_ = now;
        if (bar_)
            err_ << '\r' << ProgressBar(done, total_, kProgressBarWidth) << (done == total_ ? "\n" : "") << std::flush;
        else if (done < total_)
            err_ << "pictures: " << ToText(done) << " of " << ToText(total_) << " written\n" << std::flush;
    }

private:
    std::ostream& err_;
    bool bar_;
    long long total_;
    std::chrono::steady_clock::time_point last_;
};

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

PictureOutput::PictureOutput(std::string directory, std::string gifPath, long long maxPictures, bool progressBar)
    : directory_(std::move(directory)), maxPictures_(maxPictures), progressBar_(progressBar), gifPath_(std::move(gifPath))
{
}

bool PictureOutput::Open(std::string& error)
{
    std::error_code made;
    std::filesystem::create_directories(directory_, made);
    if (made) {
        error = "cannot make the folder " + directory_ + ": " + made.message();
        return false;
    }
    if (!font_.Load(standin::kDefaultFontPath)) {
        error = std::string("cannot read the font ") + standin::kDefaultFontPath;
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

void PictureOutput::AddFrame(long long number, standin::FrameScene scene)
{
    pendingFrames_.push_back(PendingFrame{
        PictureName("frame", number), std::move(scene),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count()});
}

void PictureOutput::AddPage(long long number, std::vector<std::uint8_t> png)
{
    pendingPages_.emplace_back(PictureName("page", number), std::move(png));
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
    if (total == 0) return true;
    out.flush();
    if (announce) err << "pictures: writing " << ToText(total) << " into " << directory_ << '\n';
    PictureProgress progress(err, progressBar_ && announce, total);
    bool written = true;
    long long done = 0;
    auto report = [&](const std::string& path, const std::string& reason) {
        if (progressBar_ && announce) err << '\n';
        err << "error: cannot write the picture " << path << ": " << reason << '\n';
        written = false;
    };
    for (const PendingFrame& frame : pendingFrames_) {
        const std::string path = PathOf(frame.name);
        const Vector2 size = frame.scene.canvasSize;
        if (!standin::PictureSizeFits(size.X, size.Y)) {
            report(path, "the canvas is " + ToText(size.X) + " x " + ToText(size.Y) + " pixels; a picture is 1 to " +
                             ToText(standin::kMaxPictureSidePixels) + " pixels a side");
            progress.Update(++done);
            continue;
        }
        const standin::Picture picture = standin::RenderFramePicture(frame.scene, font_);
        if (standin::WritePng(picture, path))
            ++written_;
        else
            report(path, std::strerror(errno));
        if (!gifPath_.empty()) AnimateFrame(picture, frame.drawnAtSeconds, err);
        progress.Update(++done);
    }
    for (const auto& [name, bytes] : pendingPages_) {
        const std::string path = PathOf(name);
        std::ofstream file(path, std::ios::binary);
        if (!bytes.empty() && file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size()) && file.flush())
            ++written_;
        else
            report(path, bytes.empty() ? "the page has no size" : std::strerror(errno));
        progress.Update(++done);
    }
    pendingFrames_.clear();
    pendingPages_.clear();
    return written;
}

// Adds the held frame to the animation, shown until `nextAtSeconds`.
void PictureOutput::AddHeldFrame(double nextAtSeconds, std::ostream& err)
{
    if (gifHeld_.Empty() || gifFailed_) return;
    const int delay = static_cast<int>(std::lround(nextAtSeconds * 100.0) - std::lround(gifHeldAtSeconds_ * 100.0));
    std::string error;
    if (!gif_.AddFrame(gifHeld_, delay, error)) {
        err << "error: cannot write the animation " << gifPath_ << ": " << error << '\n';
        gifFailed_ = true;
    }
    gifLastDelayCentiseconds_ = delay;
    gifHeld_ = standin::Picture();
}

// One more frame for the animation, shrunk to its width: the one before it is added now.
void PictureOutput::AnimateFrame(const standin::Picture& picture, double drawnAtSeconds, std::ostream& err)
{
    if (gifFailed_) return;
    const int factor = (picture.Width() + kGifMaxWidthPixels - 1) / kGifMaxWidthPixels;
    standin::Picture small = standin::Shrink(picture, factor);
    std::string error;
    if (!gif_.IsOpen() && !gif_.Open(gifPath_, small.Width(), small.Height(), error)) {
        err << "error: cannot write the animation " << gifPath_ << ": " << error << '\n';
        gifFailed_ = true;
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
    AddHeldFrame(gifHeldAtSeconds_ + gifLastDelayCentiseconds_ / 100.0, err);
    std::string error;
    if (!gif_.Close(error)) {
        err << "error: cannot write the animation " << gifPath_ << ": " << error << '\n';
        gifFailed_ = true;
    }
    return !gifFailed_;
}

} // namespace hostscript
