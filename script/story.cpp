/*
 * Writes the --story account as the run reports it: AfterEvents for a step or hit, AfterFrame for
 * each frame, AfterPage for each page, and End once at the close. State carried between calls is
 * the touch counter, the banner's first frame with its real-clock start, and the pinch frame. A
 * boosted touch raises a flag, and the next AfterFrame records that frame as the pinch frame if
 * none is recorded yet.
 */
#include "script/story.h"

#include <cmath>
#include <ostream>

#include "host/units.h"
#include "script/pictures.h"
#include "script/transcript.h"
#include "script/words.h"

namespace hostscript {

namespace {

// The words that mark the banner.
constexpr const char* kBannerWords = "Activated!";

// The vector's length, summed in double, over the units in one km/h.
double KphOf(Vector velocity)
{
    return std::sqrt(double(velocity.X) * velocity.X + double(velocity.Y) * velocity.Y +
                     double(velocity.Z) * velocity.Z) /
           host::kUpsPerKph;
}

} // namespace

void Story::ConsoleLine(const std::string& text) { WriteConsoleLine(out_, text); }

void Story::AfterEvents(double simulatedSeconds, const standin::StepEvents& events, const standin::Host& host,
                        standin::ObjectAddress blueCar)
{
    if (events.touches.empty() && events.goals.empty()) return;  // most steps: nothing to tell, nothing made
    // One time text for every touch and goal of the step: 3.5 seconds gives "at 3.50 s".
    const std::string at = "at " + FormatFixed(simulatedSeconds, 2) + " s";
    // A hit is told as "(hit)" in place of a time and never counts as played out, so it gets no
    // engine speed note.
    if (!events.touches.empty()) TellTouches(events.hit ? "(hit)" : at, events.touches, host, blueCar, !events.hit);
    for (const world::GoalScored& goal : events.goals)
        out_ << "goal " << at << " into the " << world::GoalName(goal.goal) << " goal, "
             << FormatFixed(double(goal.ballSpeedUps) / host::kUpsPerKph, 0) << " km/h\n";
}

// Each touch with what became of it: the ball's velocity as its handlers left it. A
// touch left alone in a played-out step is the engine's: what it made of the ball's
// speed is told too.
void Story::TellTouches(const std::string& when, const std::vector<standin::BallTouch>& touches,
                        const standin::Host& host, standin::ObjectAddress blueCar, bool playedOut)
{
    for (const standin::BallTouch& touch : touches) {
        const standin::ObjectAddress car = touch.car;
        // Car 0 is told as no car, and any car but blueCar as the orange one.
        const char* who = car == 0 ? "no car" : car == blueCar ? "the blue car" : "the orange car";
        out_ << "touch " << ToText(++touchesTold_) << ' ' << when << " by " << who << ": "
             << (touch.changed ? "boosted" : "left alone") << ", ball " << FormatFixed(KphOf(touch.ballBefore), 0)
             << " km/h before, " << FormatFixed(KphOf(touch.ballAfter), 0) << " km/h after";
        // The ball as the host holds it after the step, compared at whole km/h, so a difference
        // shows only when the written numbers differ.
        const std::string engineKph = FormatFixed(KphOf(host.Velocity(host.Ball())), 0);
        if (playedOut && !touch.changed && touches.size() == 1 && engineKph != FormatFixed(KphOf(touch.ballAfter), 0))
            out_ << "; the touch sent it on at " << engineKph << " km/h";
        out_ << '\n';
        // Any boosted touch makes the next drawn frame the pinch frame.
        boostedBeforeFrame_ = boostedBeforeFrame_ || touch.changed;
    }
}

// True at the first text call that holds the banner words; color and position calls never match.
bool ShowsBanner(const std::vector<standin::CanvasCall>& calls)
{
    for (const standin::CanvasCall& call : calls)
        if (call.kind == standin::CanvasCall::Kind::Text && call.text.find(kBannerWords) != std::string::npos)
            return true;
    return false;
}

// Tells how long the banner showed when it goes.
void Story::AfterFrame(long long number, const std::vector<standin::CanvasCall>& calls)
{
    const bool showing = ShowsBanner(calls);
    // The banner is timed on the real steady clock, not in simulated seconds.
    const auto now = std::chrono::steady_clock::now();
    if (boostedBeforeFrame_ && pinchFrame_ == 0) pinchFrame_ = number;
    boostedBeforeFrame_ = false;
    // A banner seen in frames 5 to 9 is first noted at 5; at frame 10, drawn without it, the line
    // says frames 5 to 9 and the mark resets to 0 for a later showing.
    if (showing && bannerFirstFrame_ == 0) {
        bannerFirstFrame_ = number;
        bannerShownAt_ = now;
    } else if (!showing && bannerFirstFrame_ != 0) {
        out_ << "banner: showed for " << FormatFixed(std::chrono::duration<double>(now - bannerShownAt_).count(), 2)
             << " s, frames " << ToText(bannerFirstFrame_) << " to " << ToText(number - 1) << '\n';
        bannerFirstFrame_ = 0;
    }
}

void Story::AfterPage(long long number) { out_ << "page " << ToText(number) << ": the settings page\n"; }

void Story::End(long long frames, long long pages, const PictureOutput* pictures)
{
    // A banner still up runs to the last frame drawn, so its range ends at `frames`.
    if (bannerFirstFrame_ != 0)
        out_ << "banner: still showing at the end, frames " << ToText(bannerFirstFrame_) << " to " << ToText(frames)
             << '\n';
    // Nothing about pictures is told without them or when no frame or page was drawn.
    if (pictures == nullptr || frames + pages == 0) return;
    // A clip is told by its path alone, and only when it has one.
    if (pictures->IsClip()) {
        if (!pictures->AnimationPath().empty()) out_ << "clip: " << pictures->AnimationPath() << '\n';
        return;
    }
    // The story names no file that is not there: when a picture is missing, it says only
    // how many there are (the errors said which and why).
    const bool all = pictures->Written() == frames + pages;
    // Count 3 gives the first and third names through PictureName joined by " to "; count 1 gives
    // only the first.
    auto names = [](const char* stem, long long count) {
        return count == 1 ? PictureName(stem, 1) : PictureName(stem, 1) + " to " + PictureName(stem, count);
    };
    out_ << "pictures: ";
    if (!all) out_ << ToText(pictures->Written()) << " of " << ToText(frames + pages) << " written";
    if (all && frames > 0) out_ << names("frame", frames);
    if (all && frames > 0 && pages > 0) out_ << " and ";
    if (all && pages > 0) out_ << names("page", pages);
    out_ << " in " << pictures->Directory() << '\n';
    const std::string animation = pictures->AnimationPath();
    if (!animation.empty()) out_ << "animation: " << animation << '\n';
    // The pinch frame's file is named only when every picture was written.
    if (all && pinchFrame_ > 0)
        out_ << "the first frame after the boost: " << pictures->PathOf(PictureName("frame", pinchFrame_)) << '\n';
}

} // namespace hostscript
