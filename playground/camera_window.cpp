#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>

#include "playground/camera_settings.h"
#include "playground/play.h"
#include "playground/transcript.h"
#include "playground/windows.h"

namespace playground {
namespace {

constexpr float kLinearSliderPower = 1.0f;  // Dear ImGui 1.86's legacy overload: 1 is a linear slider

} // namespace

bool CameraWindow(PlayState& play, const std::string& settingsPath, Transcript& transcript, int windowWidth)
{
    bool changed = false;
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(windowWidth) - 370.0f, 230.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 190.0f), ImGuiCond_FirstUseEver);
    if (BeginWindow("Camera", "camera", transcript)) {
        ImGui::Checkbox("Ball camera (Space)", &play.ballCamera);
        const ImVec2 box = ImGui::GetItemRectMin();
        const float half = ImGui::GetFrameHeight() * 0.5f;
        transcript.Place("ball-camera", box.x + half, box.y + half);
        for (const CameraSetting& setting : CameraSettings()) {
            float& value = play.playerCamera.*(setting.field);
            ImGui::SetNextItemWidth(200.0f);
            // A Ctrl+click types any number: brought back inside the range, not a number to the default.
            if (ImGui::SliderFloat(setting.label, &value, setting.min, setting.max, setting.format, kLinearSliderPower))
                value = std::isnan(value) ? DefaultPlayerCamera().*(setting.field)
                                          : std::clamp(value, setting.min, setting.max);
            changed = changed || ImGui::IsItemDeactivatedAfterEdit();
            // The slider's left end, a little in: a click there sets about its least value.
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            transcript.Place(std::string("camera-") + setting.name, min.x + 8.0f, (min.y + max.y) * 0.5f);
        }
        if (ImGui::Button("Defaults")) {
            play.playerCamera = DefaultPlayerCamera();
            changed = true;
        }
        ImGui::TextDisabled("Kept in %s", settingsPath.empty() ? "(no folder: not kept)" : settingsPath.c_str());
    }
    ImGui::End();
    return changed;
}

} // namespace playground
