/*
 * Starts and stops Dear ImGui's OpenGL3 backend around the GL scene, draws each frame's scene with
 * the GUI over it, and copies the window's pixels into a picture. Stop undoes Start in the reverse
 * order.
 */
#include "playground/renderer.h"

#include <cstdint>
#include <vector>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "playground/gl_functions.h"

namespace playground {

void StartRenderer(GlScene& gl)
{
    ImGui_ImplOpenGL3_Init("#version 330 core");
    StartGlScene(gl);
}

void StopRenderer(GlScene& gl)
{
    StopGlScene(gl);
    ImGui_ImplOpenGL3_Shutdown();
}

void NewRendererFrame() { ImGui_ImplOpenGL3_NewFrame(); }

void PresentFrame(GlScene& gl, const pictures::FrameScene& scene, const pictures::Font& font, int width, int height)
{
    // With no area the scene is skipped, but the GUI's draw data is rendered either way.
    if (width > 0 && height > 0) DrawGlScene(gl, scene, font, width, height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

pictures::Picture ReadBackFrame(int width, int height)
{
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    // Rows are packed with no padding, so row r starts at r * width * 4 bytes, as the loop
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    pictures::Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        // OpenGL returns rows bottom up, so picture row y comes from row height - 1 - y: with
        // height 480, y = 0 reads row 479.
        const std::uint8_t* row = rows.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        // Alpha is set to 255, so the picture is opaque whatever the framebuffer's alpha holds.
        for (int x = 0; x < width; ++x)
            picture.Set(x, y, pictures::Rgba{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255});
    }
    return picture;
}

} // namespace playground
