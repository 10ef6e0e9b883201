#include "standin/gui_host.h"

#include <cstdint>
#include <string>

namespace standin {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The page fills the host's screen, where the host put it, at the size it set.
constexpr ImGuiWindowFlags kPageWindowFlags =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoSavedSettings;

} // namespace

GuiHost::GuiHost(int width, int height)
{
    IMGUI_CHECKVERSION();
    ImGuiContext* const previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = kFrameSeconds;
    // Nothing of the stand-in's GUI is written to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The host's own key codes are the library's key numbers.
    for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = key;

    // Building the atlas here is what lets frames run with no renderer behind them.
    unsigned char* pixels = nullptr;
    int atlasWidth = 0;
    int atlasHeight = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);

    ImGui::SetCurrentContext(previous);
}

GuiHost::~GuiHost() { ImGui::DestroyContext(context_); }

void GuiHost::SetMouse(float x, float y, bool leftDown)
{
    mouse_ = ImVec2(x, y);
    leftDown_ = leftDown;
}

void GuiHost::SetCtrl(bool down) { ctrlDown_ = down; }

void GuiHost::TypeText(const std::string& utf8) { typed_ += utf8; }

void GuiHost::PressEnter() { enterTap_ = true; }

ImDrawData* GuiHost::DrawPage(BakkesMod::Plugin::PluginSettingsWindow& page)
{
    ImGui::SetCurrentContext(context_);
    if (adoptedBy_ != &page) {
        page.AdoptGuiContext(reinterpret_cast<std::uintptr_t>(context_));
        adoptedBy_ = &page;
    }

    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = kFrameSeconds;
    io.MousePos = mouse_;
    io.MouseDown[0] = leftDown_;
    io.KeyCtrl = ctrlDown_;
    io.KeysDown[io.KeyMap[ImGuiKey_Enter]] = enterTap_;
    enterTap_ = false;
    io.AddInputCharactersUTF8(typed_.c_str());
    typed_.clear();

    ImGui::NewFrame();
    const std::string title = page.GetPageTitle();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    if (ImGui::Begin(title.c_str(), nullptr, kPageWindowFlags)) page.DrawSettingsPage();
    ImGui::End();
    ImGui::Render();
    return ImGui::GetDrawData();
}

} // namespace standin
