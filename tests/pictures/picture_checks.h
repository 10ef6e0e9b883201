#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/canvas_text.h"
#include "pictures/font.h"
#include "pictures/picture.h"

// Reading pictures back: the font the frame pictures write in, and where and how much
// of a colour a picture shows.

// The font, read once; the test fails when it cannot be read.
inline const pictures::Font& TestFont()
{
    static const pictures::Font font = [] {
        pictures::Font loaded;
        EXPECT_TRUE(loaded.Load(pictures::kDefaultFontPath)) << pictures::kDefaultFontPath;
        return loaded;
    }();
    return font;
}

// How many pixels differ from the background.
inline int CountChanged(const pictures::Picture& picture, pictures::Rgba background)
{
    int changed = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) changed += picture.At(x, y) != background ? 1 : 0;
    return changed;
}

// Each of red, green and blue within the tolerance.
inline bool Near(pictures::Rgba a, pictures::Rgba b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
    int Width() const { return std::max(0, x1 - x0); }
    int Height() const { return std::max(0, y1 - y0); }
};

// The smallest box holding every pixel that differs from the background; empty if none.
inline Box InkBox(const pictures::Picture& picture, pictures::Rgba background)
{
    Box box{picture.Width(), picture.Height(), 0, 0};
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (picture.At(x, y) == background) continue;
            box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
        }
    }
    return box;
}

// Pixels of the box near the colour.
inline int CountNear(const pictures::Picture& picture, Box box, pictures::Rgba colour, int tolerance)
{
    int count = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, picture.Height()); ++y) {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, picture.Width()); ++x) {
            count += Near(picture.At(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// Where a text drawn at (x, y) with this scale lies: its advance wide, its line tall.
inline Box TextBox(int x, int y, const std::string& text, float scale)
{
    const float height = pictures::kTextPixelsAtScale1 * scale;
    std::vector<pictures::GlyphPlace> none;  // placed from 0 on no picture: only the width is wanted
    const float width = TestFont().Place(0.0f, 0.0f, height, 1.0f, text, 0, 0, none);
    return Box{x, y, x + static_cast<int>(width), y + static_cast<int>(height)};
}
