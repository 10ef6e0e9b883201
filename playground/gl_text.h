#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "pictures/canvas_text.h"
#include "pictures/font.h"

// The plugin's texts on the GPU: a glyph atlas (one 8-bit texture) filled with
// stb_truetype's coverage of each glyph at the size and part of a pixel the CPU pictures
// rasterise it at (pictures::Font::Place), so a text lands on the same pixels in the window
// as in slamforge-host's pictures; each glyph a quad sampled texel for texel.
namespace playground {

// A vertex of the flat passes: a window point in pixels (y down), an atlas texel point,
// `edge` (0 for a glyph or a solid fill; for a line, half its width in pixels with `u`
// the distance across it) and a straight-alpha colour.
struct FlatVertex {
    float x, y, u, v, edge;
    std::uint8_t r, g, b, a;
};

// The atlas texel that is always fully covered: solid fills sample it.
constexpr float kSolidTexel = 0.5f;

struct GlyphKey {
    int glyph;
    std::uint32_t scaleX, scaleY, shift;  // the floats' bits: a new size or shift is a new entry
    bool operator==(const GlyphKey& other) const
    {
        return glyph == other.glyph && scaleX == other.scaleX && scaleY == other.scaleY && shift == other.shift;
    }
};
struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const;
};

struct GlyphAtlas {
    unsigned int texture = 0;
    std::unordered_map<GlyphKey, int, GlyphKeyHash> texels;  // the glyph's top-left texel, x + y * side
    int shelfX = 0, shelfY = 0, shelfHeight = 0;             // where the next glyph goes
    std::vector<unsigned char> coverage;                     // one glyph's, before its upload
};

// On the current OpenGL context.
void StartGlyphAtlas(GlyphAtlas& atlas);
void StopGlyphAtlas(GlyphAtlas& atlas);

// Appends two triangles for each glyph of the texts that falls on a window width x
// height, rasterising the glyphs the atlas does not hold yet. When the atlas is full it
// starts again empty; a glyph larger than the whole atlas is left out.
void AddTextQuads(GlyphAtlas& atlas, const pictures::Font& font, const std::vector<pictures::CanvasText>& texts,
                  int width, int height, std::vector<FlatVertex>& vertices);

} // namespace playground
