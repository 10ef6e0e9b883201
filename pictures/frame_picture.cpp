/*
 * Builds a frame picture of the canvas size: the scene is drawn first and the canvas texts over
 * it. A size that PictureSizeFits rejects gives an empty picture.
 */
#include "pictures/frame_picture.h"

namespace pictures {

Picture RenderFramePicture(const FrameScene& scene, const Font& font)
{
    const Vector2 size = scene.canvasSize;
    if (!PictureSizeFits(size.X, size.Y)) return Picture();
    Picture picture(size.X, size.Y);
    DrawScene(picture, scene);
    DrawCanvasCalls(picture, scene.calls, font);
    return picture;
}

Picture RenderFramePicture(const standin::Host& host, const Font& font) { return RenderFramePicture(SceneOf(host), font); }

} // namespace pictures
