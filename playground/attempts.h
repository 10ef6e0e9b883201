#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/types.h"
#include "playground/drills.h"
#include "standin/standin_host.h"
#include "world/world.h"

// A drill's attempts: one placed, the player drives, and it ends on a goal, a while
// after the ball's first touch, or after long enough without one; what each came to.
namespace playground {

constexpr double kAttemptAfterTouchSeconds = 3.0;
constexpr double kAttemptWithoutTouchSeconds = 10.0;

// How an attempt went: the drill and its seed, whether the car touched the ball, whether
// the plugin changed the ball's velocity (a pinch), the ball's speed as the first pinch
// left it (km/h), how far its horizontal direction was off the attacked goal's centre
// (degrees), whether the ball went into the goal the car attacks, and the seconds from
// the start to that goal (0 for none).
struct AttemptResult {
    int number = 0;  // 1, 2, ... in the session
    std::string drill;
    std::uint32_t seed = 0;
    bool touched = false;
    bool pinched = false;
    double shotKph = 0.0;
    double offDegrees = 0.0;
    bool goal = false;
    double goalSeconds = 0.0;
};

// One attempt under way.
class Attempt {
public:
    void Start(int number, const Drill& drill, std::uint32_t seed, world::Goal attacks, std::int64_t startStep);
    // One step of the world: the ball where it was before it (where a touch meets it),
    // the touches and goals it raised, the world's steps after it. True when the attempt
    // ended with it; then Result() is how it went.
    bool OnStep(Vector ballBefore, const std::vector<standin::BallTouch>& touches,
                const std::vector<world::GoalScored>& goals, std::int64_t stepsAfter);
    const AttemptResult& Result() const { return result_; }

private:
    AttemptResult result_;
    world::Goal attacks_ = world::Goal::Orange;
    std::int64_t startStep_ = 0;
    std::int64_t firstTouchStep_ = -1;
};

// `attempt: N DRILL SEED touched=0|1 pinched=0|1 kph=S off=D goal=0|1`.
std::string AttemptLine(const AttemptResult& result);

// What a run of attempts came to, for the Training window.
struct AttemptSummary {
    int attempts = 0, touches = 0, pinches = 0, goals = 0;
    double pinchRate = 0.0, goalRate = 0.0;  // of the attempts, 0..1
    double medianKph = 0.0, bestKph = 0.0;   // of the pinches' shots
};
AttemptSummary Summarise(const std::vector<AttemptResult>& results);

} // namespace playground
