/*
 * Checks the CPU rasteriser in pictures against figures worked by hand: source-over blending,
 * pixel access outside the picture, triangle fill with its edge rules, clipping, texture sampling
 * and colour interpolation, discs, lines, rectangles, and PNG output read back with stb_image.
 * Most tests start from a black picture, then either count changed pixels with CountChanged or
 * compare each pixel with a rule on its centre at (x + 0.5, y + 0.5). Vertex defaults to
 * kHalfWhite, so a pixel blended once reads 128 in red and a pixel blended twice reads 192. Whole
 * gives a clip rectangle over the whole picture, so only the shape bounds the fill.
 */
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "pictures/picture.h"
#include "tests/pictures/picture_checks.h"
#include "tests/test_files.h"

namespace {

using pictures::ClipRect;
using pictures::Picture;
using pictures::RasterVertex;
using pictures::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kHalfWhite{255, 255, 255, 128};  // one blend over black gives 128, two give 192

// A disc all of one colour.
void FillPlainDisc(Picture& picture, float cx, float cy, float radius, Rgba colour)
{
    // The shade is given the pixel's place on the disc (from -1 to 1 each way, as
    // ShadeSeesWhereOnTheDiscEachPixelIs checks); ignoring it gives one flat colour.
    pictures::FillShadedDisc(picture, cx, cy, radius, [colour](float, float) { return colour; });
}

// u and v only matter when FillTriangle is given a texture; the untextured tests leave them at 0.
RasterVertex Vertex(float x, float y, Rgba colour = kHalfWhite, float u = 0.0f, float v = 0.0f)
{
    RasterVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    vertex.colour = colour;
    return vertex;
}

ClipRect Whole(const Picture& picture)
{
    // The clip rectangle is given as min x, min y, max x, max y; ClipRectangleBoundsTheFill shows
    // the maximums are exclusive.
    return ClipRect{0.0f, 0.0f, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
}

TEST(PictureBlend, SourceOverDestination)
{
    struct Case {
        Rgba destination, source;
        float coverage;
        Rgba expected;
    };
    // The expected values imply rounding to nearest: half coverage of white over black is 255 ×
    // 0.5 = 127.5, stored as 128.
    const Case cases[] = {
        {{10, 20, 30, 255}, {200, 100, 50, 255}, 1.0f, {200, 100, 50, 255}},   // opaque source replaces
        {{10, 20, 30, 255}, {200, 100, 50, 0}, 1.0f, {10, 20, 30, 255}},       // transparent source keeps
        {{0, 0, 0, 255}, {255, 255, 255, 255}, 0.5f, {128, 128, 128, 255}},    // half coverage
        {{0, 0, 0, 255}, {255, 255, 255, 128}, 1.0f, {128, 128, 128, 255}},    // half alpha
        {{0, 0, 0, 0}, {255, 0, 0, 128}, 1.0f, {128, 0, 0, 128}},              // onto nothing: alpha adds up
        {{100, 100, 100, 255}, {255, 255, 255, 255}, 0.0f, {100, 100, 100, 255}},
        {{100, 100, 100, 255}, {255, 255, 255, 255}, 2.0f, {255, 255, 255, 255}},  // coverage is capped at 1
    };
    for (const Case& c : cases) {
        const Rgba got = pictures::BlendOver(c.destination, c.source, c.coverage);
        // The channels are cast to int because a uint8_t would stream as a character.
        EXPECT_EQ(got, c.expected) << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

TEST(PictureBasics, PixelsOutsideArePassedOver)
{
    Picture picture(3, 2, Rgba{1, 2, 3, 4});
    // Each of these three writes is one step outside the 3 × 2 picture (x = -1, x = 3, y = 2), so
    // none of them may change a pixel.
    picture.Set(-1, 0, kBlack);
    picture.Set(3, 0, kBlack);
    picture.Blend(0, 2, kBlack);
    EXPECT_EQ(CountChanged(picture, Rgba{1, 2, 3, 4}), 0);
    // Reading outside the picture gives transparent black rather than a neighbouring pixel.
    EXPECT_EQ(picture.At(5, 5), (Rgba{0, 0, 0, 0}));
    picture.Set(2, 1, kBlack);
    EXPECT_EQ(picture.At(2, 1), kBlack);
    EXPECT_EQ(CountChanged(picture, Rgba{1, 2, 3, 4}), 1);
}

// Two triangles sharing a diagonal tile a rectangle: each pixel centre inside is blended
// exactly once, including the centres that lie exactly on the shared diagonal or on the
// rectangle's edges, whichever way the diagonal runs and however the triangles are wound.
TEST(PictureTriangle, MeshesBlendEachPixelOnce)
{
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        bool otherDiagonal, reverseWinding;
    };
    // In "edges through pixel centres" every edge passes through a row or column of centres (1.5,
    // 2.5, 9.5, 6.5), which exercises the tie rule on all four sides.
    const Case cases[] = {
        {"whole pixels", 2, 1, 10, 9, false, false},
        {"other diagonal", 2, 1, 10, 9, true, false},
        {"reversed winding", 2, 1, 10, 9, false, true},
        {"edges through pixel centres", 1.5f, 2.5f, 9.5f, 6.5f, true, true},
        {"fractional", 0.3f, 0.7f, 11.2f, 10.9f, false, false},
    };
    for (const Case& c : cases) {
        Picture picture(12, 12, kBlack);
        const RasterVertex a = Vertex(c.x0, c.y0), b = Vertex(c.x1, c.y0), d = Vertex(c.x1, c.y1),
                           e = Vertex(c.x0, c.y1);
        // By default the shared diagonal runs a–d; the other diagonal is b–e. reverseWinding draws
        // the second triangle in the opposite vertex order.
        if (!c.otherDiagonal) {
            pictures::FillTriangle(picture, a, b, d, nullptr, Whole(picture));
            if (c.reverseWinding) pictures::FillTriangle(picture, e, d, a, nullptr, Whole(picture));
            else pictures::FillTriangle(picture, a, d, e, nullptr, Whole(picture));
        } else {
            pictures::FillTriangle(picture, a, b, e, nullptr, Whole(picture));
            if (c.reverseWinding) pictures::FillTriangle(picture, d, e, b, nullptr, Whole(picture));
            else pictures::FillTriangle(picture, b, d, e, nullptr, Whole(picture));
        }
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                // Half-open bounds: a centre on the left or top edge counts and one on the right
                // or bottom edge does not, so two rectangles that share an edge never both claim a
                // pixel.
                const bool inside = cx >= c.x0 && cx < c.x1 && cy >= c.y0 && cy < c.y1;
                // 128 means exactly one blend. A centre on the diagonal that both triangles
                // claimed would read 192, and one that neither claimed would read 0.
                ASSERT_EQ(picture.At(x, y).r, inside ? 128 : 0) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// Shapes far off the picture (a point projected from just beside the camera lands
// there) are passed over without a pixel drawn.
TEST(PictureShapes, FarOffShapesDrawNothing)
{
    // 1e20 and its multiples up to 3e20 stay finite as floats, so these shapes must be passed over
    // because of where they lie, not because their coordinates are not finite.
    const float far = 1.0e20f;
    Picture picture(10, 10, kBlack);
    pictures::FillTriangle(picture, Vertex(far, 1), Vertex(far * 2, 1), Vertex(far, 9), nullptr, Whole(picture));
    pictures::FillTriangle(picture, Vertex(-far, -far), Vertex(-far, -far * 2), Vertex(-far * 2, -far), nullptr,
                          Whole(picture));
    FillPlainDisc(picture, far, 5.0f, 3.0f, kHalfWhite);
    // This disc's centre is 1e20 above the picture and its radius is half that, so its nearest
    // edge is still 5e19 away.
    FillPlainDisc(picture, 5.0f, -far, far * 0.5f, kHalfWhite);
    pictures::FillRect(picture, far, far, far * 2, far * 2, kHalfWhite);
    pictures::FillConvexPolygon(picture, {{far, 0}, {far * 3, 0}, {far * 2, far}}, kHalfWhite);
    EXPECT_EQ(CountChanged(picture, kBlack), 0);
}

TEST(PictureTriangle, ClipRectangleBoundsTheFill)
{
    Picture picture(10, 10, kBlack);
    const Rgba white{255, 255, 255, 255};
    pictures::FillTriangle(picture, Vertex(-20, -20, white), Vertex(40, -20, white), Vertex(-20, 40, white), nullptr,
                          ClipRect{2.0f, 3.0f, 5.0f, 7.0f});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 3 && y < 7;
            ASSERT_EQ(picture.At(x, y), inside ? white : kBlack) << x << "," << y;
        }
    }
}

TEST(PictureTriangle, DegenerateOrNonFiniteTrianglesDrawNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases are zero area (collinear points), a single repeated point, and a NaN or infinite
    // coordinate. None may draw.
    const RasterVertex cases[][3] = {
        {Vertex(1, 1), Vertex(5, 5), Vertex(9, 9)},  // all on one line
        {Vertex(1, 1), Vertex(1, 1), Vertex(1, 1)},
        {Vertex(nan, 1), Vertex(9, 1), Vertex(1, 9)},
        {Vertex(1, 1), Vertex(inf, 1), Vertex(1, 9)},
    };
    for (const auto& triangle : cases) {
        Picture picture(10, 10, kBlack);
        pictures::FillTriangle(picture, triangle[0], triangle[1], triangle[2], nullptr, Whole(picture));
        EXPECT_EQ(CountChanged(picture, kBlack), 0);
    }
}

// A quad mapped onto a texture texel for pixel: every pixel centre samples a texel centre,
// so the picture shows the texture exactly, multiplied by the vertex colour.
TEST(PictureTriangle, SamplesTheTextureTimesTheVertexColour)
{
    std::vector<std::uint8_t> texels;
    for (int i = 0; i < 16; ++i) {
        // Each texel's red and green channels differ from every other texel's, so a sample that
        // lands one texel off shows as a wrong value.
        texels.insert(texels.end(), {static_cast<std::uint8_t>(16 * i), static_cast<std::uint8_t>(255 - 16 * i),
                                     static_cast<std::uint8_t>(i % 2 == 0 ? 255 : 0), 255});
    }
    const pictures::Texture texture{texels.data(), 4, 4};
    struct Case {
        Rgba vertexColour;
        int scale[3];  // expected channel = texel channel * scale / 255
    };
    // The second vertex colour scales each channel separately: a blue texel of 255 becomes 255 ×
    // 128 / 255 = 128, and green drops to 0.
    const Case cases[] = {{{255, 255, 255, 255}, {255, 255, 255}}, {{255, 0, 128, 255}, {255, 0, 128}}};
    for (const Case& c : cases) {
        Picture picture(4, 4, kBlack);
        // u and v run 0..1 across four pixels, so the centre of pixel x maps to u = (x + 0.5) / 4,
        // the centre of texel x.
        const RasterVertex a = Vertex(0, 0, c.vertexColour, 0, 0), b = Vertex(4, 0, c.vertexColour, 1, 0),
                           d = Vertex(4, 4, c.vertexColour, 1, 1), e = Vertex(0, 4, c.vertexColour, 0, 1);
        pictures::FillTriangle(picture, a, b, d, &texture, Whole(picture));
        pictures::FillTriangle(picture, a, d, e, &texture, Whole(picture));
        for (int i = 0; i < 16; ++i) {
            const Rgba got = picture.At(i % 4, i / 4);
            const std::uint8_t* texel = &texels[i * 4];
            EXPECT_NEAR(got.r, texel[0] * c.scale[0] / 255.0, 1.0) << "texel " << i;
            EXPECT_NEAR(got.g, texel[1] * c.scale[1] / 255.0, 1.0) << "texel " << i;
            EXPECT_NEAR(got.b, texel[2] * c.scale[2] / 255.0, 1.0) << "texel " << i;
        }
    }
}

TEST(PictureTriangle, InterpolatesVertexColours)
{
    Picture picture(100, 1, kBlack);
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // The row y = 0.5 runs from the red edge at x = 0 to the blue corner at x = 100.
    pictures::FillTriangle(picture, Vertex(0, -100, red), Vertex(100, 0.5f, blue), Vertex(0, 100, red), nullptr,
                          Whole(picture));
    // Along the row the colour runs from red to blue in proportion to x.
    for (int x : {0, 25, 50, 75, 99}) {
        // For example, at x = 50 the share is 0.505, giving red ≈ 126 and blue ≈ 129, each within
        // the tolerance of 3.
        const float share = (x + 0.5f) / 100.0f;
        EXPECT_NEAR(picture.At(x, 0).r, 255.0f * (1.0f - share), 3.0f) << x;
        EXPECT_NEAR(picture.At(x, 0).b, 255.0f * share, 3.0f) << x;
    }
}

TEST(PictureDisc, CoversItsAreaWithASoftRim)
{
    const Rgba white{255, 255, 255, 255};
    // The radii include a small disc, a radius that ends mid-pixel (10.5) and a large disc.
    // Between radius − 1 and radius + 1 the rim may be partly covered.
    for (float radius : {3.0f, 10.5f, 40.0f}) {
        Picture picture(100, 100, kBlack);
        FillPlainDisc(picture, 50.0f, 50.0f, radius, white);
        double covered = 0.0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const float dx = x + 0.5f - 50.0f, dy = y + 0.5f - 50.0f;
                const float distance = std::sqrt(dx * dx + dy * dy);
                const int value = picture.At(x, y).r;
                covered += value / 255.0;
                if (distance <= radius - 1.0f) {
                    ASSERT_EQ(value, 255) << radius << " at " << x << "," << y;
                }
                if (distance >= radius + 1.0f) {
                    ASSERT_EQ(value, 0) << radius << " at " << x << "," << y;
                }
            }
        }
        // Summing the coverage fractions must come within 3% of πr². For r = 3 that is 28.27 ±
        // 0.85.
        EXPECT_NEAR(covered, 3.14159265 * radius * radius, 0.03 * 3.14159265 * radius * radius) << radius;
    }
}

TEST(PictureDisc, ShadeSeesWhereOnTheDiscEachPixelIs)
{
    Picture picture(40, 40, kBlack);
    // Red grows to the right, green downwards: the shade's coordinates run -1..1.
    pictures::FillShadedDisc(picture, 20.0f, 20.0f, 16.0f, [](float dx, float dy) {
        return Rgba{static_cast<std::uint8_t>((dx + 1.0f) * 127.5f), static_cast<std::uint8_t>((dy + 1.0f) * 127.5f),
                    0, 255};
    });
    // At pixel 6 the centre is at dx = (6.5 − 20) / 16 ≈ −0.84, giving red ≈ 20. Pixel 33 mirrors
    // it at ≈ 235, and the middle pixel sits near 131.
    EXPECT_LT(picture.At(6, 20).r, 40);
    EXPECT_GT(picture.At(33, 20).r, 215);
    EXPECT_NEAR(picture.At(20, 20).r, 127, 8);
    EXPECT_LT(picture.At(20, 6).g, 40);
    EXPECT_GT(picture.At(20, 33).g, 215);
}

TEST(PictureLine, DrawsTheSegmentAtItsWidth)
{
    const Rgba white{255, 255, 255, 255};
    Picture picture(40, 20, kBlack);
    // A width of 4 is a half-width of 2. Centres within 1.5 of the line must be full and those
    // beyond 2.5 must be empty; the band between may be soft.
    pictures::DrawLine(picture, 5.0f, 10.0f, 35.0f, 10.0f, 4.0f, white);
    // Across the line: full within two pixels of y = 10, nothing beyond three.
    for (int y = 0; y < 20; ++y) {
        const float distance = std::fabs(y + 0.5f - 10.0f);
        const int value = picture.At(20, y).r;
        if (distance <= 1.5f) {
            EXPECT_EQ(value, 255) << y;
        }
        if (distance >= 2.5f) {
            EXPECT_EQ(value, 0) << y;
        }
    }
    // Round ends reach no further than half the width past each end.
    EXPECT_EQ(picture.At(1, 10).r, 0);
    EXPECT_EQ(picture.At(38, 10).r, 0);
    EXPECT_EQ(picture.At(4, 10).r, 255);
}

TEST(PictureLine, SteepAndFarReachingLinesAreClippedNotLost)
{
    const Rgba white{255, 255, 255, 255};
    struct Case {
        float x0, y0, x1, y1;
        int expectX, expectY;  // a pixel the visible part must cover
    };
    const Case cases[] = {
        {20.0f, -1.0e6f, 20.0f, 1.0e6f, 20, 10},         // vertical, ends far off the picture
        {-1.0e7f, -1.0e7f, 1.0e7f, 1.0e7f, 10, 10},      // diagonal through the picture
        {39.0f, 0.0f, 0.0f, 19.0f, 20, 9},               // right to left, steep-ish
    };
    for (const Case& c : cases) {
        Picture picture(40, 20, kBlack);
        pictures::DrawLine(picture, c.x0, c.y0, c.x1, c.y1, 2.0f, white);
        EXPECT_GT(picture.At(c.expectX, c.expectY).r, 100) << c.x0 << "," << c.y0;
        // The line stays thin: well under a third of the picture is touched.
        EXPECT_LT(CountChanged(picture, kBlack), 40 * 20 / 3);
    }
    Picture picture(40, 20, kBlack);
    // One line lies wholly outside the picture and the other starts at NaN; neither may touch a
    // pixel.
    pictures::DrawLine(picture, 100.0f, 100.0f, 200.0f, 150.0f, 2.0f, white);  // entirely outside
    pictures::DrawLine(picture, std::numeric_limits<float>::quiet_NaN(), 0.0f, 10.0f, 10.0f, 2.0f, white);
    EXPECT_EQ(CountChanged(picture, kBlack), 0);
}

TEST(PictureRect, FillsPixelsWhoseCentresAreInside)
{
    Picture picture(10, 10, kBlack);
    const Rgba white{255, 255, 255, 255};
    pictures::FillRect(picture, 1.5f, 2.4f, 4.5f, 6.6f, white);  // centres x 1.5..3.5, y 2.5..6.5
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The bounds are inclusive here because they name pixels, not centres: 3 columns by 5
            // rows.
            const bool inside = x >= 1 && x <= 3 && y >= 2 && y <= 6;
            ASSERT_EQ(picture.At(x, y), inside ? white : kBlack) << x << "," << y;
        }
    }
}

TEST(PicturePng, WritesAPngThatReadsBackTheSame)
{
    Picture picture(7, 5, Rgba{10, 20, 30, 255});
    // The corner pixels and a half-transparent pixel check the byte order. The fully transparent
    // pixel with non-zero colour must keep its colour bytes through the file.
    picture.Set(0, 0, Rgba{255, 0, 0, 255});
    picture.Set(6, 4, Rgba{0, 255, 0, 128});
    picture.Set(3, 2, Rgba{1, 2, 3, 0});
    const ScratchFolder scratch;
    const std::string path = (scratch / "roundtrip.png").string();
    ASSERT_TRUE(pictures::WritePng(picture, path));
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, so the bytes line
    // up with Data() in row-major order.
    unsigned char* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 5);
    for (int i = 0; i < 7 * 5 * 4; ++i) EXPECT_EQ(read[i], picture.Data()[i]) << "byte " << i;
    stbi_image_free(read);
}

TEST(PicturePng, ReportsWhatCannotBeWritten)
{
    const ScratchFolder scratch;
    // A path through folders that don't exist, and a picture with no pixels, must both return
    // false.
    EXPECT_FALSE(pictures::WritePng(Picture(4, 4), (scratch / "no-such-folder/x/frame.png").string()));
    EXPECT_FALSE(pictures::WritePng(Picture(), (scratch / "empty.png").string()));
}

} // namespace
