// The worked pinch the plugin's tests share: the ball at rest on its contact height,
// the car above and behind it, coming down towards it. With the default settings the
// shot from it is (0, 5553.97559, 132.502197). And a ball rolling by, for the blend.
#pragma once

#include "host/types.h"

namespace worked_pinch {

const Vector kBallLoc{0.0f, 0.0f, 93.0f};
const Vector kCarLoc{0.0f, -120.0f, 180.0f};
const Vector kCarVel{0.0f, 600.0f, -400.0f};
const Vector kAtRest{0.0f, 0.0f, 0.0f};
const Vector kRolling{1000.0f, 0.0f, -100.0f};

} // namespace worked_pinch
