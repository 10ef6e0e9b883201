#include <string>

#include <imgui.h>

#include "playground/transcript.h"
#include "playground/windows.h"

namespace playground {

namespace {
bool startCollapsed = true;
} // namespace

void StartWindowsOpen() { startCollapsed = false; }

bool BeginWindow(const char* title, const char* placeName, Transcript& transcript)
{
    // Collapsed at the start, so the scene has the screen: the title bars are the menu.
    ImGui::SetNextWindowCollapsed(startCollapsed, ImGuiCond_FirstUseEver);
    const bool open = ImGui::Begin(title);
    // The collapse arrow sits a frame padding in from the title bar's corner, a font size wide.
    const ImVec2 corner = ImGui::GetWindowPos();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float half = ImGui::GetFontSize() * 0.5f;
    transcript.Place(std::string("open-") + placeName, corner.x + style.FramePadding.x + half,
                     corner.y + style.FramePadding.y + half);
    return open;
}

} // namespace playground
