#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "standin/standin_host.h"

namespace hostscript {

class PictureOutput;

// Whether a frame's calls draw the plugin's activation banner (its words "Activated!").
bool ShowsBanner(const std::vector<standin::CanvasCall>& calls);

// The short account of a run (--story): the console lines, each touch with what became
// of it and the ball's speed in km/h before and after, each goal, how long the banner
// showed, each page, and where the pictures are. Made only when asked for; the run tells it what
// happens as it happens.
class Story {
public:
    explicit Story(std::ostream& out) : out_(out) {}

    void ConsoleLine(const std::string& text);
    // Tells what a step ending at `simulatedSeconds` raised, or a `hit` (events.hit): each
    // touch, then each goal; `blueCar` is the first car.
    void AfterEvents(double simulatedSeconds, const standin::StepEvents& events, const standin::Host& host,
                     standin::ObjectAddress blueCar);
    // After frame `number` was drawn with `calls`: follows the banner.
    void AfterFrame(long long number, const std::vector<standin::CanvasCall>& calls);
    void AfterPage(long long number);
    // The end: a banner still showing, and where the pictures are (`pictures` null without
    // them); only how many, when some could not be written.
    void End(long long frames, long long pages, const PictureOutput* pictures);

private:
    void TellTouches(const std::string& when, const std::vector<standin::BallTouch>& touches,
                     const standin::Host& host, standin::ObjectAddress blueCar, bool playedOut);

    std::ostream& out_;
    long long touchesTold_ = 0;
    long long bannerFirstFrame_ = 0;  // 0 while no banner shows
    std::chrono::steady_clock::time_point bannerShownAt_;
    long long pinchFrame_ = 0;  // the first frame after the first boost
    bool boostedBeforeFrame_ = false;
};

} // namespace hostscript
