#pragma once

#include <cfloat>
#include <string>
#include <string_view>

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

// The plugin's settings as its page shows them: on or off, then target speed (km/h),
// lift (UU/s), highest ball (UU) and blend, in the order of kPageSettingRows.
struct PageSettings {
    bool known = false;  // every row was found on the page
    bool enabled = true;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
// The page's rows by their labels, each with the console command that sets the same
// setting: the one place the host names them (the module's page draws them from its own).
struct PageSettingRow {
    const char* label;    // the page's slider
    const char* command;  // the console command that sets the same value
};
constexpr PageSettingRow kPageSettingRows[4] = {{"Target Speed (KPH)", "sf_setspeed"},
                                                {"Post-Pinch Lift (UU/s)", "sf_setlift"},
                                                {"Max Ball Height (UU)", "sf_setheight"},
                                                {"Direction Blend", "sf_setblend"}};
constexpr PageSettingRow kPageEnabledRow = {"Plugin Enabled", "sf_toggle"};  // a checkbox; the command flips it

// The settings read from the text the page drew (Dear ImGui's log of it): a checkbox
// shown as "[x] Plugin Enabled" or "[ ] Plugin Enabled", a slider as "{ 200.0 } Target
// Speed (KPH)". Unknown (known false) when a row is missing.
PageSettings ReadPageSettings(std::string_view pageText);

// Draws the page's widgets (page.DrawSettingsPage()) into the window being drawn on the
// current context, and reads the settings they show. The page is the only place the host
// can learn them: the module keeps them in its own record (it registers no console
// variable, and its number commands log nothing), and a player changes them on the page
// itself, through no command the host would see. So the text the page draws is caught
// with Dear ImGui's public log, logging "to the clipboard" through a clipboard hook
// swapped in for the draw: the player's clipboard is left as it was. The text is left in
// `pageText` (its buffer reused from one draw to the next).
PageSettings DrawPageReadingSettings(BakkesMod::Plugin::PluginSettingsWindow& page, std::string& pageText);

} // namespace standin
