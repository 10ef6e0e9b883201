/*
 * Checks the GIF animation writer and its helpers: Shrink averaging blocks of pixels, ChangedRect
 * bounding what differs between two pictures, and a full write through GifAnimation read back with
 * stb. The writer is driven as Open, then AddFrame for each frame, then Close, each reporting
 * failure through the error string.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "pictures/animation.h"
#include "tests/pictures/gif_read_back.h"
#include "tests/test_files.h"

namespace {

using pictures::Picture;
using pictures::Rgba;

constexpr Rgba kSky{70, 118, 184, 255};
constexpr Rgba kBall{222, 222, 228, 255};

Rgba PixelOf(const ReadBack& back, int frame, int x, int y)
{
    // Frames lie one after another, each height rows of width RGBA pixels; frame 1 at (2, 3) in a
    // 16 by 8 picture starts at ((1*8+3)*16+2)*4 = 712.
    const unsigned char* p = &back.rgba[((static_cast<std::size_t>(frame) * back.height + y) * back.width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

TEST(Animation, ShrinkAveragesEachBlock)
{
    Picture picture(5, 3, Rgba{0, 0, 0, 255});
    picture.Set(0, 0, Rgba{255, 255, 255, 255});
    picture.Set(4, 2, Rgba{200, 100, 0, 255});
    // A factor of 2 on 5 by 3 gives 3 by 2: edge blocks hold fewer pixels and average only those,
    // and 255/4 = 63.75 is expected as 64, so the average rounds to nearest.
    const Picture small = pictures::Shrink(picture, 2);
    ASSERT_EQ(small.Width(), 3);
    ASSERT_EQ(small.Height(), 2);
    EXPECT_EQ(small.At(0, 0), (Rgba{64, 64, 64, 255}));  // one white pixel in four
    EXPECT_EQ(small.At(1, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(small.At(2, 1), (Rgba{200, 100, 0, 255}));  // a corner block of one pixel
}

TEST(Animation, ChangedRectHoldsEveryChangedPixel)
{
    Picture before(8, 6, kSky), after(8, 6, kSky);
    // Identical pictures give an empty rectangle.
    EXPECT_EQ(pictures::ChangedRect(before, after).width, 0);
    after.Set(2, 1, kBall);
    after.Set(5, 4, kBall);
    // Changes at (2,1) and (5,4) span x 2 to 5 and y 1 to 4, so both sides are 4.
    const pictures::PixelRect rect = pictures::ChangedRect(before, after);
    EXPECT_EQ(rect.x, 2);
    EXPECT_EQ(rect.y, 1);
    EXPECT_EQ(rect.width, 4);
    EXPECT_EQ(rect.height, 4);
}

// A ball moving across the sky, a frame that changes nothing, and the ball again: read
// back, every frame shows what was drawn (within the colour reduction) for its time.
TEST(Animation, FramesReadBackAsDrawnAndForTheirTime)
{
    const ScratchFolder scratch;
    const std::string path = (scratch / "animation.gif").string();
    std::vector<Picture> frames;
    // The second and third positions are both 5, so the third frame repeats the second exactly.
    for (int x : {1, 5, 5, 9}) {
        Picture frame(16, 8, kSky);
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) frame.Set(x + dx, 3 + dy, kBall);
        frames.push_back(frame);
    }
    const int delays[] = {3, 4, 10, 3};
    pictures::GifAnimation animation;
    std::string error;
    ASSERT_TRUE(animation.Open(path, 16, 8, error)) << error;
    for (std::size_t i = 0; i < frames.size(); ++i) ASSERT_TRUE(animation.AddFrame(frames[i], delays[i], error)) << error;
    ASSERT_TRUE(animation.Close(error)) << error;

    const ReadBack back = ReadGif(path);
    ASSERT_EQ(back.frames, 4);
    ASSERT_EQ(back.width, 16);
    ASSERT_EQ(back.height, 8);
    for (int f = 0; f < 4; ++f) {
        // The delays passed are in hundredths of a second, and stb reports milliseconds.
        EXPECT_EQ(back.delays[f], delays[f] * 10) << f;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Rgba want = frames[f].At(x, y), got = PixelOf(back, f, x, y);
                // giflib's colour reduction keeps 5 bits a channel.
                EXPECT_LE(std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)}), 8)
                    << "frame " << f << " at " << x << "," << y;
            }
        }
    }
}

TEST(Animation, WhatCannotBeWrittenIsSaid)
{
    pictures::GifAnimation animation;
    std::string error;
    EXPECT_FALSE(animation.Open("/nonexistent/folder/a.gif", 16, 8, error));
    EXPECT_FALSE(error.empty());
    const ScratchFolder scratch;
    // A zero width is refused, and AddFrame then fails with no open file.
    EXPECT_FALSE(animation.Open((scratch / "empty.gif").string(), 0, 8, error));
    EXPECT_FALSE(animation.AddFrame(Picture(16, 8), 3, error));
}

} // namespace
