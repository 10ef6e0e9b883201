/*
 * Rasterises Dear ImGui draw data in software. FontAtlasTexture fetches a context's atlas pixels,
 * and RasteriseDrawData maps each command's clip rectangle and indexed triangles from display
 * coordinates to picture pixels, then fills them with FillTriangle. User callbacks run in list
 * order between the triangles.
 */
#include "pictures/gui_picture.h"

#include <cmath>

#include <imgui.h>

namespace pictures {
namespace {

Rgba FromPacked(ImU32 colour)
{
    // Each channel is shifted down by ImGui's own packing shift, and the cast to uint8_t keeps
    // only its low 8 bits.
    return Rgba{static_cast<std::uint8_t>(colour >> IM_COL32_R_SHIFT), static_cast<std::uint8_t>(colour >> IM_COL32_G_SHIFT),
                static_cast<std::uint8_t>(colour >> IM_COL32_B_SHIFT), static_cast<std::uint8_t>(colour >> IM_COL32_A_SHIFT)};
}

} // namespace

Texture FontAtlasTexture(ImGuiContext* context)
{
    Texture texture;
    if (context == nullptr) return texture;
    // GetIO reads the current context, so the given one is made current for the call and the
    // caller's is restored afterwards.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    unsigned char* pixels = nullptr;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &texture.width, &texture.height);
    texture.rgba = pixels;
    ImGui::SetCurrentContext(previous);
    return texture;
}

Picture RasteriseDrawData(const ImDrawData* data, const Texture& atlas, Rgba background)
{
    if (data == nullptr) return Picture();
    // A framebuffer scale that is zero or negative falls back to 1, so the picture is never sized
    // by it.
    const ImVec2 scale = data->FramebufferScale.x > 0.0f && data->FramebufferScale.y > 0.0f ? data->FramebufferScale
                                                                                            : ImVec2(1.0f, 1.0f);
    // A 640x360 display at scale 2 gives a 1280x720 picture.
    const float width = std::round(data->DisplaySize.x * scale.x), height = std::round(data->DisplaySize.y * scale.y);
    if (!(width > 0.0f && height > 0.0f) || width > kMaxPictureSidePixels || height > kMaxPictureSidePixels) {
        return Picture();
    }
    Picture picture(static_cast<int>(width), static_cast<int>(height), background);
    const ImVec2 origin = data->DisplayPos;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.UserCallback != nullptr) {
                // A renderer's own state is all a reset would touch, and this one keeps none.
                if (command.UserCallback != ImDrawCallback_ResetRenderState) command.UserCallback(list, &command);
                continue;
            }
            // The clip rectangle is in display coordinates. Subtracting DisplayPos and scaling
            // puts it in picture pixels, just as the vertices are below.
            const ClipRect clip{(command.ClipRect.x - origin.x) * scale.x, (command.ClipRect.y - origin.y) * scale.y,
                                (command.ClipRect.z - origin.x) * scale.x, (command.ClipRect.w - origin.y) * scale.y};
            if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) continue;
            // Indices are taken three at a time, and one or two left over at the end form no
            // triangle.
            for (unsigned int i = 0; i + 2 < command.ElemCount; i += 3) {
                RasterVertex corner[3];
                bool inRange = true;
                for (int k = 0; k < 3; ++k) {
                    const unsigned int index = command.VtxOffset + list->IdxBuffer[command.IdxOffset + i + k];
                    // A triangle with any index past the vertex buffer is skipped whole, and the
                    // next one is drawn.
                    if (index >= static_cast<unsigned int>(list->VtxBuffer.Size)) {
                        inRange = false;
                        break;
                    }
                    const ImDrawVert& vertex = list->VtxBuffer[index];
                    corner[k].x = (vertex.pos.x - origin.x) * scale.x;
                    corner[k].y = (vertex.pos.y - origin.y) * scale.y;
                    corner[k].u = vertex.uv.x;
                    corner[k].v = vertex.uv.y;
                    corner[k].colour = FromPacked(vertex.col);
                }
                if (inRange) FillTriangle(picture, corner[0], corner[1], corner[2], &atlas, clip);
            }
        }
    }
    return picture;
}

Picture RenderGuiPicture(ImGuiContext* context, const ImDrawData* data)
{
    // No background is passed, so the picture starts filled with kGuiBackground.
    return RasteriseDrawData(data, FontAtlasTexture(context));
}

} // namespace pictures
