/*
 * Draws the Situations window: one button for each situation, three to a row, and the pause, step,
 * speed and camera controls, which edit PlayState in place. A pressed situation is returned, not
 * placed, for the caller to act on. While a script plays, the situation, clock and speed controls
 * are disabled, but the camera stays usable.
 */
#include <imgui.h>

#include "playground/play.h"
#include "playground/transcript.h"
#include "playground/windows.h"

namespace playground {
namespace {

// Combo's name callback; the index comes from Combo and stays below kSlowMotionCount.
bool SlowMotionName(void* /*data*/, int index, const char** name)
{
    *name = kSlowMotions[index].name;
    return true;
}

} // namespace

const Situation* SituationsWindow(PlayState& play, Transcript& transcript)
{
    const Situation* chosen = nullptr;
    ImGui::SetNextWindowPos(ImVec2(10.0f, 180.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(500.0f, 150.0f), ImGuiCond_FirstUseEver);
    if (BeginWindow("Situations", "situations", transcript)) {
        ImGui::BeginDisabled(play.scriptPlaying);
        int index = 0;
        for (const Situation& situation : Situations()) {
            // Indexes 0, 3 and 6 start a new row; every other button joins the row before it.
            if (index++ % 3 != 0) ImGui::SameLine();
            if (ImGui::Button(situation.name)) chosen = &situation;
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            transcript.Place(ButtonName(situation), (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        }
        ImGui::Checkbox("Pause (P)", &play.clock.paused);
        ImGui::SameLine();
        if (ImGui::Button("Step (N)")) {
            // Step pauses the clock and asks for a single step.
            play.clock.paused = true;
            play.clock.stepOnce = true;
        }
        ImGui::SameLine();
        ImGui::SetNextItemWidth(70.0f);
        ImGui::Combo("Speed (T)", &play.slowMotion, SlowMotionName, nullptr, kSlowMotionCount);
        ImGui::EndDisabled();
        // Combo works on an int, so the enum is copied out and written back only when the choice
        // changes.
        int mode = static_cast<int>(play.cameraMode);
        ImGui::SetNextItemWidth(120.0f);
        if (ImGui::Combo("Camera (C)", &mode, kCameraModeNames, IM_ARRAYSIZE(kCameraModeNames)))
            play.cameraMode = static_cast<CameraMode>(mode);
        if (play.scriptPlaying) ImGui::TextDisabled("A script is playing.");
    }
    ImGui::End();
    return chosen;
}

} // namespace playground
