/*
 * Loads a TrueType font into memory with stb_truetype and lays UTF-8 text out glyph by glyph.
 * Place walks the text with WalkGlyphs and turns each pen position into a GlyphPlace, which holds
 * a pixel rectangle and a subpixel shift. Rasterise fills a coverage buffer for one place, and
 * Draw runs both steps and blends every covered pixel onto a Picture. Load must succeed first:
 * until a Face is held, Place returns 0, Rasterise does nothing and Draw places no glyphs.
 */
#include "pictures/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8
#include <stb_truetype.h>

#include "standin/file_names.h"

namespace pictures {

std::string FontFile()
{
    // BesideProgram is given an empty first argument. The error_code overload of is_regular_file
    // keeps a missing or unreadable copy from throwing, so it falls back to the system path.
    const std::string beside = standin::BesideProgram("", kFontFileName);
    std::error_code error;
    return std::filesystem::is_regular_file(standin::PathOf(beside), error) ? beside : kDefaultFontPath;
}

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// These are defaulted here, where Face is complete, because unique_ptr needs the full type to
// destroy or move it.
Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

bool Font::Load(const std::string& path)
{
    std::ifstream in(standin::PathOf(path), std::ios::binary);
    if (!in) return false;
    // info keeps a pointer into data, so Face holds the two together. face_ is replaced only on
    // success, so a failed Load leaves an earlier font in place.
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
        // The step is at least one byte, so a byte the decoder rejects still moves the walk on.
        at += std::max(1, ImTextCharFromUtf8(&codepoint, at, end));
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        // Kerning is added only after a previous glyph other than index 0, so the first glyph gets
        // none.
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
    // Comparisons with NaN are false, so a size that is not a number fails here too. For example,
    // height 36 at widthScale 0.02 gives 0.72 pixels wide and is refused.
    const float widthPixels = heightPixels * widthScale;
    return heightPixels >= kMinGlyphPixels && heightPixels <= kMaxGlyphPixels && widthPixels >= kMinGlyphPixels &&
           widthPixels <= kMaxGlyphPixels;
}

} // namespace

float Font::Place(float x, float y, float heightPixels, float widthScale, const std::string& text, int width,
                 int height, std::vector<GlyphPlace>& places) const
{
    if (!face_ || !UsableSize(heightPixels, widthScale) || !IsWithinReach(x) || !IsWithinReach(y)) return 0.0f;
    const stbtt_fontinfo& info = face_->info;
    const float scaleY = stbtt_ScaleForPixelHeight(&info, heightPixels);
    const float scaleX = scaleY * widthScale;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // The baseline is the line's top plus the scaled ascent, rounded to the nearest pixel: y 10
    // with a scaled ascent of 27.4 gives floor(37.9) = 37.
    const int baseline = static_cast<int>(std::floor(y + scaleY * static_cast<float>(ascent) + 0.5f));
    return WalkGlyphs(info, text, scaleX, x, [&](int glyph, float pen) {
        if (!IsWithinReach(pen)) return;  // this glyph and the ones after it are far off the picture
        // A pen at 12.75 gives whole 12 and shift 0.75. The glyph is rasterised that far into the
        // pixel, while left counts from 12.
        const float whole = std::floor(pen);
        GlyphPlace place;
        place.glyph = glyph;
        place.scaleX = scaleX;
        place.scaleY = scaleY;
        place.shift = pen - whole;  // glyphs start between pixels, as the pen does
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scaleX, scaleY, place.shift, 0.0f, &x0, &y0, &x1, &y1);
        place.width = x1 - x0;
        place.height = y1 - y0;
        place.left = static_cast<int>(whole) + x0;
        place.top = baseline + y0;
        // Glyphs with an empty box, such as a space, and glyphs wholly off the picture are
        // skipped. The pen still advances past them in WalkGlyphs.
        if (place.width <= 0 || place.height <= 0) return;
        if (place.left + place.width <= 0 || place.left >= width || place.top + place.height <= 0 || place.top >= height)
            return;
        places.push_back(place);
    });
}

void Font::Rasterise(const GlyphPlace& place, unsigned char* coverage) const
{
    if (!face_) return;
    // The stride equals place.width, so coverage must hold width x height bytes with no padding
    // between rows.
    stbtt_MakeGlyphBitmapSubpixel(&face_->info, coverage, place.width, place.height, place.width, place.scaleX,
                                  place.scaleY, place.shift, 0.0f, place.glyph);
}

void Font::Draw(Picture& picture, float x, float y, float heightPixels, float widthScale, const std::string& text,
                Rgba colour) const
{
    std::vector<GlyphPlace> places;
    Place(x, y, heightPixels, widthScale, text, picture.Width(), picture.Height(), places);
    std::vector<unsigned char> coverage;
    for (const GlyphPlace& place : places) {
        // One buffer is reused for every glyph and zeroed to that glyph's size before it is
        // rasterised.
        coverage.assign(static_cast<std::size_t>(place.width) * place.height, 0);
        Rasterise(place, coverage.data());
        for (int row = 0; row < place.height; ++row) {
            for (int column = 0; column < place.width; ++column) {
                const unsigned char c = coverage[static_cast<std::size_t>(row) * place.width + column];
                // Coverage 0..255 becomes a blend share of 0..1. Zero bytes are skipped, leaving
                // those pixels untouched.
                if (c != 0) picture.Blend(place.left + column, place.top + row, colour, static_cast<float>(c) / 255.0f);
            }
        }
    }
}

} // namespace pictures
