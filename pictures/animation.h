#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/output_file.h"
#include "pictures/picture.h"

struct GifFileType;

// Pictures made into an animated GIF (giflib) that plays in a loop. Each frame is
// reduced to 256 colours of its own, and only the rectangle that changed since the
// frame before is stored: a scene seen from a still camera stays small.
namespace pictures {

// The picture shrunk `factor` times on each side, each pixel the average of the
// factor x factor pixels it stands for (a partial block at the right or bottom edge
// averages what it has). The picture itself for a factor below 2.
Picture Shrink(const Picture& picture, int factor);

// The rectangle, in whole pixels, that holds every pixel whose colour differs between
// two pictures of the same size; empty (width 0) when none does.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelRect ChangedRect(const Picture& before, const Picture& after);

class GifAnimation {
public:
    GifAnimation() = default;
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    // Starts the file with frames of width x height; false, with the reason, when it
    // cannot be written. The file is a WholeFile: it appears only when it is closed whole.
    bool Open(const std::string& path, int width, int height, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    // Adds a frame of the animation's size shown for the given hundredths of a second.
    bool AddFrame(const Picture& frame, int delayCentiseconds, std::string& error);
    // Ends the file; false, with the reason, when it could not be finished, and then
    // nothing of it is left.
    bool Close(std::string& error);
    // Ends the animation unfinished: nothing of it is left. Also what the destructor does
    // with one not closed.
    void Abandon();
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    // The reason for a failure giflib reported with `gifCode`.
    std::string ErrorOf(int gifCode) const;

    WholeFile output_;
    GifFileType* file_ = nullptr;
    int width_ = 0, height_ = 0;
    Picture previous_;
};

} // namespace pictures
