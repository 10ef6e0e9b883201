#pragma once

#include <cfloat>
#include <string>

#include <imgui.h>

#include "host/plugin_api.h"

namespace standin {

// The stand-in host's GUI: its own Dear ImGui context (made with the host's copy of the
// library, font atlas built so frames run without a screen) on which it draws a plugin's
// settings page, handing the context to the page first as the real host does.
class GuiHost {
public:
    // Creates the host's context without making it current; frames make it current.
    explicit GuiHost(int width = 640, int height = 360);
    // Destroys the context. A page that adopted it must not be drawn afterwards.
    ~GuiHost();
    GuiHost(const GuiHost&) = delete;
    GuiHost& operator=(const GuiHost&) = delete;

    ImGuiContext* Context() const { return context_; }

    // Draws one GUI frame: hands the context to the page with AdoptGuiContext before its
    // first draw (and again whenever the page object changes), then a window titled
    // page.GetPageTitle() with page.DrawSettingsPage() inside, then ImGui::Render().
    // Returns the frame's draw data (valid until the next call). The host's context stays
    // current afterwards. A page is told apart by its address: a page made anew where an
    // old one was destroyed (a reloaded module) needs a new GuiHost to be handed the context.
    ImDrawData* DrawPage(BakkesMod::Plugin::PluginSettingsWindow& page);

    // Input for the next DrawPage: mouse position in pixels, left button held or not.
    void SetMouse(float x, float y, bool leftDown);

    // Keyboard input. Ctrl stays as set for every following DrawPage, as the mouse does; the
    // text typed and an Enter tap go to the next DrawPage only (Enter is up again after it).
    // Dear ImGui's text fields drop characters typed while Ctrl is held.
    void SetCtrl(bool down);
    void TypeText(const std::string& utf8);
    void PressEnter();

private:
    ImGuiContext* context_ = nullptr;
    const BakkesMod::Plugin::PluginSettingsWindow* adoptedBy_ = nullptr;
    ImVec2 mouse_{-FLT_MAX, -FLT_MAX};  // no mouse until one is set
    bool leftDown_ = false;
    bool ctrlDown_ = false;
    std::string typed_;  // UTF-8, queued for the next frame
    bool enterTap_ = false;
};

} // namespace standin
