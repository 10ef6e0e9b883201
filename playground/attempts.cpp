/*
 * Follows one drill attempt step by step, then turns finished attempts into a text line and a
 * session summary. Start resets the result and records the attacked goal and the starting step.
 * OnStep is then called once per world step with the touches and goals that step raised. It fills
 * in the touch, pinch and goal fields and returns true when the attempt is over. AttemptLine and
 * Summarise only read finished AttemptResult values.
 */
#include "playground/attempts.h"

#include <algorithm>
#include <cstdio>

#include "host/units.h"
#include "world/vector_math.h"

namespace playground {

namespace {

// Rounds a duration to the nearest whole step count by adding 0.5 before truncating, which suits
// the positive durations passed here.
std::int64_t StepsOf(double seconds) { return static_cast<std::int64_t>(seconds * world::kStepsPerSecond + 0.5); }

} // namespace

void Attempt::Start(int number, const Drill& drill, std::uint32_t seed, world::Goal attacks, std::int64_t startStep)
{
    result_ = AttemptResult{};
    result_.number = number;
    result_.drill = drill.name;
    result_.seed = seed;
    attacks_ = attacks;
    startStep_ = startStep;
    // -1 stands for no touch yet; it is only read once touched is set.
    firstTouchStep_ = -1;
}

bool Attempt::OnStep(Vector ballBefore, const std::vector<standin::BallTouch>& touches,
                     const std::vector<world::GoalScored>& goals, std::int64_t stepsAfter)
{
    for (const standin::BallTouch& touch : touches) {
        // Only the first touch of the attempt sets firstTouchStep_, because touched is still false
        // at that point.
        if (!result_.touched) firstTouchStep_ = touch.step;
        result_.touched = true;
        // Only the first touch that changed the ball's velocity fills the shot speed and angle;
        // later pinches leave them as they are.
        if (!touch.changed || result_.pinched) continue;
        result_.pinched = true;
        result_.shotKph = world::Length(touch.ballAfter) / host::kUpsPerKph;
        result_.offDegrees = DegreesOffGoal(ballBefore, touch.ballAfter, attacks_);
    }
    if (!goals.empty()) {
        // Any goal ends the attempt, but it counts only when the step's first goal is the attacked
        // one; an own goal ends it with goal false.
        result_.goal = goals.front().goal == attacks_;
        if (result_.goal)
            result_.goalSeconds = static_cast<double>(goals.front().step + 1 - startStep_) / world::kStepsPerSecond;
        return true;
    }
    // After a touch, the clock runs from the first touch rather than the start; a first touch at
    // step 500 ends the attempt once stepsAfter reaches 501 plus StepsOf(3.0).
    if (result_.touched) return stepsAfter - (firstTouchStep_ + 1) >= StepsOf(kAttemptAfterTouchSeconds);
    return stepsAfter - startStep_ >= StepsOf(kAttemptWithoutTouchSeconds);
}

std::string AttemptLine(const AttemptResult& r)
{
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " %u touched=%d pinched=%d kph=%.1f off=%.1f goal=%d", r.seed, r.touched,
                  r.pinched, r.shotKph, r.offDegrees, r.goal);
    return "attempt: " + std::to_string(r.number) + ' ' + r.drill + numbers;
}

AttemptSummary Summarise(const std::vector<AttemptResult>& results)
{
    AttemptSummary summary;
    std::vector<double> shots;
    for (const AttemptResult& r : results) {
        ++summary.attempts;
        summary.touches += r.touched;
        summary.goals += r.goal;
        if (!r.pinched) continue;
        ++summary.pinches;
        shots.push_back(r.shotKph);
    }
    // With no attempts, the rates stay 0 instead of dividing by zero.
    if (summary.attempts > 0) {
        summary.pinchRate = static_cast<double>(summary.pinches) / summary.attempts;
        summary.goalRate = static_cast<double>(summary.goals) / summary.attempts;
    }
    if (!shots.empty()) {
        std::sort(shots.begin(), shots.end());
        const std::size_t middle = shots.size() / 2;
        // Takes the median of the sorted shots: three shots give the middle one, four give the
        // mean of the second and third.
        summary.medianKph = shots.size() % 2 == 1 ? shots[middle] : (shots[middle - 1] + shots[middle]) / 2.0;
        summary.bestKph = shots.back();
    }
    return summary;
}

} // namespace playground
