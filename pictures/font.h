#pragma once

#include <memory>
#include <string>

#include "pictures/picture.h"

// The font the frame pictures write their texts in: a TrueType font (stb_truetype), read
// once and rasterised per glyph.
namespace standin {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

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
    // Width in pixels of the text as Draw would draw it.
    float Measure(const std::string& text, float heightPixels, float widthScale) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

} // namespace standin
