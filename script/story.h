#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "standin/standin_host.h"

namespace hostscript {

class PictureOutput;

// The short account of a run (--story): the console lines, each touch with what became
// of it and the ball's speed in km/h before and after, how long the banner showed, each
// page, and where the pictures are. Made only when asked for; the run tells it what
// happens as it happens.
class Story {
public:
    explicit Story(std::ostream& out) : out_(out) {}

    void ConsoleLine(const std::string& text);
    // A touch as the game raises it, before any plugin's hook: the ball's velocity then.
    void NoteTouch(standin::ObjectAddress car, Vector ballBefore);
    // The ball's velocity as the handlers of the touch noted last left it (a touch in a
    // physics step, told before the engine moves the ball on); a touch without it is
    // told with the ball as it stands when it is told.
    void TouchHandled(Vector ballAfter);
    // Tells the touches noted by a `hit`, or by a physics step ending at `simulatedSeconds`;
    // `blueCar` is the first car.
    void AfterHit(const standin::Host& host, standin::ObjectAddress blueCar);
    void AfterStep(double simulatedSeconds, const standin::Host& host, standin::ObjectAddress blueCar);
    // After frame `number` was drawn with `calls`: follows the banner.
    void AfterFrame(long long number, const std::vector<standin::CanvasCall>& calls);
    void AfterPage(long long number);
    // The end: a banner still showing, and where the pictures are (`pictures` null without
    // them); only how many, when some could not be written.
    void End(long long frames, long long pages, const PictureOutput* pictures);

private:
    struct Touch {
        standin::ObjectAddress car;
        Vector before;
        bool handled;
        Vector after;
    };

    void TellTouches(const std::string& when, const standin::Host& host, standin::ObjectAddress blueCar,
                     bool playedOut);

    std::ostream& out_;
    std::vector<Touch> touches_;  // of the hit or step being run
    long long touchesTold_ = 0;
    long long bannerFirstFrame_ = 0;  // 0 while no banner shows
    std::chrono::steady_clock::time_point bannerShownAt_;
    long long pinchFrame_ = 0;  // the first frame after the first boost
    bool boostedBeforeFrame_ = false;
};

} // namespace hostscript
