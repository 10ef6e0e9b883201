/*
 * Draws the host's scene and the given trail into a picture reused between calls, made anew only
 * when the size changes, then draws the overlay's canvas calls over it with the font.
 */
#include "playground/scene.h"

namespace playground {

void DrawScenePicture(standin::Picture& picture, int width, int height, const standin::Host& host,
                      const std::vector<Vector>& trail, const standin::Font& font)
{
    standin::FrameScene scene = standin::SceneOf(host);
    scene.trail = trail;
    if (picture.Width() != width || picture.Height() != height) picture = standin::Picture(width, height);
    standin::DrawScene(picture, scene);
    standin::DrawCanvasCalls(picture, scene.calls, font);
}

} // namespace playground
