// The texts of a frame picture: the font, and the canvas calls drawn in it at their
// colours, places and scales.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/canvas_text.h"
#include "pictures/font.h"
#include "pictures/picture.h"
#include "standin/standin_host.h"
#include "tests/pictures/picture_checks.h"
#include "tests/test_files.h"

namespace {

using standin::CanvasCall;
using pictures::Picture;
using pictures::Rgba;

// Builds a Color call from the four channels of c; text drawn after it takes this colour, and
// before any such call text is white.
CanvasCall Colour(Rgba c)
{
    CanvasCall call;
    call.kind = CanvasCall::Kind::Color;
    call.red = c.r, call.green = c.g, call.blue = c.b, call.alpha = c.a;
    return call;
}

// Sets where the next text goes; the scale test treats this point as the top-left corner of the
// text line.
CanvasCall Position(int x, int y)
{
    CanvasCall call;
    call.kind = CanvasCall::Kind::Position;
    call.position = Vector2{x, y};
    return call;
}

// Every text call made here asks for wrapping; only the shadow flag varies, and it is off unless a
// test turns it on.
CanvasCall Text(const std::string& text, float xScale, float yScale, bool dropShadow = false)
{
    CanvasCall call;
    call.kind = CanvasCall::Kind::Text;
    call.text = text;
    call.xScale = xScale, call.yScale = yScale;
    call.dropShadow = dropShadow, call.wrapText = true;
    return call;
}

// A missing file and a file of plain words must both fail to load, and a failed load leaves the
// font unloaded; the default font must then place one glyph per letter of the nine-letter word and
// return a value above 100 at height 36.
TEST(FrameFont, LoadsOnlyRealFonts)
{
    pictures::Font font;
    const ScratchFolder scratch;
    EXPECT_FALSE(font.Load((scratch / "no-such-font.ttf").string()));
    const std::string junk = (scratch / "not-a-font.ttf").string();
    // The temporary stream is destroyed at the end of this statement, which closes and flushes the
    // file before Load reads it.
    std::ofstream(junk) << "this is no TrueType font, only some words long enough to be read as one";
    EXPECT_FALSE(font.Load(junk));
    EXPECT_FALSE(font.Loaded());
    EXPECT_TRUE(font.Load(pictures::kDefaultFontPath));
    EXPECT_TRUE(font.Loaded());
    std::vector<pictures::GlyphPlace> places;
    EXPECT_GT(font.Place(0.0f, 0.0f, 36.0f, 1.0f, "Slamforge", 400, 100, places), 100.0f);
    EXPECT_EQ(places.size(), 9u);
}

TEST(FrameText, ColourAndAlphaBlendOverWhatIsBehind)
{
    struct Case {
        Rgba colour;
        Rgba expectedInk;  // a full-coverage pixel of the glyphs over black
    };
    // Over opaque black the brightest pixel is the colour scaled by alpha/255, rounded: alpha 128
    // gives 200*128/255 ≈ 100.4 → 100, 50.2 → 50, 25.1 → 25; alpha 200 gives 150*200/255 ≈ 117.6 →
    // 118 and 255 → 200.
    const Case cases[] = {
        {{200, 100, 50, 255}, {200, 100, 50, 255}},
        {{200, 100, 50, 128}, {100, 50, 25, 255}},
        {{0, 150, 255, 200}, {0, 118, 200, 255}},
    };
    for (const Case& c : cases) {
        Picture picture(300, 80, Rgba{0, 0, 0, 255});
        pictures::DrawCanvasCalls(picture, {Colour(c.colour), Position(10, 10), Text("HIHI", 1.5f, 1.5f)}, TestFont());
        // The thick upright strokes of H and I hold fully covered pixels: the brightest.
        Rgba brightest{0, 0, 0, 255};
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 300; ++x) {
                const Rgba p = picture.At(x, y);
                // Compares channel sums, so the pick is the pixel with the most ink; starting from
                // black means a picture with no ink keeps black and fails the check.
                if (p.r + p.g + p.b > brightest.r + brightest.g + brightest.b) brightest = p;
            }
        }
        EXPECT_TRUE(Near(brightest, c.expectedInk, 2))
            << int(brightest.r) << "," << int(brightest.g) << "," << int(brightest.b);
    }
}

TEST(FrameText, ScaleAndPositionPlaceTheGlyphs)
{
    struct Case {
        float xScale, yScale;
        int x, y;
    };
    // The scale-1 case comes first, so it is measured before any scaled case is compared with it.
    const Case cases[] = {{1.0f, 1.0f, 20, 30}, {2.0f, 2.0f, 20, 30}, {2.0f, 1.0f, 100, 5}, {0.5f, 0.5f, 0, 0}};
    const Rgba black{0, 0, 0, 255};
    Box unit;
    for (const Case& c : cases) {
        Picture picture(800, 200, black);
        pictures::DrawCanvasCalls(picture, {Position(c.x, c.y), Text("Hxxxxl", c.xScale, c.yScale)}, TestFont());
        const Box ink = InkBox(picture, black);
        ASSERT_GT(ink.Width(), 0);
        const float height = pictures::kTextPixelsAtScale1 * c.yScale;
        // The line's top-left corner is the position: ink starts just right of it and
        // stays within the line's height below it.
        EXPECT_GE(ink.x0, c.x);
        // Ink may start up to 15% of the line height right of the position; at yScale 2 that
        // allows 0.3 × kTextPixelsAtScale1 pixels.
        EXPECT_LE(ink.x0, c.x + 0.15f * height);
        EXPECT_GE(ink.y0, c.y);
        EXPECT_LE(ink.y1, c.y + height + 1.0f);
        if (c.xScale == 1.0f && c.yScale == 1.0f) {
            unit = ink;
        } else if (unit.Width() > 0) {
            // Scaled ink must be the unit ink times the scale within 8% plus one pixel; for {2, 1}
            // the width doubles and the height matches the unit.
            EXPECT_NEAR(ink.Width(), unit.Width() * c.xScale, unit.Width() * c.xScale * 0.08f + 1.0f) << c.xScale;
            EXPECT_NEAR(ink.Height(), unit.Height() * c.yScale, unit.Height() * c.yScale * 0.08f + 1.0f) << c.yScale;
        }
    }
}

TEST(FrameText, DefaultsAndDropShadow)
{
    const Rgba white{255, 255, 255, 255};
    // Before any colour call text is white at (0, 0): invisible on white, unless shadowed.
    for (bool shadow : {false, true}) {
        Picture picture(300, 60, white);
        pictures::DrawCanvasCalls(picture, {Text("Shadow", 1.0f, 1.0f, shadow)}, TestFont());
        const Box ink = InkBox(picture, white);
        if (!shadow) {
            EXPECT_EQ(ink.Width(), 0);
        } else {
            ASSERT_GT(ink.Width(), 0);
            // The shadow's ink lying near the corner shows that text with no position call is
            // drawn at (0, 0).
            EXPECT_LT(ink.x0, 10);
            EXPECT_LT(ink.y0, 20);
        }
    }
    // Sizes that cannot be drawn draw nothing.
    for (float scale : {0.0f, -1.0f, std::nanf("")}) {
        Picture picture(100, 40, Rgba{0, 0, 0, 255});
        // The shadow is on here, so even its offset copy must stay undrawn at a zero, negative or
        // NaN scale.
        pictures::DrawCanvasCalls(picture, {Text("x", scale, scale, true)}, TestFont());
        EXPECT_EQ(InkBox(picture, Rgba{0, 0, 0, 255}).Width(), 0) << scale;
    }
}

} // namespace
