/*
 * Converts simulated seconds to whole world steps.
 */
#include "script/steps.h"

#include <cmath>
#include <limits>

#include "world/world.h"

namespace hostscript {

int StepsFor(float seconds)
{
    // The negated test sends zero, negatives and NaN alike to 0 steps; a count too large for an
    // int is held at its maximum.
    if (!(seconds > 0.0f)) return 0;
    const double steps = std::round(static_cast<double>(seconds) * world::kStepsPerSecond);
    return steps >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                           : static_cast<int>(steps);
}

} // namespace hostscript
