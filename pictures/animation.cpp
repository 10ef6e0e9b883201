/*
 * Builds looping animated GIFs through giflib from Pictures. Open writes the screen header and
 * loop extension into a WholeFile. AddFrame compares each frame with the last one written
 * (previous_) and stores only the differing rectangle, with its own colour map. Close finishes the
 * stream and commits the file; Abandon or a failed step discards it. Calls go Open, any number of
 * AddFrame, then Close, and an animation that was closed or abandoned can be opened again.
 */
#include "pictures/animation.h"

#include <algorithm>
#include <string>

#include <gif_lib.h>

namespace pictures {

Picture Shrink(const Picture& picture, int factor)
{
    if (factor < 2) return picture;
    // Rounding up keeps the partial edge blocks: a 10-pixel-wide picture with factor 4 gives 3
    // columns, the last averaging source columns 8 and 9 only.
    const int width = (picture.Width() + factor - 1) / factor, height = (picture.Height() + factor - 1) / factor;
    Picture small(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            for (int sy = y * factor; sy < std::min((y + 1) * factor, picture.Height()); ++sy) {
                for (int sx = x * factor; sx < std::min((x + 1) * factor, picture.Width()); ++sx) {
                    const Rgba p = picture.At(sx, sy);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
                    ++count;
                }
            }
            // Every block holds at least one source pixel, so count is never 0; adding half the
            // count rounds to nearest, so a sum of 5 over 2 pixels gives 3.
            auto average = [count](unsigned total) { return static_cast<std::uint8_t>((total + count / 2) / count); };
            small.Set(x, y, Rgba{average(sum[0]), average(sum[1]), average(sum[2]), average(sum[3])});
        }
    }
    return small;
}

PixelRect ChangedRect(const Picture& before, const Picture& after)
{
    // Starting the minimums at the size and the maximums at -1 lets the first differing pixel set
    // all four; pixels differing at (2, 3) and (5, 1) give x 2, y 1, width 4, height 3.
    int left = after.Width(), top = after.Height(), right = -1, bottom = -1;
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            if (before.At(x, y) == after.At(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return PixelRect{};
    return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

namespace {

constexpr int kGifColours = 256;
constexpr int kGifColourResolutionBits = 8;
constexpr int kDisposeNothing = 1;  // each frame is drawn over the one before
// The application extension that makes browsers play the animation in a loop, for ever.
constexpr char kLoopExtensionName[] = "NETSCAPE2.0";
constexpr unsigned char kLoopForever[3] = {1, 0, 0};

// giflib's writer: every write checked by the WholeFile, which keeps the system's reason.
int WriteBytes(GifFileType* file, const GifByteType* bytes, int count)
{
    // UserData is the WholeFile that Open passed to EGifOpen; returning 0 tells giflib the write
    // fell short.
    auto* output = static_cast<WholeFile*>(file->UserData);
    output->Write(bytes, static_cast<std::size_t>(count));
    return output->Failed() ? 0 : count;
}

std::string GifError(int code)
{
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "a GIF error";
}

bool PutControl(GifFileType* file, int delayCentiseconds, int transparentIndex)
{
    GraphicsControlBlock control{};
    control.DisposalMode = kDisposeNothing;
    control.UserInputFlag = false;
    control.DelayTime = std::max(delayCentiseconds, 0);
    control.TransparentColor = transparentIndex;
    GifByteType bytes[4];
    const std::size_t size = EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), bytes) == GIF_OK;
}

} // namespace

GifAnimation::~GifAnimation() { Abandon(); }

bool GifAnimation::Open(const std::string& path, int width, int height, std::string& error)
{
    if (file_ != nullptr || !PictureSizeFits(width, height)) {
        error = "no animation can be " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    if (!output_.Open(path, error)) return false;
    int code = 0;
    file_ = EGifOpen(&output_, WriteBytes, &code);
    if (file_ == nullptr) {
        // The path was already opened, so it is abandoned here to leave nothing behind.
        output_.Abandon();
        error = GifError(code);
        return false;
    }
    // GIF89 is needed for the graphics control and application extensions this file carries.
    EGifSetGifVersion(file_, true);
    width_ = width, height_ = height;
    // An empty previous picture makes the first frame be stored whole.
    previous_ = Picture();
    // No global colour map is written, since each frame brings its own; the loop extension goes
    // straight after the screen descriptor, before any frame.
    if (EGifPutScreenDesc(file_, width, height, kGifColourResolutionBits, 0, nullptr) != GIF_OK ||
        EGifPutExtensionLeader(file_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(file_, sizeof kLoopExtensionName - 1, kLoopExtensionName) != GIF_OK ||
        EGifPutExtensionBlock(file_, sizeof kLoopForever, kLoopForever) != GIF_OK ||
        EGifPutExtensionTrailer(file_) != GIF_OK) {
        error = ErrorOf(file_->Error);
        Abandon();
        return false;
    }
    return true;
}

bool GifAnimation::AddFrame(const Picture& frame, int delayCentiseconds, std::string& error)
{
    if (file_ == nullptr || frame.Width() != width_ || frame.Height() != height_) {
        error = "the frame does not fit the animation";
        return false;
    }
    PixelRect rect{0, 0, width_, height_};
    if (!previous_.Empty()) rect = ChangedRect(previous_, frame);
    // An unchanged frame still needs an image to carry its delay: a 1 x 1 image at (0, 0) whose
    // only index, 0, is declared transparent, so the picture under it stays as it was.
    if (rect.width == 0) {
        // Nothing changed: one transparent pixel carries the frame's time.
        static const GifColorType kTwo[2] = {{0, 0, 0}, {0, 0, 0}};
        ColorMapObject* map = GifMakeMapObject(2, kTwo);
        GifPixelType pixel = 0;
        const bool put = map != nullptr && PutControl(file_, delayCentiseconds, 0) &&
                         EGifPutImageDesc(file_, 0, 0, 1, 1, false, map) == GIF_OK &&
                         EGifPutLine(file_, &pixel, 1) == GIF_OK;
        GifFreeMapObject(map);
        if (!put) error = ErrorOf(file_->Error);
        return put;
    }
    const std::size_t count = static_cast<std::size_t>(rect.width) * rect.height;
    std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const Rgba p = frame.At(rect.x + x, rect.y + y);
            // Rows of the rectangle are laid end to end: in a 3 x 2 rectangle its pixel (1, 1)
            // goes to entry 4. Alpha is not copied.
            const std::size_t i = static_cast<std::size_t>(y) * rect.width + x;
            red[i] = p.r, green[i] = p.g, blue[i] = p.b;
        }
    }
    GifColorType colours[kGifColours] = {};
    int colourCount = kGifColours;
    // giflib picks at most 256 colours for the rectangle and writes each pixel's index; the map is
    // then made with all 256 entries, any it did not use left zero.
    if (GifQuantizeBuffer(rect.width, rect.height, &colourCount, red.data(), green.data(), blue.data(), indices.data(),
                          colours) != GIF_OK) {
        error = "the frame's colours could not be reduced";
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(kGifColours, colours);
    const bool put = map != nullptr && PutControl(file_, delayCentiseconds, NO_TRANSPARENT_COLOR) &&
                     EGifPutImageDesc(file_, rect.x, rect.y, rect.width, rect.height, false, map) == GIF_OK &&
                     EGifPutLine(file_, indices.data(), static_cast<int>(count)) == GIF_OK;
    GifFreeMapObject(map);
    if (!put) {
        error = ErrorOf(file_->Error);
        return false;
    }
    // Only a frame that was written becomes the reference, so after a failure the next frame is
    // compared with the last one in the file.
    previous_ = frame;
    return true;
}

// A write that failed is told by the system's reason; giflib's own words say less.
std::string GifAnimation::ErrorOf(int gifCode) const { return output_.Failed() ? output_.Reason() : GifError(gifCode); }

bool GifAnimation::Close(std::string& error)
{
    if (file_ == nullptr) return true;
    int code = 0;
    const bool closed = EGifCloseFile(file_, &code) == GIF_OK;
    // Cleared whichever way the close went, so neither Abandon nor the destructor closes the
    // handle a second time.
    file_ = nullptr;
    if (!closed) {
        error = ErrorOf(code);
        output_.Abandon();
        return false;
    }
    return output_.Commit(error);
}

void GifAnimation::Abandon()
{
    if (file_ != nullptr) {
        int ignored = 0;
        EGifCloseFile(file_, &ignored);
        file_ = nullptr;
    }
    output_.Abandon();
}

} // namespace pictures
