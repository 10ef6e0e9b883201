#include "playground/scene.h"

namespace playground {
namespace {

void DrawTrail(standin::Picture& picture, const standin::FrameScene& scene, const std::vector<Vector>& trail)
{
    if (!scene.view.present || trail.size() < 2) return;
    standin::Point2 previous;
    bool previousShown = false;
    for (const Vector& point : trail) {
        standin::Point2 screen;
        const bool shown = standin::ProjectPoint(scene.view, point, screen);
        if (shown && previousShown)
            standin::DrawLine(picture, previous.x, previous.y, screen.x, screen.y, kTrailWidthPixels, kTrailColour);
        previous = screen;
        previousShown = shown;
    }
}

} // namespace

void DrawScenePicture(standin::Picture& picture, int width, int height, const standin::Host& host,
                      const std::vector<Vector>& trail, const standin::Font& font)
{
    const standin::FrameScene scene = standin::SceneOf(host);
    if (picture.Width() != width || picture.Height() != height) picture = standin::Picture(width, height);
    standin::DrawScene(picture, scene);
    DrawTrail(picture, scene, trail);
    standin::DrawCanvasCalls(picture, scene.calls, font);
}

} // namespace playground
