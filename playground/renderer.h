#pragma once

#include "pictures/picture.h"

// The renderer part: Dear ImGui's OpenGL3 backend and the scene texture, which takes the
// scene picture each frame, fills the window under the GUI, and the frame read back for
// the screenshot.
namespace playground {

struct SceneTexture {
    unsigned int texture = 0;      // the scene picture
    unsigned int framebuffer = 0;  // reads the texture, for the copy into the window
    int width = 0, height = 0;     // as last uploaded; 0 before
};

// On the current OpenGL context, after Dear ImGui's context is made.
void StartRenderer(SceneTexture& scene);
void StopRenderer(SceneTexture& scene);
void NewRendererFrame();

void UploadScene(SceneTexture& scene, const standin::Picture& picture);
// The scene (black where it has another size than the window) and the GUI over it.
void PresentFrame(const SceneTexture& scene, int width, int height);
// The window's pixels as they are now, rows top down.
standin::Picture ReadBackFrame(int width, int height);

} // namespace playground
