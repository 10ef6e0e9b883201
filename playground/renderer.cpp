#include "playground/renderer.h"

#include <cstdint>
#include <vector>

// The few OpenGL 3 entry points used here come from GLVND's libOpenGL, which exports them.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

namespace playground {

void StartRenderer(SceneTexture& scene)
{
    ImGui_ImplOpenGL3_Init("#version 330 core");
    glGenTextures(1, &scene.texture);
    glGenFramebuffers(1, &scene.framebuffer);
    glBindTexture(GL_TEXTURE_2D, scene.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void StopRenderer(SceneTexture& scene)
{
    ImGui_ImplOpenGL3_Shutdown();
    glDeleteFramebuffers(1, &scene.framebuffer);
    glDeleteTextures(1, &scene.texture);
    scene = SceneTexture{};
}

void NewRendererFrame() { ImGui_ImplOpenGL3_NewFrame(); }

void UploadScene(SceneTexture& scene, const standin::Picture& picture)
{
    const int width = picture.Width(), height = picture.Height();
    glBindTexture(GL_TEXTURE_2D, scene.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (scene.width != width || scene.height != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.Data());
        glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene.texture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene.width = width;
        scene.height = height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.Data());
    }
}

void PresentFrame(const SceneTexture& scene, int width, int height)
{
    glViewport(0, 0, width, height);
    if (scene.width == width && scene.height == height) {
        // The scene is copied, not drawn as a blended quad: the cheapest way for a
        // software renderer to fill the window. Its rows run top down, the window's up.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

standin::Picture ReadBackFrame(int width, int height)
{
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    standin::Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rows.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x)
            picture.Set(x, y, standin::Rgba{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255});
    }
    return picture;
}

} // namespace playground
