// The replay's parts that need no window: the recorder's lines from a sequence of steps,
// its cut to the last seconds, the page's settings read from its text (and the module's
// page drawn with the stand-in's table of its rows), the file's name and the folder it
// goes to.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include "playground/drive.h"
#include "playground/recorder.h"
#include "playground/replay_files.h"
#include "playground/situations.h"
#include "playground/snapshot.h"
#include "playground/touches.h"
#include "playground/transcript.h"
#include "script/grammar.h"
#include "script/run.h"
#include "script/steps.h"
#include "script/transcript.h"
#include "script/words.h"
#include "standin/gui_host.h"
#include "standin/plugin_loader.h"

namespace {

using playground::PageSettings;
using playground::Recorder;
using playground::WorldSnapshot;

const playground::ReplayHeader kHeader{"2026-12-13 07:20:00", "Slamforge 1.0 (SlamforgePlugin.so)"};

PageSettings Defaults()
{
    PageSettings settings;
    settings.known = true;
    settings.enabled = true;
    settings.values[0] = 200.0f;
    settings.values[1] = 160.0f;
    settings.values[2] = 150.0f;
    settings.values[3] = 0.85f;
    return settings;
}

// The world as the recorder looks at it: the first car, on its wheels or not, holding
// `input`.
WorldSnapshot WorldWith(world::CarInput input = {}, bool onWheels = true)
{
    WorldSnapshot world;
    world.hasCar[0] = true;
    world.inputs[0] = input;
    world.onWheels[0] = onWheels;
    return world;
}

// Steps the recorder as the playground does: the input held for the step, then the
// world after it.
void Steps(Recorder& recorder, int count, world::CarInput input, bool onWheels = true)
{
    const bool hasCar[2] = {true, false};
    for (int i = 0; i < count; ++i) {
        const world::CarInput inputs[2] = {input, {}};
        recorder.BeforeStep(inputs, hasCar);
        recorder.AfterStep(WorldWith(input, onWheels));
    }
}

// The lines of a replay that are not comments.
std::vector<std::string> ScriptLines(const std::string& replay)
{
    std::vector<std::string> lines;
    std::istringstream in(replay);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

const std::vector<const char*> kSituation = {"ball 0 0 92.75 0 0 0", "car 0 -300 18 0 300 0 hold jump",
                                             "camera 0 -2700 420 -1400 16384 0"};
const std::vector<const char*> kReset = {"ball 0 0 92.75 0 0 0", "car 0 -1500 18 0 0 0 rotation 0 16384 0"};

// A session from the start: the situation's lines (its camera left to the replay's own),
// the held input at the step it changes, typed lines where they were typed, a page
// change as the command that makes it, and between them the steps as `simulate`.
TEST(Recorder, WritesEachChangeAtItsStepWithTheStepsBetween)
{
    Recorder recorder;
    recorder.PageDrawn(Defaults());  // the page drawn before the recording starts
    recorder.Start();
    world::CarInput jump;
    jump.jump = true;
    recorder.PlaceSituation("Pinch from above", kSituation, WorldWith(jump));
    Steps(recorder, 10, jump);  // what the situation holds is no change
    world::CarInput drive;
    drive.throttle = 1.0f;
    drive.steer = -0.5f;
    Steps(recorder, 5, drive);
    recorder.Typed("sf_setlift 300");
    PageSettings typed = Defaults();
    typed.values[1] = 300.0f;
    recorder.PageDrawn(typed);  // the typed change, not written again
    Steps(recorder, 3, drive);
    PageSettings slid = typed;
    slid.values[0] = 150.5f;
    slid.enabled = false;
    recorder.PageDrawn(slid);
    Steps(recorder, 2, world::CarInput{});

    const std::vector<std::string> expected = {
        "console sf_setspeed 200",
        "console sf_setlift 160",
        "console sf_setheight 150",
        "console sf_setblend 0.85",
        "camera follow ball",
        "ball 0 0 92.75 0 0 0",
        "car 0 -300 18 0 300 0 hold jump",
        "simulate 0.08",
        "hold car throttle=1 steer=-0.5",
        "simulate 0.04",
        "console sf_setlift 300",
        "simulate 0.025",
        "console sf_setspeed 150.5",
        "console sf_toggle",
        "hold car",
        "simulate 0.02",
    };
    EXPECT_EQ(ScriptLines(recorder.Replay(0, kHeader)), expected);
    EXPECT_EQ(recorder.Steps(), 20);
}

// The header tells where the replay came from, for a person reading it.
TEST(Recorder, HeaderTellsTheDateTheModuleAndTheSettings)
{
    Recorder recorder;
    recorder.PageDrawn(Defaults());
    recorder.Start();
    const std::string replay = recorder.Replay(0, kHeader);
    EXPECT_NE(replay.find("# date: 2026-12-13 07:20:00\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("# module: Slamforge 1.0 (SlamforgePlugin.so)\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("# settings at the start: plugin on, target speed 200 km/h, lift 160 UU/s, highest ball "
                          "150 UU, blend 0.85\n"),
              std::string::npos)
        << replay;
}

// A cut replay starts from the last situation before the cut that made the world anew
// whole (one placed while the car jumped does not: its jump goes on in the session), with
// the settings as the lines before it made them; all from there to the cut is a lead-in,
// and the steps are split where the cut falls.
TEST(Recorder, ACutStartsFromTheWorldAsLastMadeWholeWithALeadIn)
{
    Recorder recorder;
    recorder.PageDrawn(Defaults());
    recorder.Start();
    recorder.PlaceSituation("Reset", kReset, WorldWith());
    world::CarInput jump;
    jump.jump = true;
    world::CarInput left;
    left.steer = -1.0f;
    Steps(recorder, 1000, world::CarInput{});
    recorder.Typed("sf_setspeed 100");
    PageSettings slower = Defaults();
    slower.values[0] = 100.0f;
    recorder.PageDrawn(slower);  // the typed change: not written again
    Steps(recorder, 500, left);  // to step 1500
    PageSettings slid = slower;
    slid.values[1] = 200.0f;
    recorder.PageDrawn(slid);  // the lift set on the page
    Steps(recorder, 100, world::CarInput{});  // to 1600: settled on the wheels
    recorder.PlaceSituation("Pinch from above", kSituation, WorldWith(jump));  // whole
    Steps(recorder, 40, jump, false);  // to 1640, in the air
    recorder.PlaceSituation("Pinch from above", kSituation, WorldWith(jump));  // not whole: the jump goes on
    Steps(recorder, 3000, jump);  // to 4640
    Steps(recorder, 600, left);   // to 5240: the last 25 seconds are cut at 2240

    const std::vector<std::string> expected = {
        "lead-in",
        "console sf_setspeed 200",
        "console sf_setlift 160",
        "console sf_setheight 150",
        "console sf_setblend 0.85",
        "console sf_setspeed 100",  // typed
        "console sf_setlift 200",   // on the page
        "ball 0 0 92.75 0 0 0",
        "car 0 -300 18 0 300 0 hold jump",
        "simulate 0.33",  // 40 steps
        "ball 0 0 92.75 0 0 0",
        "car 0 -300 18 0 300 0 hold jump",
        "simulate 5",  // to the cut
        "camera follow ball",
        "cut",
        "simulate 20",
        "hold car steer=-1",
        "simulate 5",
    };
    const std::string replay = recorder.Replay(25, kHeader);
    EXPECT_EQ(ScriptLines(replay), expected) << replay;
    EXPECT_NE(replay.find("# the last 25 seconds: 3000 steps of 1/120 s, after a lead-in of 640 steps from the "
                          "situation Pinch from above, played unshown"),
              std::string::npos)
        << replay;
    EXPECT_NE(replay.find("# settings at the start: plugin on, target speed 100 km/h, lift 200 UU/s"), std::string::npos)
        << replay;
    // A cut before the whole situation reaches back to the reset.
    const std::vector<std::string> fromReset = ScriptLines(recorder.Replay(45, kHeader));
    ASSERT_GE(fromReset.size(), 8u);
    EXPECT_EQ(fromReset[5], "ball 0 0 92.75 0 0 0");
    EXPECT_EQ(fromReset[6], "car 0 -1500 18 0 0 0 rotation 0 16384 0");
    EXPECT_EQ(fromReset[7], "simulate 8.33");  // 1000 steps to the typed line
    // Asked for more than the session: the whole of it, with no lead-in.
    EXPECT_EQ(ScriptLines(recorder.Replay(60, kHeader)), ScriptLines(recorder.Replay(0, kHeader)));
    EXPECT_EQ(ScriptLines(recorder.Replay(0, kHeader))[0], "console sf_setspeed 200");
}

// A session started with a script: its lines as read, comments among them, then free
// play's changes. A cut inside one of its `simulate` lines splits it at its own frame
// rate, and so does a line typed while it ran; the settings it set are its own lines'.
TEST(Recorder, AScriptsLinesAreKeptAsReadAndSplitWhereNeeded)
{
    Recorder recorder;
    recorder.PageDrawn(Defaults());
    recorder.Start(true);
    const char* const script[] = {"# two cars", "ball 0 0 92.75 0 0 0", "car 0 -300 18 0 300 0 hold throttle=1",
                                  "console sf_setspeed 150"};
    for (const char* line : script) recorder.ScriptLine(line);
    PageSettings faster = Defaults();
    faster.values[0] = 150.0f;
    recorder.PageDrawn(faster);  // the script's own change
    recorder.ScriptLine("simulate 2 60");
    Steps(recorder, 100, world::CarInput{});  // the script's holds are its own
    recorder.Typed("sf_help");
    Steps(recorder, 140, world::CarInput{});
    recorder.ScriptLine("hit");
    world::CarInput still;
    recorder.ScriptDone(WorldWith(still));
    world::CarInput back;
    back.throttle = -1.0f;
    Steps(recorder, 120, back);  // to 360

    const std::vector<std::string> whole = {
        "camera follow ball",
        "ball 0 0 92.75 0 0 0",
        "car 0 -300 18 0 300 0 hold throttle=1",
        "console sf_setspeed 150",
        "simulate 0.83 60",
        "console sf_help",
        "simulate 1.17 60",
        "hit",
        "hold car throttle=-1",
        "simulate 1",
    };
    EXPECT_EQ(ScriptLines(recorder.Replay(0, kHeader)), whole);
    // The last 2 seconds: the cut at step 120, inside the script's `simulate`.
    const std::vector<std::string> cut = {
        "lead-in",
        "ball 0 0 92.75 0 0 0",
        "car 0 -300 18 0 300 0 hold throttle=1",
        "console sf_setspeed 150",
        "simulate 0.83 60",
        "console sf_help",
        "simulate 0.17 60",
        "camera follow ball",
        "cut",
        "simulate 1 60",
        "hit",
        "hold car throttle=-1",
        "simulate 1",
    };
    const std::string replay = recorder.Replay(2, kHeader);
    EXPECT_EQ(ScriptLines(replay), cut) << replay;
    EXPECT_NE(replay.find("after a lead-in of 120 steps from the script the session started with"), std::string::npos)
        << replay;
    EXPECT_NE(replay.find("\nlead-in\n# two cars\nball "), std::string::npos) << replay;
    // Nothing done inside a script's `simulate` and no cut there: the line as read.
    Recorder plain;
    plain.Start(true);
    plain.ScriptLine("ball 0 0 92.75 0 0 0");
    plain.ScriptLine("simulate 0.5 120");
    Steps(plain, 60, world::CarInput{});
    plain.ScriptDone(WorldSnapshot{});
    Steps(plain, 60, world::CarInput{});
    EXPECT_EQ(ScriptLines(plain.Replay(0, kHeader)),
              (std::vector<std::string>{"camera follow ball", "ball 0 0 92.75 0 0 0", "simulate 0.5 120", "simulate 0.5"}));
}

// The page's text as Dear ImGui's log gives it.
TEST(PageSettings, ReadFromThePagesText)
{
    const std::string page = "[x] Plugin Enabled\n--------------------------------\n\n"
                             "{ 200.0 } Target Speed (KPH)\n{ 160.0 } Post-Pinch Lift (UU/s)\n"
                             "{ 150.0 } Max Ball Height (UU)\n{ 0.85 } Direction Blend";
    const PageSettings read = standin::ReadPageSettings(page);
    ASSERT_TRUE(read.known);
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.values[0], 200.0f);
    EXPECT_EQ(read.values[1], 160.0f);
    EXPECT_EQ(read.values[2], 150.0f);
    EXPECT_EQ(read.values[3], 0.85f);

    std::string off = page;
    off.replace(0, 3, "[ ]");
    EXPECT_FALSE(standin::ReadPageSettings(off).enabled);
    EXPECT_TRUE(standin::ReadPageSettings(off).known);
    // A row missing (another page, or none drawn): not known, so nothing is written.
    EXPECT_FALSE(standin::ReadPageSettings(page.substr(0, page.find("{ 0.85 }"))).known);
    EXPECT_FALSE(standin::ReadPageSettings("").known);
}

TEST(ReplayFiles, NamedByTheMomentTheyWereSaved)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 3;
    local.tm_hour = 7;
    local.tm_min = 5;
    local.tm_sec = 9;
    EXPECT_EQ(playground::ReplayFileName(local), "slamforge-2026-12-03-070509.sfs");
    EXPECT_EQ(playground::ReplayDateTime(local), "2026-12-03 07:05:09");
}

// The data folder: XDG_DATA_HOME when it is an absolute path, else the home's
// .local/share.
TEST(ReplayFiles, DefaultFolderFollowsTheDataHome)
{
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/u", "/home/u", "/data/u/slamforge/replays"},
        {nullptr, "/home/u", "/home/u/.local/share/slamforge/replays"},
        {"", "/home/u", "/home/u/.local/share/slamforge/replays"},
        {"relative/data", "/home/u", "/home/u/.local/share/slamforge/replays"},
        {"/data/u", nullptr, "/data/u/slamforge/replays"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playground::DefaultReplayFolder(c.xdg, c.home), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

// The folder made when missing; a name already taken is not overwritten.
TEST(ReplayFiles, WrittenIntoAFolderMadeWhenMissingWithoutOverwriting)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("slamforge-replay-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string folder = (root / "a" / "b").string();
    std::string path, error;
    ASSERT_TRUE(playground::WriteReplayFile(folder, "r.sfs", "first\n", path, error)) << error;
    EXPECT_EQ(path, (root / "a" / "b" / "r.sfs").string());
    ASSERT_TRUE(playground::WriteReplayFile(folder, "r.sfs", "second\n", path, error)) << error;
    EXPECT_EQ(path, (root / "a" / "b" / "r-2.sfs").string());
    std::ifstream first(root / "a" / "b" / "r.sfs");
    std::string text;
    std::getline(first, text);
    EXPECT_EQ(text, "first");
    // A folder that cannot be made (a file stands in its way): the reason, no file.
    std::ofstream((root / "file").string()) << "x";
    EXPECT_FALSE(playground::WriteReplayFile((root / "file" / "sub").string(), "r.sfs", "x\n", path, error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    fs::remove_all(root);
}

} // namespace

namespace {

// A touch as the session saw it and as a replay's story and transcript tell it: the car,
// the outcome and the ball's velocity as the handlers left it, to the bit.
struct Touch {
    long long step = 0;  // the steps done when it came (session only)
    std::string text;    // "blue boosted 0 5553.97559 132.502197"
    bool operator==(const Touch& other) const { return text == other.text; }
};
std::ostream& operator<<(std::ostream& out, const Touch& touch) { return out << touch.text; }

std::string TouchText(bool blue, bool changed, const Vector& v)
{
    return std::string(blue ? "blue" : "orange") + (changed ? " boosted " : " left alone ") + hostscript::FormatG9(v.X) +
           " " + hostscript::FormatG9(v.Y) + " " + hostscript::FormatG9(v.Z);
}

// The playground's observer, as the window has it, with each touch kept beside it.
class SessionObserver : public hostscript::StepObserver {
public:
    SessionObserver(hostscript::ScriptRun& run, playground::PlayObserver& play, const Recorder& recorder,
                    std::vector<Touch>& touches)
        : run_(run), play_(play), recorder_(recorder), touches_(touches)
    {
    }
    void BeforeStep(const standin::Host& host) override { play_.BeforeStep(host); }
    void AfterStep(const standin::Host& host, const std::vector<standin::BallTouch>& touches) override
    {
        play_.AfterStep(host, touches);
        for (const standin::BallTouch& touch : touches) Keep(touch);
    }
    void AfterHit(const standin::Host& host, const standin::BallTouch& touch) override
    {
        play_.AfterHit(host, touch);
        Keep(touch);
    }

private:
    void Keep(const standin::BallTouch& touch)
    {
        touches_.push_back(Touch{recorder_.Steps(), TouchText(touch.car == run_.Car(), touch.changed, touch.ballAfter)});
    }
    hostscript::ScriptRun& run_;
    playground::PlayObserver& play_;
    const Recorder& recorder_;
    std::vector<Touch>& touches_;
};

// A session played as the playground plays it, with the built module, through the run,
// the playground's observer and the recorder: a script's lines given to the recorder as
// the script player gives them, situations placed as their buttons place them, the
// player's hands set before each of free play's steps, typed lines; each touch kept.
class RecordedSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostscript::RunOptions options;
        options.modulePath = SLAMFORGE_MODULE_PATH;
        options.pace = hostscript::Pace::None;
        run = std::make_unique<hostscript::ScriptRun>(out, options);
        play = std::make_unique<playground::PlayObserver>(*run, watch, trail, transcript);
        observer = std::make_unique<SessionObserver>(*run, *play, recorder, touches);
        run->SetObserver(observer.get());
        play->Record(&recorder);
        std::string error;
        ASSERT_TRUE(run->Load(error)) << error;
        recorder.PageDrawn(Defaults());
    }
    void TearDown() override { Finish(); }

    // The session's module unloaded: a module is loaded once at a time in a process (its
    // plugin is one global), so a replay is played back after this.
    void Finish()
    {
        if (run == nullptr) return;
        std::string error;
        EXPECT_TRUE(run->Unload(error)) << error;
        run.reset();
    }

    void Script(const std::vector<std::string>& lines)
    {
        recorder.Start(true);
        long long number = 1;
        for (const std::string& line : lines) {
            // The script player gives the recorder a line once it started, before its steps;
            // this run plays a line whole as it starts, so the line (known to be good) goes first.
            recorder.ScriptLine(line);
            std::string error;
            ASSERT_EQ(run->StartLine(line, number++, error), hostscript::kExitOk) << line << ": " << error;
        }
        recorder.ScriptDone(playground::SnapshotOf(*run));
    }

    void Place(const char* name)
    {
        for (const playground::Situation& situation : playground::Situations()) {
            if (std::string(situation.name) != name) continue;
            playground::PlaceSituation(*run, situation);
            recorder.PlaceSituation(situation.name, situation.lines, playground::SnapshotOf(*run));
            return;
        }
        FAIL() << "no situation " << name;
    }

    void Type(const std::string& line)
    {
        run->Host().Execute(line);
        recorder.Typed(line);
    }

    void Play(int steps, const playground::DriveInput& hands)
    {
        standin::Host& host = run->Host();
        for (int i = 0; i < steps; ++i) {
            const standin::ObjectAddress car = run->Car();
            if (!playground::HandsOff(hands) || driving)
                host.SetCarInput(car, playground::CarInputFor(hands, host.CarOnWheels(car)));
            driving = !playground::HandsOff(hands);
            run->Step();
        }
    }

    bool CarInTheAir() { return !run->Host().CarOnWheels(run->Car()); }

    // The touches slamforge-host tells for a replay (the story's car and outcome, the
    // transcript's `ball:` velocity), and the story's time of each, from the cut.
    static std::vector<Touch> PlayedBack(const std::string& replay, std::vector<double>* seconds = nullptr)
    {
        std::istringstream in(replay);
        std::ostringstream played, err, story;
        hostscript::RunOptions options;
        options.modulePath = SLAMFORGE_MODULE_PATH;
        options.pace = hostscript::Pace::None;
        options.story = &story;
        EXPECT_EQ(hostscript::RunScript(in, played, err, options), hostscript::kExitOk) << err.str();
        std::vector<std::string> told, velocities;
        std::istringstream storyLines(story.str());
        for (std::string line; std::getline(storyLines, line);) {
            if (line.rfind("touch ", 0) != 0) continue;
            const bool blue = line.find(" by the blue car: ") != std::string::npos;
            const bool boosted = line.find(": boosted,") != std::string::npos;
            told.push_back(std::string(blue ? "blue" : "orange") + (boosted ? " boosted " : " left alone "));
            const std::size_t at = line.find(" at ");
            if (seconds != nullptr && at != std::string::npos) seconds->push_back(std::stod(line.substr(at + 4)));
        }
        std::istringstream lines(played.str());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("ball: ", 0) == 0) velocities.push_back(line.substr(6));
        EXPECT_EQ(told.size(), velocities.size()) << story.str();
        std::vector<Touch> touches;
        for (std::size_t i = 0; i < std::min(told.size(), velocities.size()); ++i)
            touches.push_back(Touch{0, told[i] + velocities[i]});
        return touches;
    }

    // The session's touches after `cut` steps.
    std::vector<Touch> TouchesAfter(long long cut) const
    {
        std::vector<Touch> after;
        for (const Touch& touch : touches)
            if (touch.step > cut) after.push_back(touch);
        return after;
    }

    std::ostringstream out, log;
    std::unique_ptr<hostscript::ScriptRun> run;
    playground::TouchWatch watch;
    std::vector<Vector> trail;
    playground::Transcript transcript{&log};
    std::unique_ptr<playground::PlayObserver> play;
    std::unique_ptr<SessionObserver> observer;
    Recorder recorder;
    bool driving = false;
    std::vector<Touch> touches;
};

playground::DriveInput Hands(bool forward, bool jump, bool dive, bool left = false)
{
    playground::DriveInput hands;
    hands.forward = forward;
    hands.jump = jump;
    hands.dive = dive;
    hands.left = left;
    return hands;
}

// Driven into the ball (a touch left alone), a jump, a dive onto the ball from the pinch
// situation (boosted), a typed speed, another dive: the replay of the whole session gives
// the same touches, each velocity to the bit.
TEST_F(RecordedSession, ItsReplayPlaysTheSameTouches)
{
    recorder.Start();
    Place("Reset");
    Play(30, Hands(false, false, false));
    Play(200, Hands(true, false, false));  // into the ball on the ground
    Play(10, Hands(false, true, false));
    Play(60, Hands(false, false, false));
    Place("Pinch from above");
    Play(60, Hands(false, false, false));
    Play(150, Hands(false, false, true));  // the dive
    Play(20, Hands(false, false, false));  // let go, as a hand leaves the keys for the console
    Type("sf_setspeed 120");
    Place("Pinch from above");
    Play(60, Hands(false, false, false));
    Play(150, Hands(false, false, true));
    ASSERT_EQ(touches.size(), 3u);  // the drive's and each dive's

    const std::string replay = recorder.Replay(0, kHeader);
    Finish();
    EXPECT_EQ(PlayedBack(replay), touches);
}

// Some minutes of play with changing hands: rounds of the reset, a drive into the ball,
// a jump, the pinch from above dived onto at speeds typed meanwhile; then the pinch placed
// with the car settled, placed again while it jumps (its jump goes on), the car jumping
// again, and the cut with it in the air; then twenty seconds more of touches. Every touch
// after the cut is the replay's, to the bit, at its time from the cut; the replay starts
// from the last situation that made the world whole; the whole session's replay gives
// every touch.
TEST_F(RecordedSession, ACutReplayPlaysEveryTouchAfterItsCut)
{
    recorder.Start();
    Place("Reset");
    for (int round = 0; round < 38; ++round) {
        Place("Reset");
        Play(30 + round, Hands(false, false, false));
        Play(190, Hands(true, false, false, round % 3 == 1));  // into the ball, or past it
        Play(12, Hands(true, true, false));                     // a jump
        Play(50 + 2 * round, Hands(false, false, false, round % 2 == 0));
        Place("Pinch from above");
        Play(40 + round, Hands(false, false, false));
        Play(140, Hands(false, false, true));  // the dive
        Play(25, Hands(false, false, false));
        if (round % 5 == 2) Type("sf_setspeed " + std::to_string(120 + 10 * round));
    }
    Place("Reset");
    Type("sf_setspeed 150");  // a shot below the ball's top speed
    Play(100, Hands(false, false, false));
    Place("Pinch from above");  // the car settled: the world made whole
    const long long whole = recorder.Steps();
    Play(40, Hands(false, false, false));
    ASSERT_TRUE(CarInTheAir());
    Place("Pinch from above");  // in the air, holding jump: it does not jump again, as a fresh car would
    Play(3, Hands(false, false, false));
    Play(5, Hands(true, false, false));
    Play(12, Hands(true, true, false));
    Play(8, Hands(false, false, false));
    ASSERT_TRUE(CarInTheAir());
    const long long cut = recorder.Steps();
    const std::size_t before = touches.size();
    Play(150, Hands(false, false, true));  // the dive
    Play(30, Hands(false, false, false));
    Type("sf_setlift 300");
    while (recorder.Steps() < cut + 20 * world::kStepsPerSecond - 700) {
        Place("Pinch from above");
        Play(60, Hands(false, false, false));
        Play(140, Hands(false, false, true));
        Play(20, Hands(false, false, false));  // let go: the next situation's jump is its own
    }
    Place("Reset");
    Play(static_cast<int>(cut + 20 * world::kStepsPerSecond - recorder.Steps()), Hands(true, false, false));
    ASSERT_EQ(recorder.Steps(), cut + 20 * world::kStepsPerSecond);
    ASSERT_GT(recorder.Steps(), 3 * 60 * world::kStepsPerSecond) << "a few minutes";
    const std::vector<Touch> after = TouchesAfter(cut);
    ASSERT_GE(before, 40u) << "touches before the cut";
    ASSERT_GE(after.size(), 5u) << "touches after the cut";
    int boosted = 0;
    for (const Touch& touch : after) boosted += touch.text.find(" boosted ") != std::string::npos;
    EXPECT_GE(boosted, 3);
    EXPECT_LT(boosted, static_cast<int>(after.size())) << "the drive's touch is left alone";

    const std::string replay = recorder.Replay(20, kHeader);
    const std::string wholeReplay = recorder.Replay(0, kHeader);
    Finish();
    EXPECT_NE(replay.find("after a lead-in of " + std::to_string(cut - whole) +
                          " steps from the situation Pinch from above"),
              std::string::npos)
        << replay.substr(0, 600);
    std::vector<double> seconds;
    EXPECT_EQ(PlayedBack(replay, &seconds), after);
    ASSERT_EQ(seconds.size(), after.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(seconds[i], double(after[i].step - cut) / world::kStepsPerSecond, 0.0051) << i;
    EXPECT_EQ(PlayedBack(wholeReplay), touches);
}

// A session started with a script that touches the ball (a second car's graze, a pinch
// placed and raised by `hit`, a dive played out), then free play from the reset: its
// replay has the script's touches and free play's, whole or cut inside the script.
TEST_F(RecordedSession, AScriptStartedSessionsReplayHasTheScriptsTouches)
{
    Script({"# the graze, then the pinch", "console sf_setspeed 150", "ball 0 0 92.75 0 250 0",
            "car2 -100 900 18 0 -1200 0", "car 0 -300 18 0 300 0 hold jump", "simulate 0.4 60", "hold car dive",
            "simulate 1.5", "ball 0 0 93 0 0 0", "car 0 -120 180 0 600 -400", "hit", "simulate 0.5 10"});
    const long long scriptSteps = recorder.Steps();
    ASSERT_GE(touches.size(), 3u) << "the graze, the dive and the hit";
    const std::size_t scriptTouches = touches.size();
    Place("Reset");
    Play(200, Hands(true, false, false));
    // Played on to a whole second and 0.3 s: the last whole seconds are cut 0.3 s into the
    // script, inside its first `simulate`.
    Play(static_cast<int>(100 + (36 - (recorder.Steps() + 100) % world::kStepsPerSecond + world::kStepsPerSecond) %
                                    world::kStepsPerSecond),
         Hands(false, false, false));
    ASSERT_GT(touches.size(), scriptTouches) << "free play's touch";
    const long long total = recorder.Steps();
    const int seconds = static_cast<int>((total - 36) / world::kStepsPerSecond);
    const long long cut = total - seconds * world::kStepsPerSecond;
    ASSERT_EQ(cut, 36);

    const std::string whole = recorder.Replay(0, kHeader);
    const std::string cutReplay = recorder.Replay(seconds, kHeader);
    Finish();
    EXPECT_LT(cut, scriptSteps);
    EXPECT_NE(cutReplay.find("\nsimulate " + hostscript::SimulateSeconds(static_cast<int>(cut)) + " 60\n"),
              std::string::npos)
        << cutReplay;
    EXPECT_EQ(PlayedBack(whole), touches);
    EXPECT_EQ(PlayedBack(cutReplay), TouchesAfter(cut));
}

// The labels of the page the built module draws, as Dear ImGui's log gives them: the
// lines that are not blank or the separator, less the widget's value before the label.
std::vector<std::string> LabelsOf(const std::string& pageText)
{
    std::vector<std::string> labels;
    std::istringstream lines(pageText);
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of("- ") == std::string::npos) continue;
        if (line.rfind("[x] ", 0) == 0 || line.rfind("[ ] ", 0) == 0) line.erase(0, 4);
        if (line.rfind("{", 0) == 0 && line.find("} ") != std::string::npos) line.erase(0, line.find("} ") + 2);
        labels.push_back(line);
    }
    return labels;
}

int gClipboardWrites = 0;
void CountClipboardWrite(void*, const char*) { ++gClipboardWrites; }

// The stand-in's table of the page's rows is the page the module draws: the same labels,
// no other, and the settings read from it follow the console's changes. The clipboard
// the log goes through for the draw is the player's again after it, untouched.
TEST_F(RecordedSession, ThePageItReadsShowsExactlyTheStandInsLabels)
{
    BakkesMod::Plugin::PluginSettingsWindow* page = run->Plugin()->SettingsWindow();
    ASSERT_NE(page, nullptr);
    standin::GuiHost gui;
    gui.DrawPage(*page);  // hands the module the host's context
    std::string pageText;
    const auto drawReading = [&] {
        ImGui::SetCurrentContext(gui.Context());
        ImGuiIO& io = ImGui::GetIO();
        io.SetClipboardTextFn = CountClipboardWrite;
        ImGui::NewFrame();
        ImGui::Begin("page");
        const PageSettings read = standin::DrawPageReadingSettings(*page, pageText);
        ImGui::End();
        ImGui::Render();
        EXPECT_EQ(io.SetClipboardTextFn, &CountClipboardWrite);
        return read;
    };

    PageSettings read = drawReading();
    std::vector<std::string> expected = {standin::kPageEnabledRow.label};
    for (const standin::PageSettingRow& row : standin::kPageSettingRows) expected.push_back(row.label);
    EXPECT_EQ(LabelsOf(pageText), expected) << pageText;
    ASSERT_TRUE(read.known) << pageText;
    EXPECT_TRUE(read.enabled);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read.values[i], Defaults().values[i]) << i;

    // Each row's command changes what its row shows.
    const float changed[4] = {123.4f, 300.0f, 90.5f, 0.5f};
    for (int i = 0; i < 4; ++i)
        run->Host().Execute(std::string(standin::kPageSettingRows[i].command) + " " +
                           hostscript::ShortestFloat(changed[i]));
    run->Host().Execute(standin::kPageEnabledRow.command);
    read = drawReading();
    ASSERT_TRUE(read.known) << pageText;
    EXPECT_FALSE(read.enabled);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read.values[i], changed[i]) << standin::kPageSettingRows[i].label;
    EXPECT_EQ(gClipboardWrites, 0);
}

} // namespace
