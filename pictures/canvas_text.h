#pragma once

#include <string>
#include <vector>

#include "pictures/font.h"
#include "pictures/picture.h"
#include "standin/standin_host.h"

// The texts of a frame's canvas calls, drawn over its picture at their places, colours
// and scales.
namespace pictures {

// Height in pixels, ascender to descender, of a text drawn at scale 1.0: a banner at
// scale 1.4 stands about 50 pixels tall, as a game's banner does on a 1080-line screen.
constexpr float kTextPixelsAtScale1 = 36.0f;

// A text as a frame shows it: where its line's top-left corner is, its height in pixels,
// how much its glyphs are widened, and its colour.
struct CanvasText {
    float x, y, heightPixels, widthScale;
    std::string text;
    Rgba colour;
};
// The texts of one frame's canvas calls, in drawing order: colour and position carry
// over from the calls before each text, white and (0, 0) until set. A text with a drop
// shadow comes after a dark copy of itself a little below and to the right.
std::vector<CanvasText> CanvasTextsOf(const std::vector<standin::CanvasCall>& calls);

// The texts of one frame's canvas calls: colour and position carry over from the calls
// before each text, white and (0, 0) until set. A text with a drop shadow gets a dark
// copy a little below and to the right.
void DrawCanvasCalls(Picture& picture, const std::vector<standin::CanvasCall>& calls, const Font& font);

} // namespace pictures
