#include <imgui.h>

#include "plugin/SlamforgePlugin.h"
#include "plugin/setting_limits.h"

namespace {

const char kPageTitle[] = "Slamforge";

// The legacy slider call's plain linear response.
constexpr float kLinearSliderPower = 1.0f;

// One slider of the page, top to bottom. Every slider starts at 0.
struct SliderRow {
    const char* label;
    float SlamforgePlugin::*field;
    float max;
    const char* format;
};

const SliderRow kSliderRows[] = {
    {"Target Speed (KPH)", &SlamforgePlugin::targetSpeedKph, slamforge::kMaxTargetSpeedKph, "%.1f"},
    {"Post-Pinch Lift (UU/s)", &SlamforgePlugin::liftUps, slamforge::kMaxLiftSliderUps, "%.1f"},
    {"Max Ball Height (UU)", &SlamforgePlugin::maxBallHeight, slamforge::kMaxBallHeightUu, "%.1f"},
    {"Direction Blend", &SlamforgePlugin::directionBlend, slamforge::kMaxDirectionBlend, "%.2f"},
};

} // namespace

// The widgets write the settings record directly; what they return is not needed, and a
// value the console put outside a slider's range stays until that slider is moved.
void SlamforgePlugin::DrawSettingsPage()
{
    // Until the host hands over its context there is nothing to draw on.
    if (ImGui::GetCurrentContext() == nullptr) return;

    ImGui::Checkbox("Plugin Enabled", &enabled);
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    for (const SliderRow& row : kSliderRows)
        ImGui::SliderFloat(row.label, &(this->*row.field), 0.0f, row.max, row.format, kLinearSliderPower);
}

std::string SlamforgePlugin::GetPageTitle() { return kPageTitle; }

// The context is the host's: the module works on it and never creates or destroys one.
void SlamforgePlugin::AdoptGuiContext(std::uintptr_t context)
{
    ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(context));
}
