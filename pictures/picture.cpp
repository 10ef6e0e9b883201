#include "pictures/picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include <stb_image_write.h>

#include "pictures/output_file.h"

namespace pictures {
namespace {

constexpr int kPngSubFilter = 1;  // each byte less the one to its left

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// First pixel whose centre is at or right of (below) the edge, for an edge already
// within reach.
int FirstPixelFrom(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

// Cuts the segment to the rectangle [lo, hi] on both axes (Liang-Barsky); false when
// nothing of it is left. In doubles: the difference of two far-apart floats can
// overflow a float, never a double.
bool ClipSegment(float& x0, float& y0, float& x1, float& y1, double loX, double loY, double hiX, double hiY)
{
    const double sx = x0, sy = y0;
    const double dx = double(x1) - sx, dy = double(y1) - sy;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {sx - loX, hiX - sx, sy - loY, hiY - sy};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    x0 = static_cast<float>(sx + t0 * dx);
    y0 = static_cast<float>(sy + t0 * dy);
    x1 = static_cast<float>(sx + t1 * dx);
    y1 = static_cast<float>(sy + t1 * dy);
    return true;
}

// The edge function of the line through p and q at (x, y), evaluated from whichever end
// comes first in a fixed order, so that two triangles sharing an edge get exactly
// opposite values on it however each of them lists the two ends.
double EdgeFunction(double px, double py, double qx, double qy, double x, double y)
{
    const bool swapped = qx < px || (qx == px && qy < py);
    if (swapped) {
        std::swap(px, qx);
        std::swap(py, qy);
    }
    const double value = (qx - px) * (y - py) - (qy - py) * (x - px);
    return swapped ? -value : value;
}

// For a triangle wound so that its edge functions are positive inside (clockwise on
// screen, y down): a pixel centre exactly on an edge is drawn when the edge is a top
// edge (horizontal, interior below) or a left edge.
bool IsTopLeft(const RasterVertex& from, const RasterVertex& to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    return (dy == 0.0f && dx > 0.0f) || dy < 0.0f;
}

// Bilinear sample with clamped addressing; channels 0..255 as floats. False, and no
// sample, for coordinates that are not numbers.
bool SampleTexture(const Texture& texture, float u, float v, float out[4])
{
    if (!IsValidFloat(u) || !IsValidFloat(v)) return false;
    // Addressing is clamped, so coordinates past the edges sample the edges.
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    const float tx = u * static_cast<float>(texture.width) - 0.5f;
    const float ty = v * static_cast<float>(texture.height) - 0.5f;
    const float fx = std::floor(tx), fy = std::floor(ty);
    const float ax = tx - fx, ay = ty - fy;
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    auto texel = [&](int x, int y, int channel) {
        x = std::clamp(x, 0, texture.width - 1);
        y = std::clamp(y, 0, texture.height - 1);
        return static_cast<float>(texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4 + channel]);
    };
    for (int channel = 0; channel < 4; ++channel) {
        const float top = texel(x0, y0, channel) * (1.0f - ax) + texel(x0 + 1, y0, channel) * ax;
        const float bottom = texel(x0, y0 + 1, channel) * (1.0f - ax) + texel(x0 + 1, y0 + 1, channel) * ax;
        out[channel] = top * (1.0f - ay) + bottom * ay;
    }
    return true;
}

} // namespace

PixelSpan PixelsBetween(float from, float to, int limit)
{
    if (!IsValidFloat(from) || !IsValidFloat(to) || limit <= 0) return PixelSpan{};
    const PixelSpan span{std::max(FirstPixelFrom(std::clamp(from, -kPixelReach, kPixelReach)), 0),
                         std::min(FirstPixelFrom(std::clamp(to, -kPixelReach, kPixelReach)), limit)};
    return span.begin < span.end ? span : PixelSpan{};
}

std::uint8_t ChannelByte(float value)
{
    if (!(value > 0.0f)) return 0;  // not a number too
    return static_cast<std::uint8_t>(value >= 255.0f ? 255.0f : value + 0.5f);
}

Picture::Picture(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4)
{
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Rgba Picture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba{0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Picture::Set(int x, int y, Rgba colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Picture::Blend(int x, int y, Rgba colour, float coverage)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !IsValidFloat(coverage)) return;
    Set(x, y, BlendOver(At(x, y), colour, coverage));
}

Rgba WithAlpha(Rgba colour, float alphaShare)
{
    colour.a = ChannelByte(static_cast<float>(colour.a) * alphaShare);
    return colour;
}

Rgba BlendOver(Rgba destination, Rgba source, float coverage)
{
    const float a = static_cast<float>(source.a) / 255.0f * Clamp01(coverage);
    const float keep = 1.0f - a;
    return Rgba{ChannelByte(source.r * a + destination.r * keep), ChannelByte(source.g * a + destination.g * keep),
                ChannelByte(source.b * a + destination.b * keep), ChannelByte(255.0f * a + destination.a * keep)};
}

void FillRect(Picture& picture, float x0, float y0, float x1, float y1, Rgba colour)
{
    const PixelSpan xs = PixelsBetween(x0, x1, picture.Width()), ys = PixelsBetween(y0, y1, picture.Height());
    for (int y = ys.begin; y < ys.end; ++y) {
        for (int x = xs.begin; x < xs.end; ++x) picture.Blend(x, y, colour);
    }
}

void FillShadedDisc(Picture& picture, float cx, float cy, float radius,
                    const std::function<Rgba(float dx, float dy)>& shade)
{
    if (!(radius > 0.0f) || !IsValidFloat(radius) || !IsValidFloat(cx) || !IsValidFloat(cy)) return;
    const float reach = radius + 0.5f;  // the anti-aliased rim spans one pixel across the edge
    const PixelSpan xs = PixelsBetween(cx - reach, cx + reach + 1.0f, picture.Width());
    const PixelSpan ys = PixelsBetween(cy - reach, cy + reach + 1.0f, picture.Height());
    for (int y = ys.begin; y < ys.end; ++y) {
        const float py = static_cast<float>(y) + 0.5f - cy;
        for (int x = xs.begin; x < xs.end; ++x) {
            const float px = static_cast<float>(x) + 0.5f - cx;
            const float distance = std::sqrt(px * px + py * py);
            const float coverage = Clamp01(reach - distance);
            if (coverage <= 0.0f) continue;
            float dx = px / radius, dy = py / radius;
            const float length = std::sqrt(dx * dx + dy * dy);
            if (length > 1.0f) {
                dx /= length;
                dy /= length;
            }
            picture.Blend(x, y, shade(dx, dy), coverage);
        }
    }
}

void DrawLine(Picture& picture, float x0, float y0, float x1, float y1, float width, Rgba colour)
{
    if (!IsValidPoint(Point2{x0, y0}) || !IsValidPoint(Point2{x1, y1}) || !(width > 0.0f) || !IsValidFloat(width))
        return;
    const float half = width * 0.5f;
    const double margin = double(half) + 2.0;
    if (!ClipSegment(x0, y0, x1, y1, -margin, -margin, picture.Width() + margin, picture.Height() + margin)) return;
    if (!IsValidPoint(Point2{x0, y0}) || !IsValidPoint(Point2{x1, y1})) return;  // a margin past every float

    const float dx = x1 - x0, dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    const float thin = std::min(width, 1.0f);  // a line thinner than a pixel covers it in part
    // Distance from a pixel centre to the segment, ends rounded.
    auto coverageAt = [&](int x, int y) {
        const float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
        const float t = lengthSquared > 0.0f ? Clamp01((px * dx + py * dy) / lengthSquared) : 0.0f;
        const float ex = px - t * dx, ey = py - t * dy;
        return Clamp01(half + 0.5f - std::sqrt(ex * ex + ey * ey)) * thin;
    };
    // Walk the longer axis; across it, only the band the line can reach.
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const float major0 = alongX ? x0 : y0, major1 = alongX ? x1 : y1;
    const float minor0 = alongX ? y0 : x0;
    const float majorDelta = alongX ? dx : dy, minorDelta = alongX ? dy : dx;
    const float slope = majorDelta != 0.0f ? minorDelta / majorDelta : 0.0f;
    const float length = std::sqrt(lengthSquared);
    const float band = (half + 0.5f) * (majorDelta != 0.0f ? length / std::fabs(majorDelta) : 1.0f) + half + 2.0f;
    const int majorLimit = alongX ? picture.Width() : picture.Height();
    const int minorLimit = alongX ? picture.Height() : picture.Width();
    const PixelSpan ms =
        PixelsBetween(std::min(major0, major1) - half - 1.0f, std::max(major0, major1) + half + 2.0f, majorLimit);
    for (int m = ms.begin; m < ms.end; ++m) {
        const float centre = minor0 + (static_cast<float>(m) + 0.5f - major0) * slope;
        const PixelSpan ns = PixelsBetween(centre - band, centre + band + 1.0f, minorLimit);
        for (int n = ns.begin; n < ns.end; ++n) {
            const int x = alongX ? m : n, y = alongX ? n : m;
            const float coverage = coverageAt(x, y);
            if (coverage > 0.0f) picture.Blend(x, y, colour, coverage);
        }
    }
}

void FillTriangle(Picture& picture, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                  const Texture* texture, ClipRect clip)
{
    for (const RasterVertex* v : {&a, &b, &c}) {
        if (!IsValidPoint(Point2{v->x, v->y})) return;
    }
    if (!(clip.x0 < clip.x1 && clip.y0 < clip.y1)) return;  // empty, or not numbers
    // Wind the triangle so that the edge functions are positive inside.
    const RasterVertex* v0 = &a;
    const RasterVertex* v1 = &b;
    const RasterVertex* v2 = &c;
    double area = EdgeFunction(v0->x, v0->y, v1->x, v1->y, v2->x, v2->y);
    if (area == 0.0) return;
    if (area < 0.0) {
        std::swap(v1, v2);
        area = -area;
    }
    const bool topLeft12 = IsTopLeft(*v1, *v2), topLeft20 = IsTopLeft(*v2, *v0), topLeft01 = IsTopLeft(*v0, *v1);

    const float minX = std::max(std::min({v0->x, v1->x, v2->x}), clip.x0);
    const float maxX = std::min(std::max({v0->x, v1->x, v2->x}), clip.x1);
    const float minY = std::max(std::min({v0->y, v1->y, v2->y}), clip.y0);
    const float maxY = std::min(std::max({v0->y, v1->y, v2->y}), clip.y1);
    const PixelSpan xs = PixelsBetween(minX, maxX + 1.0f, picture.Width());
    const PixelSpan ys = PixelsBetween(minY, maxY + 1.0f, picture.Height());
    const bool textured = texture != nullptr && texture->rgba != nullptr && texture->width > 0 && texture->height > 0;

    for (int y = ys.begin; y < ys.end; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        if (cy < clip.y0 || cy >= clip.y1) continue;
        for (int x = xs.begin; x < xs.end; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            if (cx < clip.x0 || cx >= clip.x1) continue;
            const double e0 = EdgeFunction(v1->x, v1->y, v2->x, v2->y, cx, cy);  // opposite v0
            const double e1 = EdgeFunction(v2->x, v2->y, v0->x, v0->y, cx, cy);  // opposite v1
            const double e2 = EdgeFunction(v0->x, v0->y, v1->x, v1->y, cx, cy);  // opposite v2
            if (e0 < 0.0 || e1 < 0.0 || e2 < 0.0) continue;
            if ((e0 == 0.0 && !topLeft12) || (e1 == 0.0 && !topLeft20) || (e2 == 0.0 && !topLeft01)) continue;
            const float w0 = static_cast<float>(e0 / area), w1 = static_cast<float>(e1 / area);
            const float w2 = 1.0f - w0 - w1;
            auto mix = [&](float p0, float p1, float p2) { return p0 * w0 + p1 * w1 + p2 * w2; };
            float colour[4] = {mix(v0->colour.r, v1->colour.r, v2->colour.r),
                               mix(v0->colour.g, v1->colour.g, v2->colour.g),
                               mix(v0->colour.b, v1->colour.b, v2->colour.b),
                               mix(v0->colour.a, v1->colour.a, v2->colour.a)};
            if (textured) {
                float texel[4];
                if (!SampleTexture(*texture, mix(v0->u, v1->u, v2->u), mix(v0->v, v1->v, v2->v), texel)) continue;
                for (int i = 0; i < 4; ++i) colour[i] = colour[i] * texel[i] / 255.0f;
            }
            picture.Blend(x, y, Rgba{ChannelByte(colour[0]), ChannelByte(colour[1]), ChannelByte(colour[2]), ChannelByte(colour[3])});
        }
    }
}

void FillConvexPolygon(Picture& picture, const std::vector<Point2>& points, Rgba colour)
{
    const ClipRect whole{0.0f, 0.0f, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
    for (std::size_t i = 2; i < points.size(); ++i) {
        RasterVertex a, b, c;
        a.x = points[0].x, a.y = points[0].y, a.colour = colour;
        b.x = points[i - 1].x, b.y = points[i - 1].y, b.colour = colour;
        c.x = points[i].x, c.y = points[i].y, c.colour = colour;
        FillTriangle(picture, a, b, c, nullptr, whole);
    }
}

std::vector<std::uint8_t> EncodePng(const Picture& picture)
{
    std::vector<std::uint8_t> bytes;
    if (picture.Empty()) return bytes;
    stbi_write_force_png_filter = kPngSubFilter;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (stbi_write_png_to_func(append, &bytes, picture.Width(), picture.Height(), 4, picture.Data(),
                               picture.Width() * 4) == 0)
        bytes.clear();
    return bytes;
}

bool WritePng(const Picture& picture, const std::string& path, std::string& error)
{
    if (picture.Empty()) {
        error = "the picture has no pixels";
        return false;
    }
    WholeFile file;
    if (!file.Open(path, error)) return false;
    // The "sub" row filter on every row: the pictures' flat colours and gradients shrink
    // as well with it as with the writer's choice per row, which tries all five filters
    // on every row and so takes twice as long.
    stbi_write_force_png_filter = kPngSubFilter;
    auto write = [](void* context, void* data, int size) {
        static_cast<WholeFile*>(context)->Write(data, static_cast<std::size_t>(size));
    };
    // stb's writer encodes the whole file in memory and fails only when it gets none.
    if (stbi_write_png_to_func(write, &file, picture.Width(), picture.Height(), 4, picture.Data(),
                               picture.Width() * 4) == 0) {
        error = std::strerror(ENOMEM);
        return false;
    }
    return file.Commit(error);
}

bool WritePng(const Picture& picture, const std::string& path)
{
    std::string ignored;
    return WritePng(picture, path, ignored);
}

} // namespace pictures
