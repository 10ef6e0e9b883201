#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "plugin/SlamforgePlugin.h"
#include "plugin_fixture.h"
#include "standin/gui_host.h"
#include "standin/plugin_loader.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- Reading the page back from what Dear ImGui drew ----

// The text rows of a frame, top to bottom. A glyph is recognised by its quad's corners in
// the font atlas; glyphs on one line join into a row, words separated by one blank.
std::vector<std::string> TextRows(const ImDrawData& data, const ImFont& font)
{
    std::map<std::pair<float, float>, const ImFontGlyph*> glyphByCorner;
    for (const ImFontGlyph& glyph : font.Glyphs) {
        if (glyph.Visible) glyphByCorner[{glyph.U0, glyph.V0}] = &glyph;
    }

    struct Placed {
        float penX;
        const ImFontGlyph* glyph;
    };
    std::map<int, std::map<float, const ImFontGlyph*>> rows;  // line top -> pen x -> glyph
    for (int list = 0; list < data.CmdListsCount; ++list) {
        const ImVector<ImDrawVert>& vertices = data.CmdLists[list]->VtxBuffer;
        for (int i = 0; i + 2 < vertices.Size; ++i) {
            const auto found = glyphByCorner.find({vertices[i].uv.x, vertices[i].uv.y});
            if (found == glyphByCorner.end()) continue;
            const ImFontGlyph& glyph = *found->second;
            // A glyph quad runs top-left, top-right, bottom-right.
            if (vertices[i + 2].uv.x != glyph.U1 || vertices[i + 2].uv.y != glyph.V1) continue;
            const int lineTop = static_cast<int>(std::lround(vertices[i].pos.y - glyph.Y0));
            rows[lineTop][vertices[i].pos.x - glyph.X0] = &glyph;
        }
    }

    const float blank = font.FindGlyph(' ')->AdvanceX;
    std::vector<std::string> text;
    for (const auto& [lineTop, glyphs] : rows) {
        std::string row;
        float nextPen = 0.0f;
        for (const auto& [penX, glyph] : glyphs) {
            if (!row.empty() && penX - nextPen > 0.5f * blank) row += ' ';
            row += static_cast<char>(glyph->Codepoint);
            nextPen = penX + glyph->AdvanceX;
        }
        text.push_back(row);
    }
    return text;
}

// A colour nothing else on the page is drawn in, given to the checkbox's tick.
const ImVec4 kTickColour(1.0f, 0.0f, 1.0f, 1.0f);

bool DrawsTick(const ImDrawData& data)
{
    const ImU32 tick = ImGui::ColorConvertFloat4ToU32(kTickColour);
    for (int list = 0; list < data.CmdListsCount; ++list) {
        for (const ImDrawVert& vertex : data.CmdLists[list]->VtxBuffer) {
            if (vertex.col == tick) return true;
        }
    }
    return false;
}

struct Span {
    float first = 0.0f;
    float last = -1.0f;
    float Middle() const { return 0.5f * (first + last); }
};

// ---- The page under test: the plugin linked in, or the built module loaded at run time ----

enum class PageSource { LinkedIn, LoadedModule };

std::string SourceName(const ::testing::TestParamInfo<PageSource>& info)
{
    return info.param == PageSource::LinkedIn ? "LinkedIn" : "LoadedModule";
}

class SettingsPageTest : public PluginTest, public ::testing::WithParamInterface<PageSource> {
protected:
    void SetUp() override
    {
        if (GetParam() == PageSource::LoadedModule) {
            // The console's commands go to the first plugin that registered them.
            host.RemoveRegistrations(session->Owner());
            std::string error;
            loaded = standin::LoadedPlugin::Load(host, SLAMFORGE_MODULE_PATH, error);
            ASSERT_NE(loaded, nullptr) << error;
            ASSERT_NE(loaded->SettingsWindow(), nullptr);
            page = loaded->SettingsWindow();
            // The module is built from the same class, so its settings read the same way.
            settings = static_cast<SlamforgePlugin*>(&loaded->Plugin());
            host.ClearConsole();
        }
        gui.Context()->Style.Colors[ImGuiCol_CheckMark] = kTickColour;
    }

    ImDrawData& Frame() { return *gui.DrawPage(*page); }

    std::vector<std::string> Rows() { return TextRows(Frame(), *gui.Context()->IO.Fonts->Fonts[0]); }

    ImGuiWindow& PageWindow()
    {
        ImGuiWindow* window = ImGui::FindWindowByName(page->GetPageTitle().c_str());
        EXPECT_NE(window, nullptr);
        return *window;
    }

    ImGuiID WidgetId(const char* label) { return ImHashStr(label, 0, PageWindow().ID); }

    // Where a widget answers to the mouse along a vertical (or horizontal) line through the
    // page, found by hovering every pixel of the line.
    Span Hovered(const char* label, bool vertical, float at)
    {
        Frame();
        const ImGuiWindow& window = PageWindow();
        const ImGuiID id = WidgetId(label);
        const float from = vertical ? window.Pos.y : window.Pos.x;
        const float to = from + (vertical ? window.Size.y : window.Size.x);
        Span span;
        for (float p = from; p < to; p += 1.0f) {
            if (vertical)
                gui.SetMouse(at, p, false);
            else
                gui.SetMouse(p, at, false);
            Frame();
            if (gui.Context()->HoveredId != id) continue;
            if (span.last < span.first) span.first = p;
            span.last = p;
        }
        return span;
    }

    // A point well inside the widget's mouse-sensitive frame, and that frame's extent across.
    ImVec2 Centre(const char* label, Span* across = nullptr)
    {
        Frame();
        const float left = PageWindow().WorkRect.Min.x + 2.0f;
        const Span down = Hovered(label, true, left);
        EXPECT_LE(down.first, down.last) << label << " never hovered";
        const Span horizontal = Hovered(label, false, down.Middle());
        if (across != nullptr) *across = horizontal;
        return ImVec2(horizontal.Middle(), down.Middle());
    }

    void Press(ImVec2 at)
    {
        gui.SetMouse(at.x, at.y, true);
        Frame();
    }
    void Release(ImVec2 at)
    {
        gui.SetMouse(at.x, at.y, false);
        Frame();
    }
    void Click(ImVec2 at)
    {
        Press(at);
        Release(at);
    }
    void Drag(ImVec2 from, ImVec2 to)
    {
        Press(from);
        Press(to);
        Release(to);
    }

    std::unique_ptr<standin::LoadedPlugin> loaded;
    BakkesMod::Plugin::PluginSettingsWindow* page = plugin.get();
    SlamforgePlugin* settings = plugin.get();
    standin::GuiHost gui;
};

INSTANTIATE_TEST_SUITE_P(Pages, SettingsPageTest,
                         ::testing::Values(PageSource::LinkedIn, PageSource::LoadedModule), SourceName);

TEST_P(SettingsPageTest, ShowsTheDefaultsUnderItsTitle)
{
    const std::vector<std::string> rows = Rows();
    EXPECT_THAT(rows, ElementsAre("Slamforge", "Plugin Enabled", "200.0 Target Speed (KPH)",
                                  "160.0 Post-Pinch Lift (UU/s)", "150.0 Max Ball Height (UU)",
                                  "0.85 Direction Blend"));
    EXPECT_TRUE(DrawsTick(Frame()));
    EXPECT_THAT(host.ConsoleLines(), IsEmpty());
}

} // namespace
