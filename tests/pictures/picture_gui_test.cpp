#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "pictures/gui_picture.h"
#include "pictures/picture.h"
#include "standin/gui_host.h"
#include "tests/pictures/picture_checks.h"
#include "tests/plugin_fixture.h"

namespace {

using pictures::Picture;
using pictures::Rgba;

Rgba StyleColour(ImGuiCol which)
{
    const ImU32 packed = ImGui::GetColorU32(which);
    return Rgba{static_cast<std::uint8_t>(packed >> IM_COL32_R_SHIFT), static_cast<std::uint8_t>(packed >> IM_COL32_G_SHIFT),
                static_cast<std::uint8_t>(packed >> IM_COL32_B_SHIFT), 255};
}

struct PixelRect {
    int x0, y0, x1, y1;
};

PixelRect Scaled(ImVec2 min, ImVec2 max, float scale)
{
    return PixelRect{static_cast<int>(min.x * scale), static_cast<int>(min.y * scale),
                     static_cast<int>(std::ceil(max.x * scale)), static_cast<int>(std::ceil(max.y * scale))};
}

// Pixels near a colour inside a rectangle, and their mean x.
struct Found {
    int count = 0;
    double meanX = 0.0;
};

Found FindColour(const Picture& picture, PixelRect area, Rgba colour, int tolerance)
{
    Found found;
    double sumX = 0.0;
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, picture.Height()); ++y) {
        for (int x = std::max(area.x0, 0); x < std::min(area.x1, picture.Width()); ++x) {
            if (!Near(picture.At(x, y), colour, tolerance)) continue;
            ++found.count;
            sumX += x + 0.5;
        }
    }
    if (found.count > 0) found.meanX = sumX / found.count;
    return found;
}

// A context of the test's own, one window of widgets drawn in it, and where Dear ImGui
// put each widget.
class OwnGui {
public:
    explicit OwnGui(float framebufferScale)
    {
        previous_ = ImGui::GetCurrentContext();
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(480.0f, 240.0f);
        io.DisplayFramebufferScale = ImVec2(framebufferScale, framebufferScale);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~OwnGui()
    {
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous_);
    }

    ImDrawData* Draw(bool checked, const float (&values)[4], float windowWidth)
    {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(windowWidth, 240.0f));
        ImGui::Begin("Widgets", nullptr, ImGuiWindowFlags_NoSavedSettings);
        bool box = checked;
        ImGui::Checkbox("Enabled", &box);
        checkbox = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        for (int i = 0; i < 4; ++i) {
            float value = values[i];
            frameWidth = ImGui::CalcItemWidth();  // the slider's frame: its width less the label
            ImGui::PushID(i);
            ImGui::SliderFloat("Value", &value, 0.0f, 1.0f, "%.2f");
            ImGui::PopID();
            sliders[i] = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        }
        ImGui::TextUnformatted("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        longText = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        window = {ImGui::GetWindowPos(), ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowSize().x,
                                                ImGui::GetWindowPos().y + ImGui::GetWindowSize().y)};
        ImGui::End();
        ImGui::Render();
        return ImGui::GetDrawData();
    }

    ImGuiContext* Context() const { return context_; }

    struct Rect {
        ImVec2 min, max;
    };
    Rect checkbox, sliders[4], longText, window;
    float frameWidth = 0.0f;

private:
    ImGuiContext* previous_ = nullptr;
    ImGuiContext* context_ = nullptr;
};

// The widgets appear where Dear ImGui laid them out, at any framebuffer scale: the
// checkbox's mark when ticked, each slider's grab along its frame as far as its value.
TEST(GuiPicture, WidgetsWhereDearImGuiPutThem)
{
    const float values[4] = {0.1f, 0.5f, 0.9f, 0.3f};
    for (float scale : {1.0f, 2.0f}) {
        for (bool checked : {true, false}) {
            OwnGui gui(scale);
            const ImDrawData* data = gui.Draw(checked, values, 480.0f);
            const Picture picture = pictures::RenderGuiPicture(gui.Context(), data);
            ASSERT_EQ(picture.Width(), static_cast<int>(480 * scale));
            ASSERT_EQ(picture.Height(), static_cast<int>(240 * scale));

            const Found mark = FindColour(picture, Scaled(gui.checkbox.min, gui.checkbox.max, scale),
                                          StyleColour(ImGuiCol_CheckMark), 12);
            if (checked) {
                EXPECT_GT(mark.count, 8 * scale * scale) << "scale " << scale;
            } else {
                EXPECT_EQ(mark.count, 0) << "scale " << scale;
            }

            const ImGuiStyle& style = ImGui::GetStyle();
            for (int i = 0; i < 4; ++i) {
                const auto& frame = gui.sliders[i];
                const float frameRight = frame.min.x + gui.frameWidth;
                const Found grab = FindColour(picture, Scaled(frame.min, ImVec2(frameRight, frame.max.y), scale),
                                              StyleColour(ImGuiCol_SliderGrab), 0);
                ASSERT_GT(grab.count, 0) << "slider " << i;
                const float grabPadding = 2.0f;  // Dear ImGui's inset of the grab within the frame
                const float travel = frameRight - frame.min.x - 2.0f * grabPadding - style.GrabMinSize;
                const float centre = frame.min.x + grabPadding + style.GrabMinSize * 0.5f + values[i] * travel;
                EXPECT_NEAR(grab.meanX / scale, centre, 1.5f) << "slider " << i << " scale " << scale;
                // The label beside the frame is drawn in the text colour (its one-texel strokes
                // blur a little when the atlas is magnified).
                EXPECT_GT(FindColour(picture, Scaled(ImVec2(frameRight, frame.min.y), frame.max, scale),
                                     StyleColour(ImGuiCol_Text), 70)
                              .count,
                          10)
                    << "label of slider " << i;
            }
        }
    }
}

// Each draw command is cut to its clipping rectangle: a line of text wider than its
// window stops at the window's edge.
TEST(GuiPicture, CommandsAreClippedToTheirRectangles)
{
    const float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    OwnGui gui(1.0f);
    const ImDrawData* data = gui.Draw(false, values, 200.0f);
    const Picture picture = pictures::RenderGuiPicture(gui.Context(), data);
    ASSERT_GT(gui.longText.max.x, 300.0f);  // laid out past the window
    const Rgba text = StyleColour(ImGuiCol_Text);
    const int top = static_cast<int>(gui.longText.min.y), bottom = static_cast<int>(gui.longText.max.y);
    EXPECT_GT(FindColour(picture, PixelRect{0, top, 200, bottom}, text, 30).count, 50);
    EXPECT_EQ(FindColour(picture, PixelRect{static_cast<int>(gui.window.max.x), top, 480, bottom}, text, 30).count, 0);
}

TEST(GuiPicture, NothingToDrawGivesAnEmptyPicture)
{
    EXPECT_TRUE(pictures::RasteriseDrawData(nullptr, pictures::Texture{}).Empty());
    ImDrawData data;
    data.DisplaySize = ImVec2(0.0f, 100.0f);
    EXPECT_TRUE(pictures::RasteriseDrawData(&data, pictures::Texture{}).Empty());
    data.DisplaySize = ImVec2(64.0f, 32.0f);
    const Picture blank = pictures::RasteriseDrawData(&data, pictures::Texture{}, Rgba{1, 2, 3, 255});
    ASSERT_EQ(blank.Width(), 64);
    EXPECT_EQ(blank.At(63, 31), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(pictures::FontAtlasTexture(nullptr).rgba, nullptr);
}

// The plugin's settings page, drawn by the stand-in host's GUI: a picture of the host's
// size showing the ticked checkbox above four sliders, each in its own band.
class SettingsPagePicture : public PluginTest {};

TEST_F(SettingsPagePicture, ShowsTheCheckboxAndFourSliders)
{
    standin::GuiHost gui(640, 360);
    const ImDrawData* data = gui.DrawPage(*plugin);
    const Picture picture = pictures::RenderGuiPicture(gui.Context(), data);
    ASSERT_EQ(picture.Width(), 640);
    ASSERT_EQ(picture.Height(), 360);

    ImGui::SetCurrentContext(gui.Context());
    const Rgba grab = StyleColour(ImGuiCol_SliderGrab);
    const Rgba mark = StyleColour(ImGuiCol_CheckMark);
    const Rgba text = StyleColour(ImGuiCol_Text);

    // Rows holding grab pixels, joined into bands of neighbouring rows.
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < picture.Height(); ++y) {
        if (FindColour(picture, PixelRect{0, y, picture.Width(), y + 1}, grab, 0).count == 0) continue;
        if (!bands.empty() && bands.back().second == y) {
            bands.back().second = y + 1;
        } else {
            bands.push_back({y, y + 1});
        }
    }
    ASSERT_EQ(bands.size(), 4u);
    for (const auto& [top, bottom] : bands) {
        EXPECT_GE(bottom - top, 8) << "a slider's grab is as tall as its frame, less its inset";
        EXPECT_GT(FindColour(picture, PixelRect{0, top, picture.Width(), bottom}, text, 30).count, 20)
            << "the slider's value and label";
    }
    // The checkbox is ticked (the plugin starts enabled) and sits above the sliders.
    const Found ticked = FindColour(picture, PixelRect{0, 0, picture.Width(), bands.front().first}, mark, 12);
    EXPECT_GT(ticked.count, 8);

    // Cleared, the mark goes.
    plugin->enabled = false;
    const Picture cleared = pictures::RenderGuiPicture(gui.Context(), gui.DrawPage(*plugin));
    EXPECT_EQ(FindColour(cleared, PixelRect{0, 0, cleared.Width(), bands.front().first}, mark, 12).count, 0);
}

} // namespace
