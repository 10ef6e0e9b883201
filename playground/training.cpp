/*
 * Training walks a drill's seeds: Start, Next and Repeat return the situation drawn from the
 * current seed for the caller to place, Placed opens an Attempt, and AfterStep feeds it each step
 * until it ends, storing its result. TellAttempt then writes it to the transcript and history.
 */
#include "playground/training.h"

#include "playground/transcript.h"
#include "standin/standin_host.h"

namespace playground {

void Training::KeepHistory(const std::string& path, const std::string& session)
{
    historyPath_ = path;
    session_ = session;
}

Situation Training::SetUp() const
{
    const DrillSetUp setUp = DrawSetUp(*drill_, seed_);
    return Situation{drill_->name, SetUpLines(setUp)};
}

Situation Training::Start(const Drill& drill, std::uint32_t seed)
{
    drill_ = &drill;
    seed_ = seed;
    inAttempt_ = false;
    return SetUp();
}

Situation Training::Next()
{
    // Only Next moves the seed; Repeat draws from the same seed again.
    ++seed_;
    inAttempt_ = false;
    return SetUp();
}

Situation Training::Repeat()
{
    inAttempt_ = false;
    return SetUp();
}

void Training::Stop()
{
    drill_ = nullptr;
    inAttempt_ = false;
}

void Training::Placed(std::int64_t steps)
{
    if (drill_ == nullptr) return;
    // The attempt's number is one past the results so far, and the set-up is drawn again from the
    // seed to hand the Attempt its attacks.
    attempt_.Start(static_cast<int>(results_.size()) + 1, *drill_, seed_, DrawSetUp(*drill_, seed_).attacks, steps);
    inAttempt_ = true;
}

bool Training::AfterStep(const std::vector<standin::BallTouch>& touches, const std::vector<world::GoalScored>& goals,
                         std::int64_t stepsAfter)
{
    if (!inAttempt_ || !attempt_.OnStep(ballBefore_, touches, goals, stepsAfter)) return false;
    inAttempt_ = false;
    results_.push_back(attempt_.Result());
    summary_ = Summarise(results_);
    return true;
}

bool Training::AppendLast(std::string& error)
{
    if (historyPath_.empty() || results_.empty()) return true;
    if (AppendHistoryRow(historyPath_, HistoryRow(session_, results_.back()), error)) return true;
    // The first failure returns false so it is told; later ones return true, keeping the console
    // to one message.
    const bool told = historyFailed_;
    historyFailed_ = true;
    return told;
}

void TellAttempt(Training& training, standin::Host& host, Transcript& transcript)
{
    if (training.Results().empty()) return;
    transcript.Attempt(AttemptLine(training.Results().back()));
    std::string error;
    if (!training.AppendLast(error))
        host.ShowLine("history: cannot write " + training.HistoryPath() + ": " + error + "; the attempts stay in memory");
}

} // namespace playground
