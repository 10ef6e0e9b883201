/*
 * Turns a recorded list of canvas calls into positioned, coloured texts and draws them with a
 * Font, in list order. A pen starting white at (0, 0) carries colour and position from call to
 * call, and only calls for which ApplyToPen returns true produce text.
 */
#include "pictures/canvas_text.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// A drop shadow sits this share of the text's height below and right of the text.
constexpr float kTextShadowOffsetPerPixel = 1.0f / 18.0f;
constexpr float kTextShadowAlphaShare = 0.6f;
constexpr standin::Pen kDefaultPen{255, 255, 255, 255, {}};  // white at (0, 0)

} // namespace

std::vector<CanvasText> CanvasTextsOf(const std::vector<standin::CanvasCall>& calls)
{
    std::vector<CanvasText> texts;
    standin::Pen pen = kDefaultPen;
    for (const standin::CanvasCall& call : calls) {
        if (!ApplyToPen(pen, call)) continue;
        const Rgba colour{pen.red, pen.green, pen.blue, pen.alpha};
        const float height = kTextPixelsAtScale1 * call.yScale;
        // 0 when yScale is 0, so there is no division by zero.
        const float widthScale = call.yScale != 0.0f ? call.xScale / call.yScale : 0.0f;
        const float x = static_cast<float>(pen.position.X), y = static_cast<float>(pen.position.Y);
        if (call.dropShadow) {
            // At least one pixel: a 36-pixel-high text gets a shadow 2 pixels down and right.
            const float offset = std::max(1.0f, std::round(height * kTextShadowOffsetPerPixel));
            // Pushed before its text, so the text is drawn over it.
            texts.push_back(CanvasText{x + offset, y + offset, height, widthScale, call.text,
                                       WithAlpha(Rgba{0, 0, 0, colour.a}, kTextShadowAlphaShare)});
        }
        texts.push_back(CanvasText{x, y, height, widthScale, call.text, colour});
    }
    return texts;
}

void DrawCanvasCalls(Picture& picture, const std::vector<standin::CanvasCall>& calls, const Font& font)
{
    for (const CanvasText& text : CanvasTextsOf(calls))
        font.Draw(picture, text.x, text.y, text.heightPixels, text.widthScale, text.text, text.colour);
}

} // namespace pictures
