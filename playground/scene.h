#pragma once

#include <vector>

#include "host/types.h"
#include "pictures/frame_picture.h"
#include "pictures/picture.h"
#include "standin/standin_host.h"

// The scene picture behind the GUI: the world and the overlay's last draw calls, drawn by
// the same code as slamforge-host's frame pictures, with the ball's coming flight over
// the world as a trail.
namespace playground {

// Draws into `picture`, made width x height first when it has another size.
void DrawScenePicture(standin::Picture& picture, int width, int height, const standin::Host& host,
                      const std::vector<Vector>& trail, const standin::Font& font);

} // namespace playground
