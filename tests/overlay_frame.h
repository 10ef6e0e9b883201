#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/standin_host.h"
#include "tests/handle_balance.h"
#include "tests/plugin_fixture.h"

// What the overlay tests read back from a frame: each text with the colour and the
// position in force when it was drawn.
struct DrawnText {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    Vector2 position;
    std::string text;
    float xScale = 0.0f, yScale = 0.0f;
    bool dropShadow = false, wrapText = false;
};

inline bool operator==(const DrawnText& a, const DrawnText& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
           a.position.X == b.position.X && a.position.Y == b.position.Y && a.text == b.text &&
           a.xScale == b.xScale && a.yScale == b.yScale && a.dropShadow == b.dropShadow && a.wrapText == b.wrapText;
}

inline void PrintTo(const DrawnText& t, std::ostream* os)
{
    *os << '"' << t.text << "\" rgba(" << int(t.red) << ',' << int(t.green) << ',' << int(t.blue) << ','
        << int(t.alpha) << ") at (" << t.position.X << ',' << t.position.Y << ") scale " << t.xScale << 'x'
        << t.yScale << " flags " << t.dropShadow << t.wrapText;
}

inline std::vector<DrawnText> DrawnTexts(const standin::Host& host)
{
    std::vector<DrawnText> texts;
    standin::Pen pen;
    for (const standin::CanvasCall& call : host.CanvasCalls()) {
        if (!standin::ApplyToPen(pen, call)) continue;
        texts.push_back(DrawnText{pen.red, pen.green, pen.blue, pen.alpha, pen.position, call.text, call.xScale,
                                  call.yScale, call.dropShadow, call.wrapText});
    }
    return texts;
}

inline std::string ActivationText(const std::string& number) { return "Ball SF Activated! (" + number + " KPH)"; }

inline DrawnText CreditLine(Vector2 position)
{
    return DrawnText{200, 200, 200, 200, position, "Made by quorin.", 1.4f, 1.4f, true, true};
}

inline DrawnText Banner(Vector2 position, const std::string& number = "200")
{
    return DrawnText{0, 220, 60, 255, position, ActivationText(number), 1.4f, 1.4f, true, true};
}

constexpr std::int64_t kNsPerSecond = 1000000000;
constexpr std::int64_t kNsPerMs = 1000000;

// A plugin on the stand-in host, with the test clock in place of the monotonic one.
class OverlayTest : public ClockedPluginTest {
protected:
    // What a boost leaves behind for the overlay.
    void ArmBanner(std::int64_t atNs)
    {
        plugin->bannerActive = true;
        plugin->bannerStart = atNs;
    }

    // Draws one frame and returns its texts; every handle of the frame must be gone.
    std::vector<DrawnText> Frame()
    {
        host.DrawFrame();
        EXPECT_TRUE(HandlesBalanced(host));
        return DrawnTexts(host);
    }

    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> names;
        for (const standin::HostCall& call : standin::HostOperations(host.Calls())) names.push_back(call.operation);
        return names;
    }

    int CallCount(const std::string& operation) const
    {
        int count = 0;
        for (const standin::HostCall& call : host.Calls()) count += operation == call.operation ? 1 : 0;
        return count;
    }
};
