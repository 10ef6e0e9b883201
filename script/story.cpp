#include "script/story.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "host/units.h"
#include "script/pictures.h"
#include "script/transcript.h"
#include "script/words.h"

namespace hostscript {

namespace {

// The words that mark the banner.
constexpr const char* kBannerWords = "Activated!";

double KphOf(Vector velocity)
{
    return std::sqrt(double(velocity.X) * velocity.X + double(velocity.Y) * velocity.Y +
                     double(velocity.Z) * velocity.Z) /
           host::kUpsPerKph;
}

std::string Fixed(double value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

void Story::ConsoleLine(const std::string& text) { WriteConsoleLine(out_, text); }

void Story::NoteTouch(standin::ObjectAddress car, Vector ballBefore)
{
    touches_.push_back(Touch{car, ballBefore, false, Vector{}});
}

void Story::TouchHandled(Vector ballAfter)
{
    if (touches_.empty()) return;
    touches_.back().handled = true;
    touches_.back().after = ballAfter;
}

void Story::AfterHit(const standin::Host& host, standin::ObjectAddress blueCar)
{
    TellTouches("(hit)", host, blueCar, false);
}

void Story::AfterStep(double simulatedSeconds, const standin::Host& host, standin::ObjectAddress blueCar)
{
    TellTouches("at " + Fixed(simulatedSeconds, 2) + " s", host, blueCar, true);
}

// Each touch with what became of it: the ball's velocity as its handlers left it, or
// else the velocity before the next touch, or the ball's now. A touch left alone in a
// played-out step is the engine's: what it made of the ball's speed is told too.
void Story::TellTouches(const std::string& when, const standin::Host& host, standin::ObjectAddress blueCar,
                        bool playedOut)
{
    const std::vector<Touch> touches = std::move(touches_);
    touches_.clear();
    if (host.Ball() == 0) return;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const Vector before = touches[i].before;
        const Vector after = touches[i].handled    ? touches[i].after
                             : i + 1 < touches.size() ? touches[i + 1].before
                                                      : host.Velocity(host.Ball());
        const bool boosted = std::memcmp(&before, &after, sizeof before) != 0;
        const standin::ObjectAddress car = touches[i].car;
        const char* who = car == 0 ? "no car" : car == blueCar ? "the blue car" : "the orange car";
        out_ << "touch " << ToText(++touchesTold_) << ' ' << when << " by " << who << ": "
             << (boosted ? "boosted" : "left alone") << ", ball " << Fixed(KphOf(before), 0) << " km/h before, "
             << Fixed(KphOf(after), 0) << " km/h after";
        const std::string engineKph = Fixed(KphOf(host.Velocity(host.Ball())), 0);
        if (playedOut && !boosted && touches.size() == 1 && engineKph != Fixed(KphOf(after), 0))
            out_ << "; the touch sent it on at " << engineKph << " km/h";
        out_ << '\n';
        boostedBeforeFrame_ = boostedBeforeFrame_ || boosted;
    }
}

// Tells how long the banner showed when it goes.
void Story::AfterFrame(long long number, const std::vector<standin::CanvasCall>& calls)
{
    bool showing = false;
    for (const standin::CanvasCall& call : calls)
        showing = showing ||
                  (call.kind == standin::CanvasCall::Kind::Text && call.text.find(kBannerWords) != std::string::npos);
    const auto now = std::chrono::steady_clock::now();
    if (boostedBeforeFrame_ && pinchFrame_ == 0) pinchFrame_ = number;
    boostedBeforeFrame_ = false;
    if (showing && bannerFirstFrame_ == 0) {
        bannerFirstFrame_ = number;
        bannerShownAt_ = now;
    } else if (!showing && bannerFirstFrame_ != 0) {
        out_ << "banner: showed for " << Fixed(std::chrono::duration<double>(now - bannerShownAt_).count(), 2)
             << " s, frames " << ToText(bannerFirstFrame_) << " to " << ToText(number - 1) << '\n';
        bannerFirstFrame_ = 0;
    }
}

void Story::AfterPage(long long number) { out_ << "page " << ToText(number) << ": the settings page\n"; }

void Story::End(long long frames, long long pages, const PictureOutput* pictures)
{
    if (bannerFirstFrame_ != 0)
        out_ << "banner: still showing at the end, frames " << ToText(bannerFirstFrame_) << " to " << ToText(frames)
             << '\n';
    if (pictures == nullptr || frames + pages == 0) return;
    if (pictures->IsClip()) {
        if (!pictures->AnimationPath().empty()) out_ << "clip: " << pictures->AnimationPath() << '\n';
        return;
    }
    // The story names no file that is not there: when a picture is missing, it says only
    // how many there are (the errors said which and why).
    const bool all = pictures->Written() == frames + pages;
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
    if (all && pinchFrame_ > 0)
        out_ << "the first frame after the boost: " << pictures->PathOf(PictureName("frame", pinchFrame_)) << '\n';
}

} // namespace hostscript
