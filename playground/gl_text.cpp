#include "playground/gl_text.h"

#include <algorithm>
#include <cstring>

#include "playground/gl_functions.h"

namespace playground {
namespace {

// 4 MB: the plugin's texts of a frame at the sizes it uses fit many times over.
constexpr int kAtlasSideTexels = 2048;
constexpr int kGlyphGapTexels = 1;  // nearest sampling never reads a neighbour, but a gap costs nothing

std::uint32_t BitsOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Forgets every glyph; keeps the solid texel at (0, 0).
void EmptyAtlas(GlyphAtlas& atlas)
{
    atlas.texels.clear();
    atlas.shelfX = 2;
    atlas.shelfY = 0;
    atlas.shelfHeight = 1;
}

// A place for a width x height glyph; false when the atlas has none left.
bool Reserve(GlyphAtlas& atlas, int width, int height, int& x, int& y)
{
    if (atlas.shelfX + width > kAtlasSideTexels) {
        atlas.shelfY += atlas.shelfHeight + kGlyphGapTexels;
        atlas.shelfX = 0;
        atlas.shelfHeight = 0;
    }
    if (width > kAtlasSideTexels || atlas.shelfY + height > kAtlasSideTexels) return false;
    x = atlas.shelfX;
    y = atlas.shelfY;
    atlas.shelfX += width + kGlyphGapTexels;
    atlas.shelfHeight = std::max(atlas.shelfHeight, height);
    return true;
}

// The glyph's top-left texel, rasterised and uploaded when new; false when it does not fit.
bool FindOrAdd(GlyphAtlas& atlas, const pictures::Font& font, const pictures::GlyphPlace& place, int& x, int& y)
{
    const GlyphKey key{place.glyph, BitsOf(place.scaleX), BitsOf(place.scaleY), BitsOf(place.shift)};
    const auto found = atlas.texels.find(key);
    if (found != atlas.texels.end()) {
        x = found->second % kAtlasSideTexels;
        y = found->second / kAtlasSideTexels;
        return true;
    }
    if (!Reserve(atlas, place.width, place.height, x, y)) return false;
    atlas.coverage.assign(static_cast<std::size_t>(place.width) * place.height, 0);
    font.Rasterise(place, atlas.coverage.data());
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, place.width, place.height, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.coverage.data());
    atlas.texels.emplace(key, x + y * kAtlasSideTexels);
    return true;
}

void AddQuad(std::vector<FlatVertex>& vertices, const pictures::GlyphPlace& place, int atlasX, int atlasY, pictures::Rgba c)
{
    const float x0 = static_cast<float>(place.left), y0 = static_cast<float>(place.top);
    const float x1 = x0 + place.width, y1 = y0 + place.height;
    const float u0 = static_cast<float>(atlasX), v0 = static_cast<float>(atlasY);
    const float u1 = u0 + place.width, v1 = v0 + place.height;
    const FlatVertex corners[4] = {{x0, y0, u0, v0, 0.0f, c.r, c.g, c.b, c.a},
                                   {x1, y0, u1, v0, 0.0f, c.r, c.g, c.b, c.a},
                                   {x1, y1, u1, v1, 0.0f, c.r, c.g, c.b, c.a},
                                   {x0, y1, u0, v1, 0.0f, c.r, c.g, c.b, c.a}};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[i]);
}

// Every glyph's quad; false, with some left out, when the atlas ran full.
bool AddAll(GlyphAtlas& atlas, const pictures::Font& font, const std::vector<pictures::CanvasText>& texts, int width,
            int height, std::vector<FlatVertex>& vertices)
{
    bool allFitted = true;
    std::vector<pictures::GlyphPlace> places;
    for (const pictures::CanvasText& text : texts) {
        places.clear();
        font.Place(text.x, text.y, text.heightPixels, text.widthScale, text.text, width, height, places);
        for (const pictures::GlyphPlace& place : places) {
            int x = 0, y = 0;
            if (FindOrAdd(atlas, font, place, x, y)) {
                AddQuad(vertices, place, x, y, text.colour);
            } else {
                allFitted = false;
            }
        }
    }
    return allFitted;
}

} // namespace

std::size_t GlyphKeyHash::operator()(const GlyphKey& key) const
{
    std::size_t hash = static_cast<std::size_t>(key.glyph);
    for (std::uint32_t part : {key.scaleX, key.scaleY, key.shift}) hash = hash * 1000003u ^ part;
    return hash;
}

void StartGlyphAtlas(GlyphAtlas& atlas)
{
    glGenTextures(1, &atlas.texture);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> empty(static_cast<std::size_t>(kAtlasSideTexels) * kAtlasSideTexels, 0);
    empty[0] = 255;  // the solid texel
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSideTexels, kAtlasSideTexels, 0, GL_RED, GL_UNSIGNED_BYTE,
                 empty.data());
    EmptyAtlas(atlas);
}

void StopGlyphAtlas(GlyphAtlas& atlas)
{
    glDeleteTextures(1, &atlas.texture);
    atlas = GlyphAtlas{};
}

void AddTextQuads(GlyphAtlas& atlas, const pictures::Font& font, const std::vector<pictures::CanvasText>& texts,
                  int width, int height, std::vector<FlatVertex>& vertices)
{
    const std::size_t start = vertices.size();
    if (AddAll(atlas, font, texts, width, height, vertices)) return;
    // Full: this frame's glyphs alone, in an empty atlas (the quads made so far may point
    // at glyphs that were to be replaced).
    vertices.resize(start);
    EmptyAtlas(atlas);
    AddAll(atlas, font, texts, width, height, vertices);
}

} // namespace playground
