#include <imgui.h>

#include "playground/drive.h"
#include "playground/windows.h"

namespace playground {
namespace {

// One row of the table: what it does, wrapped, then its keys and its pad's buttons.
void ControlRow(const char* name, const char* keyNames, const char* padNames)
{
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextWrapped("%s", name);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(keyNames);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(padNames);
}

} // namespace

void ControlsWindow(const std::vector<ControlBinding>& controls, const std::vector<ViewBinding>& views,
                    Transcript& transcript, int windowWidth, int windowHeight)
{
    // Bottom right, clear of the scene's middle where the banner and the ball show.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(windowWidth) - 490.0f, static_cast<float>(windowHeight) - 250.0f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(480.0f, 240.0f), ImGuiCond_FirstUseEver);
    if (BeginWindow("Controls", "controls", transcript)) {
        // The keys' and the pad's columns as wide as their longest name; what a control
        // does takes the rest, wrapped.
        if (ImGui::BeginTable("controls", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
            ImGui::TableSetupColumn("does", ImGuiTableColumnFlags_WidthStretch);
            ImGui::TableSetupColumn("keys, mouse");
            ImGui::TableSetupColumn("gamepad");
            ImGui::TableHeadersRow();
            for (const ControlBinding& row : controls) ControlRow(row.name, row.keyNames, row.padNames);
            // The view keys after the car's: they change what is seen, not the car.
            for (const ViewBinding& row : views) ControlRow(row.name, row.keyNames, row.padNames);
            ImGui::EndTable();
        }
        ImGui::TextDisabled("Pad: left stick steers, pitches, yaws; triggers drive.");
        ImGui::TextDisabled("Orbit: middle button dragged, wheel nearer or farther.");
    }
    ImGui::End();
}

} // namespace playground
