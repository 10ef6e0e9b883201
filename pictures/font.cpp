#include "pictures/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8
#include <stb_truetype.h>

namespace standin {

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

bool Font::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->data.empty()) return false;
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&face->info, face->data.data(), offset) == 0) return false;
    face_ = std::move(face);
    return true;
}

bool Font::Loaded() const { return face_ != nullptr; }

namespace {

// Walks the text glyph by glyph: calls visit(glyph, penX) for each, pen positions
// including kerning, and returns the pen's end.
template <typename Visit>
float WalkGlyphs(const stbtt_fontinfo& info, const std::string& text, float scaleX, float startX, Visit visit)
{
    float pen = startX;
    int previous = 0;
    const char* at = text.c_str();
    const char* end = at + text.size();
    while (at < end) {
        unsigned int codepoint = 0;
        at += std::max(1, ImTextCharFromUtf8(&codepoint, at, end));
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        if (previous != 0) pen += scaleX * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        visit(glyph, pen);
        int advance = 0, leftBearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &leftBearing);
        pen += scaleX * static_cast<float>(advance);
        previous = glyph;
    }
    return pen;
}

// A text is drawn at a height and width from 1 pixel to this: its glyphs are rasterised
// whole, and each takes height x width bytes (16 MB at most). The plugin's largest
// text, at scale 50, is 1800 pixels tall; one less than a pixel shows nothing.
constexpr float kMinGlyphPixels = 1.0f;
constexpr float kMaxGlyphPixels = 4096.0f;

bool UsableSize(float heightPixels, float widthScale)
{
    const float widthPixels = heightPixels * widthScale;
    return heightPixels >= kMinGlyphPixels && heightPixels <= kMaxGlyphPixels && widthPixels >= kMinGlyphPixels &&
           widthPixels <= kMaxGlyphPixels;
}

} // namespace

float Font::Measure(const std::string& text, float heightPixels, float widthScale) const
{
    if (!face_ || !UsableSize(heightPixels, widthScale)) return 0.0f;
    const float scaleX = stbtt_ScaleForPixelHeight(&face_->info, heightPixels) * widthScale;
    return WalkGlyphs(face_->info, text, scaleX, 0.0f, [](int, float) {});
}

void Font::Draw(Picture& picture, float x, float y, float heightPixels, float widthScale, const std::string& text,
                Rgba colour) const
{
    if (!face_ || !UsableSize(heightPixels, widthScale) || !IsWithinReach(x) || !IsWithinReach(y)) return;
    const stbtt_fontinfo& info = face_->info;
    const float scaleY = stbtt_ScaleForPixelHeight(&info, heightPixels);
    const float scaleX = scaleY * widthScale;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const int baseline = static_cast<int>(std::floor(y + scaleY * static_cast<float>(ascent) + 0.5f));
    std::vector<unsigned char> coverage;
    WalkGlyphs(info, text, scaleX, x, [&](int glyph, float pen) {
        if (!IsWithinReach(pen)) return;  // this glyph and the ones after it are far off the picture
        const float whole = std::floor(pen);
        const float shift = pen - whole;  // glyphs start between pixels, as the pen does
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scaleX, scaleY, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int width = x1 - x0, height = y1 - y0;
        const int left = static_cast<int>(whole) + x0, top = baseline + y0;
        if (width <= 0 || height <= 0) return;
        if (left + width <= 0 || left >= picture.Width() || top + height <= 0 || top >= picture.Height()) return;
        coverage.assign(static_cast<std::size_t>(width) * height, 0);
        stbtt_MakeGlyphBitmapSubpixel(&info, coverage.data(), width, height, width, scaleX, scaleY, shift, 0.0f, glyph);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const unsigned char c = coverage[static_cast<std::size_t>(row) * width + column];
                if (c != 0) picture.Blend(left + column, top + row, colour, static_cast<float>(c) / 255.0f);
            }
        }
    });
}

} // namespace standin
