#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An RGBA picture and the little drawing the stand-in host's pictures need: fills,
// discs, anti-aliased lines and textured triangles, all alpha-blended "over" what is
// already there. Coordinates are pixels with (0, 0) the top-left corner of the top-left
// pixel, so the centre of pixel (x, y) is (x + 0.5, y + 0.5).
namespace pictures {

// Pictures of frames and pages are not made larger than this on either side, nor with
// more pixels than 8K UHD's 7680 x 4320: such a picture takes 133 MB at 4 bytes a pixel,
// and about as much again while it is encoded as PNG, where 16384 x 16384 would take a
// gigabyte before encoding.
constexpr int kMaxPictureSidePixels = 16384;
constexpr int kUhd8kWidthPixels = 7680, kUhd8kHeightPixels = 4320;
constexpr long long kMaxPicturePixels = static_cast<long long>(kUhd8kWidthPixels) * kUhd8kHeightPixels;

// Validity at the pixel boundary: a float becomes a pixel index or a colour byte only
// after it passes these checks. Whatever fails them (not a number, infinite, or
// beyond the picture's reach) is skipped or clipped, never converted.
inline bool IsValidFloat(float value) { return std::isfinite(value); }
// Pixel coordinates further than this off the picture on any side are beyond it:
// shapes are clipped to this reach, and a text anchored past it is not drawn. Well
// inside an int, and whole pixels are still exact floats here.
constexpr float kPixelReach = 1 << 24;
inline bool IsWithinReach(float coordinate)
{
    return IsValidFloat(coordinate) && coordinate >= -kPixelReach && coordinate <= kPixelReach;
}

// The pixels whose centres lie in [from, to) along one side `limit` pixels long, cut to
// the picture: begin == end when there is none, or when either end is not a number.
struct PixelSpan {
    int begin = 0, end = 0;
};
PixelSpan PixelsBetween(float from, float to, int limit);

// A colour channel from 0..255 as a float, rounded; clipped to the range, and 0 for
// not a number. The only way a float becomes a colour byte.
std::uint8_t ChannelByte(float value);

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

inline bool operator==(Rgba x, Rgba y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline bool operator!=(Rgba x, Rgba y) { return !(x == y); }

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Rgba fill = Rgba{0, 0, 0, 255});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba colour);
    // Blends colour over pixel (x, y) with its alpha scaled by coverage (0..1); pixels
    // outside the picture, and a coverage that is not a number, are left alone.
    void Blend(int x, int y, Rgba colour, float coverage = 1.0f);
    // Rows top to bottom, 4 bytes a pixel, no padding.
    const std::uint8_t* Data() const { return pixels_.data(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// The colour with its alpha scaled by alphaShare (0..1).
Rgba WithAlpha(Rgba colour, float alphaShare);

// "Source over destination" with straight (not premultiplied) alpha.
Rgba BlendOver(Rgba destination, Rgba source, float coverage);

void FillRect(Picture& picture, float x0, float y0, float x1, float y1, Rgba colour);

// A disc with an anti-aliased rim, asking shade(dx, dy) for the colour at each covered
// pixel, dx and dy running -1..1 across the disc (dy downwards).
void FillShadedDisc(Picture& picture, float cx, float cy, float radius,
                    const std::function<Rgba(float dx, float dy)>& shade);

// An anti-aliased line of the given width with round ends, clipped to the picture.
void DrawLine(Picture& picture, float x0, float y0, float x1, float y1, float width, Rgba colour);

// A texture for FillTriangle: RGBA rows, 4 bytes a pixel; uv (0, 0) is its top-left
// corner and (1, 1) its bottom-right one.
struct Texture {
    const std::uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
};

struct RasterVertex {
    float x = 0.0f, y = 0.0f;
    float u = 0.0f, v = 0.0f;
    Rgba colour;
};

// Pixels are drawn when their centre lies inside the rectangle [x0, x1) x [y0, y1).
struct ClipRect {
    float x0, y0, x1, y1;
};

// Fills a triangle (either winding) whose colour is the vertices' colours interpolated
// across it and, with a texture, multiplied by the bilinearly sampled texel. A pixel is
// drawn when its centre is inside; a centre exactly on an edge shared by two triangles
// belongs to one of them only (top-left rule), so meshes blend each pixel once.
void FillTriangle(Picture& picture, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                  const Texture* texture, ClipRect clip);

// A flat-coloured convex polygon (a fan of triangles from its first point).
struct Point2 {
    float x = 0.0f, y = 0.0f;
};
inline bool IsValidPoint(Point2 point) { return IsValidFloat(point.x) && IsValidFloat(point.y); }
void FillConvexPolygon(Picture& picture, const std::vector<Point2>& points, Rgba colour);

// Whether a picture can be width x height pixels: 1 to kMaxPictureSidePixels a side, and
// at most kMaxPicturePixels in all.
inline bool PictureSizeFits(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSidePixels && height <= kMaxPictureSidePixels &&
           static_cast<long long>(width) * height <= kMaxPicturePixels;
}

// The picture as the bytes of an 8-bit RGBA PNG file; empty for an empty picture.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

// Writes the picture as an 8-bit RGBA PNG file, whole or not at all (a WholeFile, see
// output_file.h); false, with the reason in `error`, when it cannot be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);
// The same, for a caller that needs no reason.
bool WritePng(const Picture& picture, const std::string& path);

} // namespace pictures
