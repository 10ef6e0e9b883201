#include <imgui.h>

#include "host/shield.h"
#include "plugin/SlamforgePlugin.h"
#include "plugin/clamp.h"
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

// The widgets write the settings record directly. A Ctrl+click lets the player type any
// number into a slider, which the widget stores as typed (1e37 overflows the shot into a NaN
// velocity), so every edit is brought back inside the slider's range, NaN to the top. An
// untouched slider leaves its field alone: a lift the console set beyond its range stays
// until that slider is moved.
void SlamforgePlugin::DrawSettingsPage() noexcept
{
    // Until the host hands over its context there is nothing to draw on.
    if (ImGui::GetCurrentContext() == nullptr) return;

    host::Shielded([this] {
        ImGui::Checkbox("Plugin Enabled", &enabled);
        ImGui::Spacing();
        ImGui::Separator();
        ImGui::Spacing();
        for (const SliderRow& row : kSliderRows) {
            float& value = this->*row.field;
            if (ImGui::SliderFloat(row.label, &value, 0.0f, row.max, row.format, kLinearSliderPower))
                value = slamforge::Clamp(value, 0.0f, row.max);
        }
    });
}

// A title that cannot be made is an empty one.
std::string SlamforgePlugin::GetPageTitle() noexcept
{
    try {
        return kPageTitle;
    } catch (...) {
        return {};
    }
}

// The context is the host's: the module works on it and never creates or destroys one.
void SlamforgePlugin::AdoptGuiContext(std::uintptr_t context) noexcept
{
    ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(context));
}
