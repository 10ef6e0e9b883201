#pragma once

#include "pictures/canvas_text.h"
#include "pictures/font.h"
#include "pictures/picture.h"
#include "pictures/scene_picture.h"
#include "standin/standin_host.h"

// One overlay frame as a picture: the stand-in world seen through its camera and, on
// top, every text the frame's canvas calls drew, in a real font.
namespace pictures {

// A frame as a picture of the canvas size: the scene, then the canvas calls. Empty when
// the canvas size is not positive or larger than kMaxPictureSidePixels.
Picture RenderFramePicture(const FrameScene& scene, const Font& font);
// The host's last drawn frame.
Picture RenderFramePicture(const standin::Host& host, const Font& font);

} // namespace pictures
