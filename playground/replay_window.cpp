/*
 * Draws the Replay window: the seconds kept, the folder, the two save buttons and the recorded
 * length. It edits the ReplayState's seconds and folder in place, but returns a button press as a
 * ReplayAsk for the caller to act on. The centre of each control is given to the transcript under
 * a fixed name.
 */
#include <algorithm>
#include <string>

#include <imgui.h>

#include "playground/replay.h"
#include "playground/transcript.h"
#include "playground/windows.h"

namespace playground {

ReplayAsk ReplayWindow(ReplayState& replay, Transcript& transcript, int windowWidth)
{
    ReplayAsk ask = ReplayAsk::Nothing;
    // At the right, under the Ball window, clear of the middle of the scene.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(windowWidth) - 370.0f, 110.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 110.0f), ImGuiCond_FirstUseEver);
    if (BeginWindow("Replay", "replay", transcript)) {
        ImGui::SetNextItemWidth(100.0f);
        // A typed or stepped value is clamped to 0..kMaxReplaySeconds; 0 keeps the whole session.
        if (ImGui::InputInt("seconds kept (0: all)", &replay.seconds))
            replay.seconds = std::clamp(replay.seconds, 0, kMaxReplaySeconds);
        ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        // The point is 30 pixels into the input box, halfway down it.
        transcript.Place("replay-seconds", min.x + 30.0f, (min.y + max.y) * 0.5f);
        ImGui::SetNextItemWidth(-60.0f);
        // The folder is edited in its fixed buffer, and the size passed keeps the text within it.
        ImGui::InputText("folder", replay.folder, sizeof replay.folder);
        if (ImGui::Button("Save replay (F5)")) ask = ReplayAsk::SaveReplay;
        min = ImGui::GetItemRectMin();
        max = ImGui::GetItemRectMax();
        transcript.Place("replay-save", (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        ImGui::SameLine();
        // Disabled while a clip job runs, as SaveClip would refuse it anyway.
        ImGui::BeginDisabled(replay.clip.Running());
        if (ImGui::Button("Save clip (F6)")) ask = ReplayAsk::SaveClip;
        ImGui::EndDisabled();
        // Read after EndDisabled, the last item is still the clip button, so these are its bounds.
        min = ImGui::GetItemRectMin();
        max = ImGui::GetItemRectMax();
        transcript.Place("clip-save", (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        ImGui::SameLine();
        // The recorded steps divided by world::kStepsPerSecond, shown in seconds to one decimal
        // place.
        ImGui::TextDisabled("%.1f s recorded", static_cast<double>(replay.recorder.Steps()) / world::kStepsPerSecond);
    }
    ImGui::End();
    return ask;
}

} // namespace playground
