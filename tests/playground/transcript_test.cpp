// The playground's `--log` transcript.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playground/transcript.h"
#include "standin/standin_host.h"

namespace {

// The transcript the playground's tests read: a place once per control, the overlay only
// when its calls change, the state only when it changes.
TEST(Transcript, WritesEachChangeOnce)
{
    // Everything the transcript writes lands in this stream, which is checked whole at the end.
    std::ostringstream out;
    playground::Transcript transcript(&out);
    transcript.Place("page-checkbox", 27.9f, 46.5f);
    // A second place of the same control writes nothing. The first is written with its coordinates
    // cut to whole numbers, so 27.9 and 46.5 become 27 46.
    transcript.Place("page-checkbox", 100.0f, 100.0f);

    standin::CanvasCall colour;
    colour.kind = standin::CanvasCall::Kind::Color;
    // Only green and alpha are set, so the colour line shows red and blue as 0.
    colour.green = 220;
    colour.alpha = 255;
    standin::CanvasCall text;
    text.kind = standin::CanvasCall::Kind::Text;
    text.text = "Ball SF Activated! (200 KPH)";
    // 1.4f is written to nine significant digits as 1.39999998.
    text.xScale = text.yScale = 1.4f;
    // Frame 2 repeats frame 1's calls and writes nothing, not even its frame line. Frame 3 moves
    // the text, so its calls are written again. Frame 4's empty list still changes the calls, so
    // its frame line appears.
    transcript.Frame({colour, text}, 1);
    transcript.Frame({colour, text}, 2);
    text.position.Y = 403;
    transcript.Frame({colour, text}, 3);
    transcript.Frame({}, 4);

    transcript.State(false, 0, playground::CameraMode::Follow, false);
    transcript.State(true, 1, playground::CameraMode::Script, false);
    // The same state a second time writes nothing.
    transcript.State(true, 1, playground::CameraMode::Script, false);
    transcript.State(false, 0, playground::CameraMode::Orbit, false);
    // The ball camera over a mode, the mode changed under it, then off again.
    transcript.State(false, 0, playground::CameraMode::Orbit, true);
    // While the ball camera is on, changing the mode under it writes nothing. Turning the ball
    // camera off then writes the current mode, follow.
    transcript.State(false, 0, playground::CameraMode::Follow, true);
    transcript.State(false, 0, playground::CameraMode::Follow, false);
    transcript.WindowsShown(true);
    // Only the switch to hidden is written, and the repeat adds nothing.
    transcript.WindowsShown(false);
    transcript.WindowsShown(false);
    transcript.BallInView(true);
    // Each flip of the ball's visibility writes a line, but the repeated false does not.
    transcript.BallInView(false);
    transcript.BallInView(false);
    transcript.BallInView(true);
    // A touch is written on every call, as changed or kept by the flag, and 250.0 is shown as 250.
    transcript.Touch(true, Vector{0.0f, 5548.25146f, 284.789642f});
    transcript.Touch(false, Vector{0.0f, 250.0f, 0.0f});

    EXPECT_EQ(out.str(), "ui: page-checkbox 27 46\n"
                         "draw: color 0 220 0 255\n"
                         "draw: text 1.39999998 1.39999998 Ball SF Activated! (200 KPH)\n"
                         "view: frame 1\n"
                         "draw: color 0 220 0 255\n"
                         "draw: text 1.39999998 1.39999998 Ball SF Activated! (200 KPH)\n"
                         "view: frame 3\n"
                         "view: frame 4\n"
                         "world: paused\n"
                         "world: slow motion 1/2\n"
                         "camera: as placed\n"
                         "world: running\n"
                         "world: slow motion 1\n"
                         "camera: orbit\n"
                         "camera: ball\n"
                         "camera: follow\n"
                         "ui: windows hidden\n"
                         "camera: ball out of view\n"
                         "camera: ball in view\n"
                         "touch: changed 0 5548.25146 284.789642\n"
                         "touch: kept 0 250 0\n");
}

} // namespace
