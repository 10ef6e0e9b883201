/*
 * Draws the Ball window: the ball's current speed from the host, whether the TouchWatch's last
 * touch changed the ball's velocity, and the UI frame rate.
 */
#include <imgui.h>

#include "playground/touches.h"
#include "playground/flight.h"
#include "playground/windows.h"

namespace playground {
namespace {

const ImVec4 kChangedColour{0.3f, 0.9f, 0.4f, 1.0f};
const ImVec4 kKeptColour{0.95f, 0.75f, 0.3f, 1.0f};

} // namespace

void BallWindow(const standin::Host& host, const TouchWatch& touches, Transcript& transcript, int windowWidth)
{
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(windowWidth) - 250.0f, 10.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(240.0f, 110.0f), ImGuiCond_FirstUseEver);
    if (BeginWindow("Ball", "ball", transcript)) {
        // A ball id of 0 is taken to mean there is no ball, so no velocity is read.
        if (host.Ball() != 0)
            ImGui::Text("Speed: %.0f km/h", double(SpeedKph(host.Velocity(host.Ball()))));
        else
            ImGui::TextDisabled("No ball.");
        if (!touches.touched)
            ImGui::TextDisabled("No touch yet.");
        else if (touches.lastChanged)
            ImGui::TextColored(kChangedColour, "Last touch changed its velocity.");
        else
            ImGui::TextColored(kKeptColour, "Last touch left its velocity.");
        ImGui::TextDisabled("%.0f frames a second", double(ImGui::GetIO().Framerate));
    }
    // End is called even when BeginWindow returns false, keeping Dear ImGui's rule that every
    // Begin is paired with an End.
    ImGui::End();
}

} // namespace playground
