#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "playground/attempts.h"
#include "playground/drills.h"
#include "playground/history.h"
#include "playground/situations.h"

namespace standin {
class Host;
}

// The pinch trainer: a drill's attempts one after another, each set up from the next
// seed, watched step by step, told and kept in the history when it ends.
namespace playground {

class Transcript;

class Training {
public:
    // The history file the attempts go to (empty: none), and the session's name in it.
    void KeepHistory(const std::string& path, const std::string& session);

    // The drill from `seed`: the first attempt's set-up, for the caller to place.
    Situation Start(const Drill& drill, std::uint32_t seed);
    Situation Next();    // the next seed's set-up
    Situation Repeat();  // the same set-up again
    void Stop();
    // The set-up was placed: the attempt starts at the world's step count.
    void Placed(std::int64_t steps);

    // Around each world step while an attempt is under way: the ball before it, then
    // what the step raised. True when the attempt ended with it (it is then in Results()).
    void BeforeStep(Vector ball) { ballBefore_ = ball; }
    bool AfterStep(const std::vector<standin::BallTouch>& touches, const std::vector<world::GoalScored>& goals,
                   std::int64_t stepsAfter);

    bool Running() const { return drill_ != nullptr; }
    // An attempt is under way (placed and not ended).
    bool InAttempt() const { return inAttempt_; }
    const Drill* CurrentDrill() const { return drill_; }
    std::uint32_t Seed() const { return seed_; }
    const std::vector<AttemptResult>& Results() const { return results_; }
    // What the results come to, worked out when one is added, not each frame.
    const AttemptSummary& Summary() const { return summary_; }
    const std::string& HistoryPath() const { return historyPath_; }
    const std::string& Session() const { return session_; }
    // Whether a row could not be written; said once.
    bool HistoryFailed() const { return historyFailed_; }
    // Appends the last result to the history; false (once: later failures are not told
    // again) with the reason when it could not be written.
    bool AppendLast(std::string& error);

private:
    Situation SetUp() const;

    const Drill* drill_ = nullptr;
    std::uint32_t seed_ = 0;
    bool inAttempt_ = false;
    Attempt attempt_;
    Vector ballBefore_;
    std::vector<AttemptResult> results_;
    AttemptSummary summary_;
    std::string historyPath_, session_;
    bool historyFailed_ = false;
};

// The end of an attempt told: the `attempt:` line in the transcript, the row appended to
// the history (a failure said once in the host's console, the session going on).
void TellAttempt(Training& training, standin::Host& host, Transcript& transcript);

} // namespace playground
