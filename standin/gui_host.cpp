#include "standin/gui_host.h"

#include <algorithm>
#include <charconv>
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

namespace {

// The number that begins text[begin, end) after blanks and the brace Dear ImGui's log
// puts around a widget's frame ("{ 200.0 }"); false when none does.
bool LeadingNumber(std::string_view text, std::size_t begin, std::size_t end, float& value)
{
    while (begin < end && (text[begin] == ' ' || text[begin] == '{')) ++begin;
    std::size_t last = begin;
    while (last < end && text[last] != ' ' && text[last] != '}') ++last;
    if (last == begin) return false;
    const auto read = std::from_chars(text.data() + begin, text.data() + last, value, std::chars_format::general);
    return read.ec == std::errc() && read.ptr == text.data() + last;
}

// Dear ImGui's clipboard hook while the page is drawn: the log's text, kept.
void KeepLoggedText(void* userData, const char* text) { static_cast<std::string*>(userData)->assign(text); }

} // namespace

PageSettings ReadPageSettings(std::string_view pageText)
{
    PageSettings settings;
    bool found[5] = {false, false, false, false, false};
    std::size_t begin = 0;
    while (begin < pageText.size()) {
        std::size_t end = pageText.find('\n', begin);
        if (end == std::string_view::npos) end = pageText.size();
        const std::string_view line = pageText.substr(begin, end - begin);
        if (line.find(kPageEnabledRow.label) != std::string_view::npos) {
            const std::size_t box = line.find('[');
            if (box != std::string_view::npos && box + 2 < line.size() && line[box + 2] == ']') {
                settings.enabled = line[box + 1] == 'x';
                found[4] = true;
            }
        }
        for (int i = 0; i < 4; ++i) {
            const std::size_t label = line.find(kPageSettingRows[i].label);
            if (label != std::string_view::npos && LeadingNumber(pageText, begin, begin + label, settings.values[i]))
                found[i] = true;
        }
        begin = end + 1;
    }
    settings.known = std::all_of(found, found + 5, [](bool f) { return f; });
    return settings;
}

PageSettings DrawPageReadingSettings(BakkesMod::Plugin::PluginSettingsWindow& page, std::string& pageText)
{
    pageText.clear();
    ImGuiIO& io = ImGui::GetIO();
    void (*const setClipboard)(void*, const char*) = io.SetClipboardTextFn;
    void* const clipboardData = io.ClipboardUserData;
    io.SetClipboardTextFn = KeepLoggedText;
    io.ClipboardUserData = &pageText;
    ImGui::LogToClipboard();
    page.DrawSettingsPage();
    ImGui::LogFinish();  // hands the text to the hook
    io.SetClipboardTextFn = setClipboard;
    io.ClipboardUserData = clipboardData;
    return ReadPageSettings(pageText);
}

} // namespace standin
