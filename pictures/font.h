#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pictures/picture.h"

// The font the frame pictures write their texts in: a TrueType font (stb_truetype), read
// once and rasterised per glyph.
namespace pictures {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFontFileName = "DejaVuSans-Bold.ttf";

// The font the programs draw their texts with (UTF-8): a copy beside the program when
// there is one (the Windows package puts one there; Windows has no DejaVu), else the
// system's DejaVu Sans Bold (which wine also finds).
std::string FontFile();

// One glyph of a text where Draw puts it: the glyph, the scales and the pen's part of a
// pixel it is rasterised at, and the picture rectangle its coverage fills.
struct GlyphPlace {
    int glyph = 0;
    float scaleX = 0.0f, scaleY = 0.0f, shift = 0.0f;
    int left = 0, top = 0, width = 0, height = 0;
};

class Font {
public:
    Font();
    ~Font();
    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;

    // Reads the font file; false when it cannot be read or holds no font.
    bool Load(const std::string& path);
    bool Loaded() const;
    // Draws UTF-8 text with the top-left corner of its line at (x, y), the line
    // heightPixels tall and its glyphs widened by widthScale. Nothing happens for a
    // size that is not positive and finite.
    void Draw(Picture& picture, float x, float y, float heightPixels, float widthScale, const std::string& text,
              Rgba colour) const;
    // The glyphs Draw would draw, those that fall on a picture width x height, appended
    // to `places`; their coverage (width x height bytes, rows top down) from Rasterise.
    // The OpenGL back end draws from these, so its text lands on the same pixels.
    // Returns where the pen ends: x plus the text's width in pixels (its advance, kerning
    // included); 0 when nothing can be placed (no font, a size or place out of reach).
    float Place(float x, float y, float heightPixels, float widthScale, const std::string& text, int width,
                int height, std::vector<GlyphPlace>& places) const;
    void Rasterise(const GlyphPlace& place, unsigned char* coverage) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

} // namespace pictures
