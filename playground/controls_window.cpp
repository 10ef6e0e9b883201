#include <imgui.h>

#include "playground/drive.h"
#include "playground/windows.h"

namespace playground {

void ControlsWindow(const std::vector<ControlBinding>& controls, int windowWidth, int windowHeight)
{
    // Bottom right, clear of the scene's middle where the banner and the ball show.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(windowWidth) - 360.0f, static_cast<float>(windowHeight) - 190.0f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(350.0f, 180.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Controls")) {
        if (ImGui::BeginTable("controls", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_Resizable)) {
            ImGui::TableSetupColumn("does");
            ImGui::TableSetupColumn("keys, mouse");
            ImGui::TableSetupColumn("gamepad");
            ImGui::TableHeadersRow();
            for (const ControlBinding& row : controls) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(row.name);
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(row.keyNames);
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(row.padNames);
            }
            ImGui::EndTable();
        }
        ImGui::TextDisabled("Pad: left stick steers, pitches, yaws; triggers drive.");
        ImGui::TextDisabled("Camera: C; orbit: middle button dragged.");
    }
    ImGui::End();
}

} // namespace playground
