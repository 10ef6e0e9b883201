// The settings page, on the plugin linked in and on the built module loaded at run time,
// and the stand-in's GUI host that draws it. Kept whole: every test here reads what Dear
// ImGui drew back through the same readers at the top (text rows, widget spans), the
// GUI host's own tests included.

#include <algorithm>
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

// Colours nothing else on the page is drawn in, given to the checkbox's tick and the line.
const ImVec4 kTickColour(1.0f, 0.0f, 1.0f, 1.0f);
const ImVec4 kLineColour(0.0f, 1.0f, 1.0f, 1.0f);

// The heights of the frame's vertices drawn in a colour.
std::vector<float> HeightsInColour(const ImDrawData& data, const ImVec4& colour)
{
    const ImU32 wanted = ImGui::ColorConvertFloat4ToU32(colour);
    std::vector<float> heights;
    for (int list = 0; list < data.CmdListsCount; ++list) {
        for (const ImDrawVert& vertex : data.CmdLists[list]->VtxBuffer) {
            if (vertex.col == wanted) heights.push_back(vertex.pos.y);
        }
    }
    return heights;
}

bool DrawsTick(const ImDrawData& data) { return !HeightsInColour(data, kTickColour).empty(); }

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
        gui.Context()->Style.Colors[ImGuiCol_Separator] = kLineColour;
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

    // The middle of the part of a widget that answers to the mouse (a slider's track).
    ImVec2 Centre(const char* label)
    {
        Frame();
        const float left = PageWindow().WorkRect.Min.x + 2.0f;
        const Span down = Hovered(label, true, left);
        EXPECT_LE(down.first, down.last) << label << " never hovered";
        const Span across = Hovered(label, false, down.Middle());
        return ImVec2(across.Middle(), down.Middle());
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
    // Ctrl+click: the slider turns into a text field for typing a number.
    void CtrlClick(ImVec2 at)
    {
        gui.SetCtrl(true);
        Press(at);
        gui.SetCtrl(false);  // the field drops characters typed with Ctrl held
        Release(at);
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

TEST_P(SettingsPageTest, ALineSetApartDividesTheCheckboxFromTheSliders)
{
    const std::vector<float> line = HeightsInColour(Frame(), kLineColour);
    ASSERT_FALSE(line.empty());
    const auto [top, bottom] = std::minmax_element(line.begin(), line.end());
    EXPECT_LE(*bottom - *top, 4.0f) << "one thin horizontal line";
    const float lineRow = std::floor(0.5f * (*top + *bottom));

    const float left = PageWindow().WorkRect.Min.x + 2.0f;
    const Span checkbox = Hovered("Plugin Enabled", true, left);
    const Span speed = Hovered("Target Speed (KPH)", true, left);
    const Span lift = Hovered("Post-Pinch Lift (UU/s)", true, left);
    // Spacing on both sides: wider gaps than the one between two sliders.
    const float itemGap = lift.first - speed.last;
    EXPECT_GT(lineRow - checkbox.last, itemGap);
    EXPECT_GT(speed.first - lineRow, itemGap);
}

TEST_P(SettingsPageTest, ClickingTheCheckboxFlipsEnabledSilently)
{
    const ImVec2 checkbox = Centre("Plugin Enabled");
    for (const bool expected : {false, true}) {
        Click(checkbox);
        EXPECT_EQ(settings->enabled, expected);
        EXPECT_EQ(DrawsTick(Frame()), expected);
    }
    EXPECT_THAT(host.ConsoleLines(), IsEmpty());
}

struct SliderCase {
    const char* label;
    float SlamforgePlugin::*field;
    float max;
    const char* shownAtMax;  // the slider's row when pushed fully right
};

const SliderCase kSliders[] = {
    {"Target Speed (KPH)", &SlamforgePlugin::targetSpeedKph, 216.0f, "216.0 Target Speed (KPH)"},
    {"Post-Pinch Lift (UU/s)", &SlamforgePlugin::liftUps, 2500.0f, "2500.0 Post-Pinch Lift (UU/s)"},
    {"Max Ball Height (UU)", &SlamforgePlugin::maxBallHeight, 2000.0f, "2000.0 Max Ball Height (UU)"},
    {"Direction Blend", &SlamforgePlugin::directionBlend, 1.0f, "1.00 Direction Blend"},
};

TEST_P(SettingsPageTest, SlidersSpanTheirRangesLinearly)
{
    const float farLeft = -50.0f;
    const float farRight = gui.Context()->IO.DisplaySize.x + 50.0f;
    for (const SliderCase& slider : kSliders) {
        SCOPED_TRACE(slider.label);
        const ImVec2 centre = Centre(slider.label);

        Drag(centre, ImVec2(farRight, centre.y));
        EXPECT_EQ(settings->*slider.field, slider.max);
        EXPECT_THAT(Rows(), ::testing::Contains(slider.shownAtMax));

        Drag(centre, ImVec2(farLeft, centre.y));
        EXPECT_EQ(settings->*slider.field, 0.0f);

        // Halfway along the track is half the range, not a curve's point.
        Click(centre);
        EXPECT_NEAR(settings->*slider.field, 0.5f * slider.max, 0.01f * slider.max);
    }
    EXPECT_THAT(host.ConsoleLines(), IsEmpty());
}

TEST_P(SettingsPageTest, ALiftBeyondTheSliderStaysUntilTheSliderMoves)
{
    host.Execute("sf_setlift 3000");
    EXPECT_THAT(Rows(), ::testing::Contains("3000.0 Post-Pinch Lift (UU/s)"));

    // Hovering the lift slider and working another one leave the lift alone.
    const ImVec2 lift = Centre("Post-Pinch Lift (UU/s)");
    const ImVec2 speed = Centre("Target Speed (KPH)");
    Drag(speed, ImVec2(speed.x + 40.0f, speed.y));
    gui.SetMouse(lift.x, lift.y, false);
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(settings->liftUps, 3000.0f);
    EXPECT_THAT(Rows(), ::testing::Contains("3000.0 Post-Pinch Lift (UU/s)"));

    // Moved, it takes the slider's value: the middle of its track.
    Click(lift);
    EXPECT_NEAR(settings->liftUps, 1250.0f, 25.0f);
}

TEST_P(SettingsPageTest, ANumberTypedIntoASliderEndsInsideItsRange)
{
    const struct {
        const char* label;
        float SlamforgePlugin::*field;
        const char* before;  // console line run first, or none
        const char* typed;
        float expected;
    } cases[] = {
        {"Target Speed (KPH)", &SlamforgePlugin::targetSpeedKph, nullptr, "123.5", 123.5f},
        {"Target Speed (KPH)", &SlamforgePlugin::targetSpeedKph, nullptr, "1e37", 216.0f},
        {"Target Speed (KPH)", &SlamforgePlugin::targetSpeedKph, nullptr, "-40", 0.0f},
        // The field's own arithmetic: 200 times a factor that overflows is infinite.
        {"Target Speed (KPH)", &SlamforgePlugin::targetSpeedKph, "sf_setspeed 200", "*1e39", 216.0f},
        {"Post-Pinch Lift (UU/s)", &SlamforgePlugin::liftUps, nullptr, "3000", 2500.0f},
        {"Post-Pinch Lift (UU/s)", &SlamforgePlugin::liftUps, nullptr, "-1e37", 0.0f},
        {"Max Ball Height (UU)", &SlamforgePlugin::maxBallHeight, nullptr, "2000.5", 2000.0f},
        {"Max Ball Height (UU)", &SlamforgePlugin::maxBallHeight, nullptr, "-0.5", 0.0f},
        // 0 times an infinite factor is not a number.
        {"Max Ball Height (UU)", &SlamforgePlugin::maxBallHeight, "sf_setheight 0", "*1e39", 2000.0f},
        {"Direction Blend", &SlamforgePlugin::directionBlend, nullptr, "1.5", 1.0f},
        {"Direction Blend", &SlamforgePlugin::directionBlend, nullptr, "-0.25", 0.0f},
    };
    std::map<std::string, ImVec2> centres;
    for (const auto& c : cases) centres.emplace(c.label, ImVec2());
    for (auto& [label, centre] : centres) centre = Centre(label.c_str());

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " <- " + c.typed);
        if (c.before != nullptr) host.Execute(c.before);
        const ImGuiID id = WidgetId(c.label);
        CtrlClick(centres.at(c.label));
        ASSERT_EQ(gui.Context()->ActiveId, id);
        ASSERT_EQ(gui.Context()->TempInputId, id) << "no text field";

        // Still typing: the game may hit the ball before Enter.
        gui.TypeText(c.typed);
        Frame();
        EXPECT_EQ(settings->*c.field, c.expected);

        gui.PressEnter();
        Frame();
        EXPECT_EQ(gui.Context()->ActiveId, 0u) << "Enter closes the field";
        EXPECT_EQ(settings->*c.field, c.expected);
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(settings->*c.field, c.expected);
    }
}

TEST_P(SettingsPageTest, ConsoleChangesShowAtTheNextDraw)
{
    const struct {
        const char* line;
        const char* row;
    } cases[] = {
        {"sf_setspeed 123.4", "123.4 Target Speed (KPH)"},
        {"sf_setlift 420", "420.0 Post-Pinch Lift (UU/s)"},
        {"sf_setheight 77", "77.0 Max Ball Height (UU)"},
        {"sf_setblend 0.3", "0.30 Direction Blend"},
        {"sf_setspeed 999", "216.0 Target Speed (KPH)"},
    };
    Frame();
    for (const auto& c : cases) {
        host.Execute(c.line);
        EXPECT_THAT(Rows(), ::testing::Contains(c.row)) << c.line;
    }

    EXPECT_TRUE(DrawsTick(Frame()));
    host.Execute("sf_toggle");
    EXPECT_FALSE(DrawsTick(Frame()));
}

TEST_P(SettingsPageTest, DrawingBeforeTheContextIsHandedOverDoesNothing)
{
    // The host's context exists but nobody has made it current or handed it over yet.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    page->DrawSettingsPage();
    page->DrawSettingsPage();
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);

    // The page then works on the host's context as if nothing had happened.
    EXPECT_THAT(Rows(), ::testing::Contains("200.0 Target Speed (KPH)"));
    EXPECT_TRUE(settings->enabled);
}

// ---- The stand-in host's side ----

// A page that records what the host does with it.
class RecordingPage final : public BakkesMod::Plugin::PluginSettingsWindow {
public:
    explicit RecordingPage(std::string title) : title_(std::move(title)) {}
    void DrawSettingsPage() override
    {
        events.push_back(std::string("draw in ") + ImGui::GetCurrentWindow()->Name);
    }
    std::string GetPageTitle() override { return title_; }
    void AdoptGuiContext(std::uintptr_t context) override
    {
        events.push_back(context == reinterpret_cast<std::uintptr_t>(adoptable) ? "adopt host context"
                                                                                 : "adopt another context");
    }

    std::vector<std::string> events;
    ImGuiContext* adoptable = nullptr;

private:
    std::string title_;
};

TEST(GuiHost, HandsItsContextToEachNewPageBeforeDrawingIt)
{
    standin::GuiHost gui;
    RecordingPage first("First");
    RecordingPage second("Second");
    first.adoptable = second.adoptable = gui.Context();

    gui.DrawPage(first);
    gui.DrawPage(first);
    gui.DrawPage(second);
    gui.DrawPage(first);
    EXPECT_THAT(first.events, ElementsAre("adopt host context", "draw in First", "draw in First",
                                          "adopt host context", "draw in First"));
    EXPECT_THAT(second.events, ElementsAre("adopt host context", "draw in Second"));
}

TEST(GuiHost, RunsHeadlessFramesOnItsOwnContext)
{
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    standin::GuiHost gui(320, 200);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);  // not current until a frame
    ASSERT_NE(gui.Context(), nullptr);

    // The atlas a picture of the frame is painted with is there from the start.
    const ImFontAtlas& fonts = *gui.Context()->IO.Fonts;
    EXPECT_TRUE(fonts.IsBuilt());
    EXPECT_NE(fonts.TexPixelsRGBA32, nullptr);

    RecordingPage page("Page");
    const ImDrawData* data = gui.DrawPage(page);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Valid);
    EXPECT_EQ(data->DisplaySize.x, 320.0f);
    EXPECT_EQ(data->DisplaySize.y, 200.0f);
    EXPECT_GT(data->TotalVtxCount, 0);
    EXPECT_THAT(TextRows(*data, *fonts.Fonts[0]), ElementsAre("Page"));
    EXPECT_EQ(ImGui::GetCurrentContext(), gui.Context());
}

} // namespace
