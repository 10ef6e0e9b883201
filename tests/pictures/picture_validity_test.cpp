// Floats that reach the pixels: whatever is not a number, infinite or beyond the
// picture is skipped or clipped, never converted. Under the sanitizer build every case
// here that converted one would stop the run; here each also shows what is drawn.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "pictures/frame_picture.h"
#include "pictures/picture.h"
#include "tests/pictures/picture_checks.h"
#include "tests/test_numbers.h"

namespace {

using pictures::PixelSpan;
using pictures::Picture;
using pictures::Rgba;

constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

TEST(PixelBoundary, SpansAreCutToThePictureAndEmptyForWhatIsNoNumber)
{
    struct Case {
        float from, to;
        int begin, end;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0, 10},   {2.5f, 4.5f, 2, 4},   {-5.0f, 3.0f, 0, 3},      {5.0f, 100.0f, 5, 10},
        {-kMax, kMax, 0, 10},   {-kInf, 3.0f, 0, 0},  {kNaN, 3.0f, 0, 0},       {2.0f, kNaN, 0, 0},
        {4.0f, 2.0f, 0, 0},     {2e9f, 3e9f, 0, 0},   {-3e9f, -2e9f, 0, 0},
    };
    for (const Case& c : cases) {
        const PixelSpan span = pictures::PixelsBetween(c.from, c.to, 10);
        EXPECT_EQ(span.begin, c.begin) << c.from << " " << c.to;
        EXPECT_EQ(span.end, c.end) << c.from << " " << c.to;
    }
}

TEST(PixelBoundary, ColourChannelsAreClippedAndNotANumberIsDark)
{
    struct Case {
        float value;
        int byte;
    };
    const Case cases[] = {{kNaN, 0},   {-kInf, 0},     {-1.0f, 0},      {0.0f, 0},   {127.4f, 127},
                          {127.5f, 128}, {254.6f, 255}, {1e30f, 255},   {kInf, 255}};
    for (const Case& c : cases) EXPECT_EQ(pictures::ChannelByte(c.value), c.byte) << c.value;
}

// Each case draws on a 36 x 16 picture with floats that once reached a conversion, and
// says how many pixels it changes: none when the shape is skipped, some when it is
// clipped to what lies on the picture.
TEST(PixelBoundary, HostileShapesAreSkippedOrClipped)
{
    struct Case {
        const char* what;
        void (*draw)(Picture&);
        bool drawsSomething;
    };
    const Case cases[] = {
        {"a line across the picture between the largest floats, whose length no float holds",
         [](Picture& p) { pictures::DrawLine(p, -kMax, 8.0f, kMax, 8.0f, 2.0f, kWhite); }, true},
        {"a line to infinity",
         [](Picture& p) { pictures::DrawLine(p, 0.0f, 8.0f, kInf, 8.0f, 2.0f, kWhite); }, false},
        {"a line of infinite width", [](Picture& p) { pictures::DrawLine(p, 0.0f, 8.0f, 30.0f, 8.0f, kInf, kWhite); },
         false},
        {"a disc of the smallest radius, whose shading divides by it",
         [](Picture& p) {
             pictures::FillShadedDisc(p, 18.6f, 8.5f, kTiny, [](float dx, float dy) {
                 return Rgba{pictures::ChannelByte(dx * 255.0f), pictures::ChannelByte(dy * 255.0f), 255, 255};
             });
         },
         true},
        {"a disc at not a number", [](Picture& p) { pictures::FillShadedDisc(p, kNaN, 8.0f, 4.0f, [](float, float) { return kWhite; }); }, false},
        {"a rectangle from minus infinity", [](Picture& p) { pictures::FillRect(p, -kInf, 0.0f, 10.0f, 10.0f, kWhite); },
         false},
        {"a rectangle over everything from the largest floats",
         [](Picture& p) { pictures::FillRect(p, -kMax, -kMax, kMax, kMax, kWhite); }, true},
        {"a polygon far past the picture's reach",
         [](Picture& p) { pictures::FillConvexPolygon(p, {{-1e30f, -1e30f}, {1e30f, -1e30f}, {0.0f, 1e30f}}, kWhite); },
         true},
        {"a blend at a coverage that is not a number", [](Picture& p) { p.Blend(3, 3, kWhite, kNaN); }, false},
        {"a textured triangle whose texture coordinates are not numbers",
         [](Picture& p) {
             static const std::uint8_t texel[4] = {255, 255, 255, 255};
             const pictures::Texture texture{texel, 1, 1};
             pictures::RasterVertex a, b, c;
             a.x = 0, a.y = 0, b.x = 36, b.y = 0, c.x = 0, c.y = 16;
             a.colour = b.colour = c.colour = kWhite;
             a.u = b.u = c.u = kNaN;
             pictures::FillTriangle(p, a, b, c, &texture, pictures::ClipRect{0, 0, 36, 16});
         },
         false},
        {"a triangle clipped to a rectangle that is not a number",
         [](Picture& p) {
             pictures::RasterVertex a, b, c;
             a.x = 0, a.y = 0, b.x = 36, b.y = 0, c.x = 0, c.y = 16;
             a.colour = b.colour = c.colour = kWhite;
             pictures::FillTriangle(p, a, b, c, nullptr, pictures::ClipRect{kNaN, 0, 36, 16});
         },
         false},
    };
    for (const Case& c : cases) {
        Picture picture(36, 16, kBlack);
        c.draw(picture);
        EXPECT_EQ(CountChanged(picture, kBlack) > 0, c.drawsSomething) << c.what;
    }
}

// Texts placed through the picture code's own interface: anchored past the picture's
// reach, or at sizes far beyond any the plugin draws, they are not drawn at all.
TEST(PixelBoundary, TextsBeyondReachOrOfNoUsableSizeAreNotDrawn)
{
    pictures::Font font;
    ASSERT_TRUE(font.Load(pictures::kDefaultFontPath));
    struct Case {
        float x, y, height, widthScale;
        bool drawn;
    };
    const Case cases[] = {
        {2.0f, 0.0f, 14.0f, 1.0f, true},         // the control: an ordinary text
        {2.147e9f, 0.0f, 14.0f, 1.0f, false},    // where a camera with no field of view puts it
        {-kMax, 0.0f, 14.0f, 1.0f, false},       {2.0f, kNaN, 14.0f, 1.0f, false},
        {2.0f, 0.0f, 36e33f, 1.0f, false},       // a scale near 1e33
        {2.0f, 0.0f, 14.0f, 1e33f, false},       {2.0f, 0.0f, kInf, 1.0f, false},
        {2.0f, 0.0f, -14.0f, 1.0f, false},       {2.0f, 0.0f, kTiny, 1.0f, false},
        {2.0f, 0.0f, 4e-37f, 4.4e37f, false},    // tiny tall and wide beyond measure: nothing to see
    };
    for (const Case& c : cases) {
        Picture picture(36, 16, kBlack);
        font.Draw(picture, c.x, c.y, c.height, c.widthScale, "Wg", kWhite);
        EXPECT_EQ(CountChanged(picture, kBlack) > 0, c.drawn) << c.x << " " << c.y << " " << c.height << " " << c.widthScale;
    }
}

} // namespace
