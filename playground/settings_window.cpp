#include <cstdint>
#include <string>

#include <imgui.h>

#include "playground/replay.h"
#include "playground/transcript.h"
#include "script/run.h"
#include "playground/windows.h"
#include "standin/gui_host.h"
#include "standin/plugin_loader.h"

namespace playground {

void SettingsWindow(hostscript::ScriptRun& run, ImGuiContext* gui, ReplayState& replay, Transcript& transcript)
{
    standin::LoadedPlugin* plugin = run.Plugin();
    BakkesMod::Plugin::PluginSettingsWindow* page = plugin != nullptr ? plugin->SettingsWindow() : nullptr;
    if (page == nullptr) return;
    // The module works on the host's context: handed over before every draw of the page,
    // since a script's `page` line or a reload may have handed it another in between.
    page->AdoptGuiContext(reinterpret_cast<std::uintptr_t>(gui));
    const std::string title = page->GetPageTitle();
    ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(500.0f, 160.0f), ImGuiCond_FirstUseEver);
    if (BeginWindow(title.c_str(), "settings", transcript)) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float half = ImGui::GetFrameHeight() * 0.5f;
        transcript.Place("page-checkbox", at.x + half, at.y + half);
        // The settings as the page now shows them: a change made on the page is recorded
        // as the console command that makes it.
        replay.recorder.PageDrawn(standin::DrawPageReadingSettings(*page, replay.pageText));
    }
    ImGui::End();
}

} // namespace playground
