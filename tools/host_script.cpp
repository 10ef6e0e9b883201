#include "tools/host_script.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <system_error>
#include <limits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#if defined(_WIN32)
#  include <windows.h>
#endif

#include "pictures/animation.h"
#include "pictures/frame_picture.h"
#include "pictures/gui_picture.h"
#include "standin/gui_host.h"
#include "standin/physics.h"
#include "standin/plugin_loader.h"
#include "standin/standin_host.h"

namespace hostscript {

using Clock = std::chrono::steady_clock;

namespace {

using Words = std::vector<std::string_view>;

// The longest `wait` a script may ask for, in seconds: a day.
constexpr float kMaxWaitSeconds = 86400.0f;
// The longest `simulate`, in seconds (it runs in real time), and its frames a second.
constexpr float kMaxSimulateSeconds = 600.0f;
constexpr int kDefaultSimulateFramesPerSecond = 30;
// Progress while pictures are written: the bar redrawn at most this often, a line
// this often when standard error is not a terminal (seconds), and the bar's width.
constexpr double kProgressBarSeconds = 0.1;
constexpr double kProgressLineSeconds = 3.0;
constexpr int kProgressBarWidth = 30;
// The owner of the script's own hook: plugins are owners 1 and on.
constexpr int kScriptHookOwner = 0;
// Game speed per km/h (250/9, as the plugin converts), and the words that mark the banner.
constexpr double kUpsPerKph = 250.0 / 9.0;
constexpr const char* kBannerWords = "Activated!";
// The animation's frames are the pictures shrunk a whole number of times to this width
// at most: a 1920-pixel canvas gives 480.
constexpr int kGifMaxWidthPixels = 480;

std::string ToText(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// A word of a script line as an error message shows it: in quotes, with control bytes
// and the backslash written as escapes, so that what a terminal shows is what was read.
std::string Quoted(std::string_view word)
{
    std::string quoted = "'";
    for (unsigned char c : word) {
        if (c == '\\') {
            quoted += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "'";
}

} // namespace

// Everything a run works on: the stand-in world, the loaded module and the counters of
// the output lines.
struct Session {
    Session(std::ostream& out, std::string modulePath, std::ostream* story)
        : out(out), story(story), modulePath(std::move(modulePath))
    {
        host.SetConsoleListener([this](const std::string& line) {
            this->out << "console: " << line << '\n';
            if (this->story != nullptr) *this->story << "console: " << line << '\n';
        });
        host.KeepConsoleLines(false);  // printed as they come; a long run keeps none
        // Registered before any plugin's hook, so it sees the ball as the touch found it.
        host.AddHook(standin::Hook{standin::Host::kBallHitEvent,
                                   [this](standin::ObjectAddress car, void*, std::string) {
                                       const standin::ObjectAddress ball = host.Ball();
                                       touches.push_back(Touch{car, ball != 0 ? host.Velocity(ball) : Vector{}});
                                   },
                                   kScriptHookOwner});
    }

    bool Load(std::string& error)
    {
        plugin = standin::LoadedPlugin::Load(host, modulePath, error);
        return plugin != nullptr;
    }

    std::ostream& out;
    std::ostream* story;  // the short account, when asked for
    std::string modulePath;
    standin::Host host;  // outlives the module, which is unloaded first
    std::unique_ptr<standin::LoadedPlugin> plugin;
    // The host's GUI, made at the first page after each load: a module loaded again
    // is handed a fresh context before it first draws.
    std::unique_ptr<standin::GuiHost> gui;
    standin::ObjectAddress car = 0;        // the car `hit` raises the event with
    standin::ObjectAddress secondCar = 0;  // another car, for played-out scenes
    long long frames = 0;
    long long pages = 0;
    // Made at the first `simulate`; remembers which contacts have begun.
    std::unique_ptr<standin::HostPhysics> physics;
    // How `simulate` and `wait` let real time pass: sleeping, unless a program with its
    // own loop (the playground) keeps drawing meanwhile. False ends the line early.
    Waiter waitUntil = [](Clock::time_point until) {
        std::this_thread::sleep_until(until);
        return true;
    };

    // Pictures, with --frames. A frame is kept as a snapshot and made into a picture only
    // after the run (or after each line typed at a terminal): making one takes longer
    // than a frame lasts, and the banner's display time runs on the real clock, so the
    // lines after a frame must not wait for its picture. A page's draw data lasts only
    // until the next page, so its picture is made at once and kept as PNG bytes.
    std::string framesDirectory;
    standin::Font font;
    struct PendingFrame {
        std::string name;
        standin::FrameScene scene;
        double drawnAtSeconds;  // since the run began, for the animation's pace
    };
    std::vector<PendingFrame> pendingFrames;
    // The animation, with --gif: each frame is added when the next one tells how long
    // it shows, so the last made waits here until the run ends.
    std::string gifPath;
    standin::GifAnimation gif;
    standin::Picture gifHeld;
    double gifHeldAtSeconds = 0.0;
    int gifLastDelayCentiseconds = 0;
    bool gifFailed = false;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pendingPages;
    long long picturesWritten = 0;
    long long maxPictures = kDefaultMaxPictures;
    bool progressBar = false;
    bool realTime = true;

    // For the story: the touches of the hit or step being run, with the ball's velocity
    // before each; every touch so far; simulated time; the banner's first frame and when
    // it was drawn; the first frame after the first boost.
    struct Touch {
        standin::ObjectAddress car;
        Vector before;
    };
    std::vector<Touch> touches;
    long long touchesTold = 0;
    double simulatedSeconds = 0.0;
    long long bannerFirstFrame = 0;
    std::chrono::steady_clock::time_point bannerShownAt;
    long long pinchFrame = 0;
    bool boostedBeforeFrame = false;
};

namespace {

// frame-0001.png and on.
std::string PictureName(const char* stem, long long number)
{
    char name[48];
    std::snprintf(name, sizeof(name), "%s-%04lld.png", stem, number);
    return name;
}

long long PicturesMade(const Session& session) { return session.framesDirectory.empty() ? 0 : session.frames + session.pages; }

// Whether `more` pictures fit under the run's limit; when not, says so in `error`.
bool PicturesFit(const Session& session, long long more, std::string& error)
{
    if (session.framesDirectory.empty() || PicturesMade(session) + more <= session.maxPictures) return true;
    error = "this would make " + ToText(PicturesMade(session) + more) + " pictures in all, more than the limit of " +
            ToText(session.maxPictures) + " (--max-pictures N raises it)";
    return false;
}

// Shows how far the writing of `total` pictures has come on standard error: a bar
// redrawn in place at a terminal, otherwise a line every few seconds.
class PictureProgress {
public:
    PictureProgress(std::ostream& err, bool bar, long long total)
        : err_(err), bar_(bar), total_(total), last_(std::chrono::steady_clock::now())
    {
    }
    void Update(long long done)
    {
        const auto now = std::chrono::steady_clock::now();
        const double interval = bar_ ? kProgressBarSeconds : kProgressLineSeconds;
        if (done < total_ && std::chrono::duration<double>(now - last_).count() < interval) return;
        last_ = now;
        if (bar_) {
            err_ << '\r' << ProgressBar(done, total_, kProgressBarWidth) << (done == total_ ? "\n" : "") << std::flush;
            shown_ = true;
        } else if (done < total_) {
            err_ << "pictures: " << ToText(done) << " of " << ToText(total_) << " written\n" << std::flush;
        }
    }

private:
    std::ostream& err_;
    bool bar_;
    long long total_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_;
};

// Adds the held frame to the animation, shown until `nextAtSeconds`.
void AddHeldFrame(Session& session, double nextAtSeconds, std::ostream& err)
{
    if (session.gifHeld.Empty() || session.gifFailed) return;
    const int delay = static_cast<int>(std::lround(nextAtSeconds * 100.0) - std::lround(session.gifHeldAtSeconds * 100.0));
    std::string error;
    if (!session.gif.AddFrame(session.gifHeld, delay, error)) {
        err << "error: cannot write the animation " << session.gifPath << ": " << error << '\n';
        session.gifFailed = true;
    }
    session.gifLastDelayCentiseconds = delay;
    session.gifHeld = standin::Picture();
}

// One more frame for the animation, shrunk to its width: the one before it is added now.
void AnimateFrame(Session& session, const standin::Picture& picture, double drawnAtSeconds, std::ostream& err)
{
    if (session.gifFailed) return;
    const int factor = (picture.Width() + kGifMaxWidthPixels - 1) / kGifMaxWidthPixels;
    standin::Picture small = standin::Shrink(picture, factor);
    std::string error;
    if (!session.gif.IsOpen() && !session.gif.Open(session.gifPath, small.Width(), small.Height(), error)) {
        err << "error: cannot write the animation " << session.gifPath << ": " << error << '\n';
        session.gifFailed = true;
        return;
    }
    // A frame of another canvas size than the first has no place in the animation.
    if (small.Width() != session.gif.Width() || small.Height() != session.gif.Height()) return;
    AddHeldFrame(session, drawnAtSeconds, err);
    session.gifHeld = std::move(small);
    session.gifHeldAtSeconds = drawnAtSeconds;
}

// Ends the animation: the last frame shows as long as the one before it.
bool FinishAnimation(Session& session, std::ostream& err)
{
    if (session.gifPath.empty()) return true;
    AddHeldFrame(session, session.gifHeldAtSeconds + session.gifLastDelayCentiseconds / 100.0, err);
    std::string error;
    if (!session.gif.Close(error)) {
        err << "error: cannot write the animation " << session.gifPath << ": " << error << '\n';
        session.gifFailed = true;
    }
    return !session.gifFailed;
}

// Writes the pictures not yet written, announcing how many first when `announce`; each
// that cannot be written is reported and the others are still written. False when any
// was not.
bool WritePendingPictures(Session& session, std::ostream& out, std::ostream& err, bool announce)
{
    const long long total = static_cast<long long>(session.pendingFrames.size() + session.pendingPages.size());
    if (total == 0) return true;
    out.flush();
    if (announce) err << "pictures: writing " << ToText(total) << " into " << session.framesDirectory << '\n';
    PictureProgress progress(err, session.progressBar && announce, total);
    const std::filesystem::path directory(session.framesDirectory);
    bool written = true;
    long long done = 0;
    auto report = [&](const std::string& path, const std::string& reason) {
        if (session.progressBar && announce) err << '\n';
        err << "error: cannot write the picture " << path << ": " << reason << '\n';
        written = false;
    };
    for (const Session::PendingFrame& frame : session.pendingFrames) {
        const std::string path = (directory / frame.name).string();
        const Vector2 size = frame.scene.canvasSize;
        if (!standin::PictureSizeFits(size.X, size.Y)) {
            report(path, "the canvas is " + ToText(size.X) + " x " + ToText(size.Y) + " pixels; a picture is 1 to " +
                             ToText(standin::kMaxPictureSidePixels) + " pixels a side");
            progress.Update(++done);
            continue;
        }
        const standin::Picture picture = standin::RenderFramePicture(frame.scene, session.font);
        if (standin::WritePng(picture, path))
            ++session.picturesWritten;
        else
            report(path, std::strerror(errno));
        if (!session.gifPath.empty()) AnimateFrame(session, picture, frame.drawnAtSeconds, err);
        progress.Update(++done);
    }
    for (const auto& [name, bytes] : session.pendingPages) {
        const std::string path = (directory / name).string();
        std::ofstream file(path, std::ios::binary);
        if (!bytes.empty() && file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size()) && file.flush())
            ++session.picturesWritten;
        else
            report(path, bytes.empty() ? "the page has no size" : std::strerror(errno));
        progress.Update(++done);
    }
    session.pendingFrames.clear();
    session.pendingPages.clear();
    return written;
}

// The story's end: a banner still showing, and where the pictures are.
void TellTheEnd(Session& session)
{
    std::ostream& story = *session.story;
    if (session.bannerFirstFrame != 0)
        story << "banner: still showing at the end, frames " << ToText(session.bannerFirstFrame) << " to "
              << ToText(session.frames) << '\n';
    if (session.framesDirectory.empty() || session.frames + session.pages == 0) return;
    auto names = [](const char* stem, long long count) {
        return count == 1 ? PictureName(stem, 1) : PictureName(stem, 1) + " to " + PictureName(stem, count);
    };
    story << "pictures: ";
    if (session.frames > 0) story << names("frame", session.frames);
    if (session.frames > 0 && session.pages > 0) story << " and ";
    if (session.pages > 0) story << names("page", session.pages);
    story << " in " << session.framesDirectory << '\n';
    if (!session.gifPath.empty() && !session.gifFailed && session.gif.Width() > 0)
        story << "animation: " << session.gifPath << '\n';
    if (session.pinchFrame > 0)
        story << "the first frame after the boost: " << (std::filesystem::path(session.framesDirectory) /
                                                         PictureName("frame", session.pinchFrame)).string()
              << '\n';
}

// Ends a run: the pictures still to write, then the status (a bad input one when a
// picture could not be written).
int FinishRun(Session& session, std::ostream& out, std::ostream& err, int status)
{
    const bool written = WritePendingPictures(session, out, err, true) && FinishAnimation(session, err);
    out.flush();
    if (!session.framesDirectory.empty())
        err << "pictures: " << ToText(session.picturesWritten) << " in " << session.framesDirectory << '\n';
    if (session.story != nullptr) TellTheEnd(session);
    return written ? status : kExitBadInput;
}

enum class Outcome {
    Done,
    BadShape,      // wrong words or count: the line's expected form says it all
    BadWord,       // `error` names the word in error; the expected form follows it
    BadState,      // `error` says why the line cannot run now
    ModuleFailed,  // `error` says why the module could not be loaded
};

// One kind of script line: its first word, what it expects, and the function that reads
// the rest of the line and, only when all of it is good, applies it.
struct LineKind {
    const char* word;
    const char* expected;
    bool allowedWhileUnloaded;
    Outcome (*run)(Session& session, const Words& args, std::string& error);
};

// from_chars takes no plus sign (nor any locale); one leading plus is allowed here so
// that "+5" reads as a person means it.
std::string_view WithoutPlus(std::string_view word)
{
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
    return word;
}

// For a decimal number too large or too small for a double: whether it is too small,
// from the place of its first non-zero digit and its exponent.
bool BelowEveryDouble(std::string_view word)
{
    const std::size_t e = word.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        const std::string_view digits = WithoutPlus(word.substr(e + 1));
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (read.ec != std::errc()) return !digits.empty() && digits[0] == '-';  // beyond even a long long
    }
    const std::string_view mantissa = word.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    // The first non-zero digit stands for 10^order.
    const long long order = first < point ? static_cast<long long>(point - first) - 1
                                          : -static_cast<long long>(first - point);
    return order + exponent < 0;
}

enum class FloatWord { Number, TooLarge, NotANumber };

// A decimal number, or `nan` or `inf`. One too small for a float is the nearest float
// (0 or a subnormal), as strtof reads it; one too large for a float is told apart from
// a word that is no number at all.
FloatWord ReadFloatWord(std::string_view word, float& value)
{
    word = WithoutPlus(word);
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value, std::chars_format::general);
    if (result.ptr != end || word.empty()) return FloatWord::NotANumber;
    if (result.ec == std::errc()) return FloatWord::Number;
    if (result.ec != std::errc::result_out_of_range) return FloatWord::NotANumber;
    const bool negative = word[0] == '-';
    double wide = 0.0;
    const auto read = std::from_chars(word.data(), end, wide, std::chars_format::general);
    const bool tooSmall = read.ec == std::errc() ? std::fabs(wide) <= std::numeric_limits<float>::max()
                                                 : BelowEveryDouble(word);
    if (!tooSmall) return FloatWord::TooLarge;
    value = read.ec == std::errc() ? static_cast<float>(wide) : (negative ? -0.0f : 0.0f);
    return FloatWord::Number;
}

// Reads `count` numbers from args[first...] into `values`; on failure names the word.
bool ReadFloats(const Words& args, std::size_t first, std::size_t count, float* values, std::string& error)
{
    for (std::size_t i = 0; i < count; ++i) {
        const FloatWord read = ReadFloatWord(args[first + i], values[i]);
        if (read != FloatWord::Number) {
            error = Quoted(args[first + i]) +
                    (read == FloatWord::TooLarge ? " is too large for a 32-bit float" : " is not a number");
            return false;
        }
    }
    return true;
}

bool ReadInts(const Words& args, std::size_t first, std::size_t count, int* values, std::string& error)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!ParseScriptInt(args[first + i], values[i])) {
            error = Quoted(args[first + i]) + " is not a whole number";
            return false;
        }
    }
    return true;
}

Outcome RunConsole(Session& session, const Words& args, std::string& /*error*/)
{
    if (args.empty()) return Outcome::BadShape;
    std::string typed;
    for (std::string_view word : args) {
        if (!typed.empty()) typed += ' ';
        typed += word;
    }
    session.host.Execute(typed);
    return Outcome::Done;
}

Outcome RunBall(Session& session, const Words& args, std::string& error)
{
    if (args.size() == 1 && args[0] == "off") {
        session.host.RemoveBall();
        return Outcome::Done;
    }
    if (args.size() != 6) return Outcome::BadShape;
    float v[6];
    if (!ReadFloats(args, 0, 6, v, error)) return Outcome::BadWord;
    session.host.SetBall(Vector{v[0], v[1], v[2]}, Vector{v[3], v[4], v[5]});
    return Outcome::Done;
}

// Places the car kept in `slot`, adding it to the world the first time.
Outcome PlaceCar(Session& session, standin::ObjectAddress& slot, const Words& args, std::string& error)
{
    if (args.size() != 6) return Outcome::BadShape;
    float v[6];
    if (!ReadFloats(args, 0, 6, v, error)) return Outcome::BadWord;
    const Vector location{v[0], v[1], v[2]}, velocity{v[3], v[4], v[5]};
    if (slot == 0)
        slot = session.host.AddCar(location, velocity);
    else
        session.host.Place(slot, location, velocity);
    return Outcome::Done;
}

Outcome RunCar(Session& session, const Words& args, std::string& error)
{
    return PlaceCar(session, session.car, args, error);
}

// A second car only plays in `simulate`, which raises the hit event with whichever car
// touches the ball; `hit` stays with the first.
Outcome RunSecondCar(Session& session, const Words& args, std::string& error)
{
    return PlaceCar(session, session.secondCar, args, error);
}

Outcome RunCamera(Session& session, const Words& args, std::string& error)
{
    if (args.size() == 1 && args[0] == "off") {
        session.host.RemoveCamera();
        return Outcome::Done;
    }
    const bool withFov = args.size() == 8 && args[6] == "fov";
    if (args.size() != 6 && !withFov) return Outcome::BadShape;
    float location[3];
    int rotation[3];
    float fovDegrees = standin::Host::kDefaultFovDegrees;
    if (!ReadFloats(args, 0, 3, location, error) || !ReadInts(args, 3, 3, rotation, error) ||
        (withFov && !ReadFloats(args, 7, 1, &fovDegrees, error)))
        return Outcome::BadWord;
    session.host.SetCamera(Vector{location[0], location[1], location[2]}, Rotator{rotation[0], rotation[1], rotation[2]},
                           fovDegrees);
    return Outcome::Done;
}

Outcome RunServer(Session& session, const Words& args, std::string& /*error*/)
{
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return Outcome::BadShape;
    session.host.SetServer(args[0] == "on");
    return Outcome::Done;
}

Outcome RunCanvas(Session& session, const Words& args, std::string& error)
{
    if (args.size() != 2) return Outcome::BadShape;
    int size[2];
    if (!ReadInts(args, 0, 2, size, error)) return Outcome::BadWord;
    if (size[0] < 0 || size[1] < 0) {
        error = "a canvas size is never negative";
        return Outcome::BadWord;
    }
    session.host.SetCanvasSize(size[0], size[1]);
    return Outcome::Done;
}

double KphOf(Vector velocity)
{
    return std::sqrt(double(velocity.X) * velocity.X + double(velocity.Y) * velocity.Y +
                     double(velocity.Z) * velocity.Z) /
           kUpsPerKph;
}

std::string Fixed(double value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Tells the touches of the last hit or step, each with what became of it: the ball's
// velocity after one touch is the velocity before the next, or the ball's now.
void TellTouches(Session& session, const char* when)
{
    const std::vector<Session::Touch> touches = std::move(session.touches);
    session.touches.clear();
    if (session.story == nullptr || session.host.Ball() == 0) return;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const Vector before = touches[i].before;
        const Vector after = i + 1 < touches.size() ? touches[i + 1].before : session.host.Velocity(session.host.Ball());
        const bool boosted = std::memcmp(&before, &after, sizeof before) != 0;
        const standin::ObjectAddress car = touches[i].car;
        const char* who = car == 0 ? "no car" : car == session.car ? "the blue car" : "the orange car";
        *session.story << "touch " << ToText(++session.touchesTold) << ' ' << when << " by " << who << ": "
                       << (boosted ? "boosted" : "left alone") << ", ball " << Fixed(KphOf(before), 0)
                       << " km/h before, " << Fixed(KphOf(after), 0) << " km/h after\n";
        session.boostedBeforeFrame = session.boostedBeforeFrame || boosted;
    }
}

// Follows the banner from frame to frame and tells how long it showed when it goes.
void FollowBanner(Session& session)
{
    bool showing = false;
    for (const standin::CanvasCall& call : session.host.CanvasCalls())
        showing = showing || (call.kind == standin::CanvasCall::Kind::Text &&
                              call.text.find(kBannerWords) != std::string::npos);
    const auto now = std::chrono::steady_clock::now();
    if (session.boostedBeforeFrame && session.pinchFrame == 0) session.pinchFrame = session.frames;
    session.boostedBeforeFrame = false;
    if (showing && session.bannerFirstFrame == 0) {
        session.bannerFirstFrame = session.frames;
        session.bannerShownAt = now;
    } else if (!showing && session.bannerFirstFrame != 0) {
        if (session.story != nullptr)
            *session.story << "banner: showed for "
                           << Fixed(std::chrono::duration<double>(now - session.bannerShownAt).count(), 2)
                           << " s, frames " << ToText(session.bannerFirstFrame) << " to " << ToText(session.frames - 1)
                           << '\n';
        session.bannerFirstFrame = 0;
    }
}

Outcome RunHit(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    session.host.RaiseBallHit(session.car);
    TellTouches(session, "(hit)");
    // Without a ball in the world there is no velocity to show.
    if (session.host.Ball() != 0) {
        const Vector velocity = session.host.Velocity(session.host.Ball());
        session.out << "ball: " << FormatG9(velocity.X) << ' ' << FormatG9(velocity.Y) << ' ' << FormatG9(velocity.Z)
                    << '\n';
    }
    return Outcome::Done;
}

void DrawOneFrame(Session& session)
{
    session.host.DrawFrame();
    for (const standin::CanvasCall& call : session.host.CanvasCalls()) WriteCanvasCall(session.out, call);
    session.out << "frame: " << ToText(++session.frames) << '\n';
    FollowBanner(session);
    if (!session.framesDirectory.empty())
        session.pendingFrames.push_back(Session::PendingFrame{
            PictureName("frame", session.frames), standin::SceneOf(session.host),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - session.startedAt).count()});
}

Outcome RunFrame(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    if (!PicturesFit(session, 1, error)) return Outcome::BadState;
    DrawOneFrame(session);
    return Outcome::Done;
}

// Plays the world forward in real time, so that the banner's clock agrees with the
// simulated one: each ball touch that begins raises the hit event and prints the ball's
// velocity after it, as `hit` does, and frames are drawn at the asked rate.
Outcome RunSimulate(Session& session, const Words& args, std::string& error)
{
    if (args.empty() || args.size() > 2) return Outcome::BadShape;
    float seconds = 0.0f;
    if (!ReadFloats(args, 0, 1, &seconds, error)) return Outcome::BadWord;
    if (!(seconds >= 0.0f && seconds <= kMaxSimulateSeconds)) {
        error = Quoted(args[0]) + " is not a time from 0 to 600 seconds";
        return Outcome::BadWord;
    }
    int framesPerSecond = kDefaultSimulateFramesPerSecond;
    if (args.size() == 2) {
        if (!ReadInts(args, 1, 1, &framesPerSecond, error)) return Outcome::BadWord;
        if (framesPerSecond < 1 || framesPerSecond > standin::kPhysicsStepsPerSecond) {
            error = Quoted(args[1]) + " is not a rate from 1 to 120 frames a second";
            return Outcome::BadWord;
        }
    }
    const int steps = standin::StepsFor(seconds);
    if (!PicturesFit(session, standin::FramesDueBy(steps, framesPerSecond), error)) return Outcome::BadState;
    if (session.physics == nullptr) session.physics = std::make_unique<standin::HostPhysics>(session.host);
    const auto start = Clock::now();
    const std::chrono::duration<double> stepTime(1.0 / standin::kPhysicsStepsPerSecond);
    for (int step = 1; step <= steps; ++step) {
        if (session.realTime && !session.waitUntil(start + std::chrono::duration_cast<Clock::duration>(step * stepTime)))
            break;
        const std::vector<standin::ObjectAddress> hits = session.physics->Step();
        session.simulatedSeconds += standin::kPhysicsStepSeconds;
        TellTouches(session, ("at " + Fixed(session.simulatedSeconds, 2) + " s").c_str());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const Vector velocity = session.host.Velocity(session.host.Ball());
            session.out << "ball: " << FormatG9(velocity.X) << ' ' << FormatG9(velocity.Y) << ' '
                        << FormatG9(velocity.Z) << '\n';
        }
        if (standin::FramesDueBy(step, framesPerSecond) > standin::FramesDueBy(step - 1, framesPerSecond))
            DrawOneFrame(session);
    }
    return Outcome::Done;
}

Outcome RunPage(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    if (!PicturesFit(session, 1, error)) return Outcome::BadState;
    if (BakkesMod::Plugin::PluginSettingsWindow* page = session.plugin->SettingsWindow()) {
        if (session.gui == nullptr) session.gui = std::make_unique<standin::GuiHost>();
        const ImDrawData* drawn = session.gui->DrawPage(*page);
        // The draw data lasts only until the next page: the picture is made now.
        if (!session.framesDirectory.empty())
            session.pendingPages.emplace_back(PictureName("page", session.pages + 1),
                                              standin::EncodePng(standin::RenderGuiPicture(session.gui->Context(), drawn)));
    }
    session.out << "page: " << ToText(++session.pages) << '\n';
    if (session.story != nullptr) *session.story << "page " << ToText(session.pages) << ": the settings page\n";
    return Outcome::Done;
}

Outcome RunWait(Session& session, const Words& args, std::string& error)
{
    if (args.size() != 1) return Outcome::BadShape;
    float seconds = 0.0f;
    if (!ReadFloats(args, 0, 1, &seconds, error)) return Outcome::BadWord;
    if (!(seconds >= 0.0f && seconds <= kMaxWaitSeconds)) {
        error = Quoted(args[0]) + " is not a time from 0 to 86400 seconds";
        return Outcome::BadWord;
    }
    if (session.realTime)
        session.waitUntil(Clock::now() + std::chrono::nanoseconds(static_cast<long long>(double(seconds) * 1e9)));
    return Outcome::Done;
}

Outcome RunUnload(Session& session, const Words& args, std::string& /*error*/)
{
    if (!args.empty()) return Outcome::BadShape;
    session.gui.reset();
    session.plugin.reset();  // unloads in the safe order
    return Outcome::Done;
}

Outcome RunLoad(Session& session, const Words& args, std::string& error)
{
    if (!args.empty()) return Outcome::BadShape;
    if (session.plugin != nullptr) {
        error = "the module is already loaded; expected unload before load";
        return Outcome::BadState;
    }
    return session.Load(error) ? Outcome::Done : Outcome::ModuleFailed;
}

// Every line a script may hold, by its first word.
const LineKind kLineKinds[] = {
    {"console", "console WORDS...", false, RunConsole},
    {"ball", "ball X Y Z VX VY VZ or ball off", false, RunBall},
    {"car", "car X Y Z VX VY VZ", false, RunCar},
    {"car2", "car2 X Y Z VX VY VZ", false, RunSecondCar},
    {"camera", "camera X Y Z PITCH YAW ROLL [fov DEGREES] or camera off", false, RunCamera},
    {"server", "server on or server off", false, RunServer},
    {"canvas", "canvas W H", false, RunCanvas},
    {"hit", "hit", false, RunHit},
    {"frame", "frame", false, RunFrame},
    {"page", "page", false, RunPage},
    {"simulate", "simulate SECONDS [FPS]", false, RunSimulate},
    {"wait", "wait SECONDS", false, RunWait},
    {"unload", "unload", false, RunUnload},
    {"load", "load", true, RunLoad},
};

const LineKind* FindKind(std::string_view word)
{
    for (const LineKind& kind : kLineKinds)
        if (word == kind.word) return &kind;
    return nullptr;
}

// The next line of the script; false at its end, and also when it cannot be read
// further, with the reason in `readError`.
std::string UnknownLine(std::string_view word)
{
    std::string error = "unknown command " + Quoted(word) + "; expected one of";
    for (const LineKind& kind : kLineKinds) {
        error += ' ';
        error += kind.word;
    }
    return error;
}

// Runs one script line. kExitOk, or the run's exit status with the message to print
// after "error: " in `error`.
int RunOneLine(Session& session, std::string_view line, long long number, std::string& error)
{
    const Words words = SplitScriptLine(line);
    if (words.empty()) return kExitOk;

    const LineKind* kind = FindKind(words[0]);
    Outcome outcome = Outcome::BadState;
    error.clear();
    if (kind == nullptr)
        error = UnknownLine(words[0]);
    else if (session.plugin == nullptr && !kind->allowedWhileUnloaded)
        error = "the module is unloaded; expected load";
    else
        outcome = kind->run(session, Words(words.begin() + 1, words.end()), error);

    if (outcome == Outcome::Done) return kExitOk;
    if (outcome == Outcome::ModuleFailed) return kExitModuleFailed;
    if (outcome == Outcome::BadShape) error = std::string("expected ") + kind->expected;
    if (outcome == Outcome::BadWord) error = error + "; expected " + kind->expected;
    error = "line " + ToText(number) + ": " + error;
    return kExitBadInput;
}

} // namespace

std::vector<std::string_view> SplitScriptLine(std::string_view line)
{
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    constexpr std::string_view kBlanks = " \t\r\v\f";
    for (std::size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;
         start = line.find_first_not_of(kBlanks, start)) {
        const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

bool ParseScriptFloat(std::string_view word, float& value)
{
    float parsed = 0.0f;
    if (ReadFloatWord(word, parsed) != FloatWord::Number) return false;
    value = parsed;
    return true;
}

bool ParseScriptInt(std::string_view word, int& value)
{
    word = WithoutPlus(word);
    int parsed = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), parsed, 10);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || word.empty()) return false;
    value = parsed;
    return true;
}

std::string FormatG9(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}

void WriteCanvasCall(std::ostream& out, const standin::CanvasCall& call)
{
    using Kind = standin::CanvasCall::Kind;
    switch (call.kind) {
    case Kind::Color:
        out << "draw: color " << ToText(call.red) << ' ' << ToText(call.green) << ' ' << ToText(call.blue) << ' '
            << ToText(call.alpha) << '\n';
        break;
    case Kind::Position:
        out << "draw: position " << ToText(call.position.X) << ' ' << ToText(call.position.Y) << '\n';
        break;
    case Kind::Text:
        out << "draw: text " << FormatG9(call.xScale) << ' ' << FormatG9(call.yScale) << ' ' << call.text << '\n';
        break;
    }
}

std::vector<std::string> ScriptLineKinds()
{
    std::vector<std::string> kinds;
    for (const LineKind& kind : kLineKinds) kinds.push_back(kind.word);
    return kinds;
}

std::vector<std::string> CompleteScriptWord(std::string_view typed, const std::vector<std::string>& consoleCommands)
{
    if (typed.find('#') != std::string_view::npos) return {};  // inside a comment
    std::vector<std::string_view> words = SplitScriptLine(typed);
    const bool newWord = typed.empty() || typed.find_last_of(" \t") == typed.size() - 1;
    const std::string_view partial = newWord || words.empty() ? std::string_view() : words.back();
    if (!newWord && !words.empty()) words.pop_back();

    std::vector<std::string> choices;
    if (words.empty()) {
        choices = ScriptLineKinds();
    } else if (words.size() == 1 && words[0] == "console") {
        choices = consoleCommands;
    } else if (words.size() == 1 && (words[0] == "ball" || words[0] == "camera")) {
        choices = {"off"};
    } else if (words.size() == 1 && words[0] == "server") {
        choices = {"on", "off"};
    }
    std::vector<std::string> matches;
    for (const std::string& choice : choices)
        if (choice.compare(0, partial.size(), partial) == 0) matches.push_back(choice);
    std::sort(matches.begin(), matches.end());
    matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
    return matches;
}

std::string ProgressBar(long long done, long long total, int width)
{
    if (total <= 0 || width <= 0) return "";
    done = std::clamp(done, 0LL, total);
    const int filled = static_cast<int>(done * width / total);
    return "[" + std::string(filled, '#') + std::string(width - filled, ' ') + "] " + ToText(done) + "/" +
           ToText(total) + " pictures";
}

CFileBuffer::int_type CFileBuffer::underflow()
{
    const int c = std::getc(file_);
    if (c == EOF) {
        if (std::ferror(file_)) {
            const int reason = errno;
            std::clearerr(file_);
            throw std::system_error(reason != 0 ? reason : EIO, std::generic_category());
        }
        return traits_type::eof();
    }
    byte_ = static_cast<char>(c);
    setg(&byte_, &byte_, &byte_ + 1);
    return traits_type::to_int_type(byte_);
}

std::string ModuleBesideProgram(const char* argv0, const char* moduleFileName)
{
    std::filesystem::path program(argv0);
#if defined(_WIN32)
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH) program = std::string(buffer, length);
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) program = self;
#endif
    return (program.parent_path() / moduleFileName).string();
}

std::FILE* OpenScriptFile(const std::string& path, std::string& error)
{
    std::error_code notFolder;
    if (std::filesystem::is_directory(path, notFolder)) {
        error = "it is a folder";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) error = std::strerror(errno);
    return file;
}

bool ReadScriptLine(std::istream& script, std::string& line, std::string& readError)
{
    try {
        if (std::getline(script, line)) return true;
        if (script.bad()) readError = "a read error";
    } catch (const std::exception& failure) {
        readError = failure.what();
    }
    return false;
}

int RunScript(std::istream& script, std::ostream& out, std::ostream& err, const RunOptions& options)
{
    Session session(out, options.modulePath, options.story);
    session.realTime = options.realTime;
    session.maxPictures = options.maxPictures;
    session.progressBar = options.progressBar;
    session.gifPath = options.framesDirectory.empty() ? "" : options.gifPath;
    std::string error;
    if (!options.framesDirectory.empty()) {
        session.framesDirectory = options.framesDirectory;
        std::error_code made;
        std::filesystem::create_directories(options.framesDirectory, made);
        if (made) {
            err << "error: cannot make the folder " << options.framesDirectory << ": " << made.message() << '\n';
            return kExitBadInput;
        }
        if (!session.font.Load(standin::kDefaultFontPath)) {
            err << "error: cannot read the font " << standin::kDefaultFontPath << '\n';
            return kExitBadInput;
        }
    }
    if (!session.Load(error)) {
        out.flush();
        err << "error: " << error << '\n';
        return kExitModuleFailed;
    }

    std::string line, readError;
    bool anyBadLine = false;  // at a terminal, where a bad line does not end the session
    long long number = 1;
    for (;; ++number) {
        if (options.registeredCommands != nullptr) {
            options.registeredCommands->clear();
            for (const standin::Notifier& notifier : session.host.Notifiers())
                options.registeredCommands->push_back(notifier.name);
        }
        if (options.interactive) {
            out.flush();
            if (options.showPrompt) err << "> ";
            err << std::flush;
        }
        if (!ReadScriptLine(script, line, readError)) break;
        const int status = RunOneLine(session, line, number, error);
        if (status == kExitOk) {
            // Someone at a terminal waits for each picture; a script's wait till the end.
            if (options.interactive && !WritePendingPictures(session, out, err, false)) anyBadLine = true;
            continue;
        }
        out.flush();
        err << "error: " << error << '\n';
        if (status == kExitModuleFailed || !options.interactive) return FinishRun(session, out, err, status);
        anyBadLine = true;
    }
    if (options.interactive) err << '\n';
    if (!readError.empty()) {
        out.flush();
        err << "error: cannot read " << options.scriptName;
        if (number > 1) err << " after line " << ToText(number - 1);
        err << ": " << readError << '\n';
        return FinishRun(session, out, err, kExitBadInput);
    }
    return FinishRun(session, out, err, anyBadLine ? kExitBadInput : kExitOk);
}

ScriptRun::ScriptRun(std::ostream& out, const RunOptions& options)
    : session_(std::make_unique<Session>(out, options.modulePath, options.story))
{
    session_->host.KeepConsoleLines(true);  // the program's console window shows them
}

ScriptRun::~ScriptRun() = default;

bool ScriptRun::Load(std::string& error) { return session_->Load(error); }

int ScriptRun::RunLine(std::string_view line, long long number, std::string& error)
{
    return RunOneLine(*session_, line, number, error);
}

void ScriptRun::SetWaiter(Waiter waiter) { session_->waitUntil = std::move(waiter); }

standin::Host& ScriptRun::Host() { return session_->host; }

standin::LoadedPlugin* ScriptRun::Plugin() const { return session_->plugin.get(); }

standin::ObjectAddress ScriptRun::Car() const { return session_->car; }

standin::HostPhysics& ScriptRun::Physics()
{
    if (session_->physics == nullptr) session_->physics = std::make_unique<standin::HostPhysics>(session_->host);
    return *session_->physics;
}

long long ScriptRun::PagesDrawn() const { return session_->pages; }

void ScriptRun::Unload()
{
    session_->gui.reset();
    session_->plugin.reset();
}

} // namespace hostscript
