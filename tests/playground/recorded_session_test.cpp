// Sessions played as the playground plays them, with the built module, through the run,
// the playground's observer and the recorder, and their replays played back by the script
// runner: the touches after the cut are the replay's, to the bit; and the page the module
// draws is the one the stand-in reads its settings from.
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

#include "playground/drive.h"
#include "playground/recorder.h"
#include "playground/script_player.h"
#include "playground/situations.h"
#include "playground/snapshot.h"
#include "playground/touches.h"
#include "playground/transcript.h"
#include "tests/playground/replay_helpers.h"
#include "script/grammar.h"
#include "script/run.h"
#include "script/transcript.h"
#include "standin/gui_host.h"
#include "standin/plugin_loader.h"
#include "tests/host_program/script_run.h"

namespace {

using playground::PageSettings;
using playground::Recorder;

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
    void AfterEvents(const standin::Host& host, const standin::StepEvents& events) override
    {
        play_.AfterEvents(host, events);
        for (const standin::BallTouch& touch : events.touches) Keep(touch);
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
        const hostscript::RunOptions options = UnpacedModuleOptions();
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
        hostscript::RunOptions options = UnpacedModuleOptions();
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

playground::DriveInput Hands(bool forward, bool jump, bool left = false)
{
    playground::DriveInput hands;
    hands.Hold(playground::Control::Throttle, forward);
    hands.Hold(playground::Control::Jump, jump);
    hands.Hold(playground::Control::Left, left);
    return hands;
}

// A hand on Q alone (air roll left: nothing on the wheels): the situation's held jump let go.
playground::DriveInput LetGo() { return playground::DriveInput{}.Hold(playground::Control::RollLeft); }

// Driven into the ball (a touch left alone), a jump, the pinch situation's jump coming
// down onto the ball (boosted), a typed speed, another pinch: the replay of the whole session gives
// the same touches, each velocity to the bit.
TEST_F(RecordedSession, ItsReplayPlaysTheSameTouches)
{
    recorder.Start();
    Place("Reset");
    Play(30, Hands(false, false));
    Play(260, Hands(true, false));  // into the ball on the ground
    Play(10, Hands(false, true));
    Play(60, Hands(false, false));
    Place("Pinch from above");
    Play(230, Hands(false, false));  // the jump comes down onto the ball: a pinch
    Play(10, LetGo());  // the jump let go: the next situation's jump is its own
    Play(10, Hands(false, false));   // hands off before the next situation, as a hand leaves the keys
    Type("sf_setspeed 120");
    Place("Pinch from above");
    Play(210, Hands(false, false));
    ASSERT_EQ(touches.size(), 3u) << ::testing::PrintToString(touches);  // the drive's and each pinch's

    const std::string replay = recorder.Replay(0, kHeader);
    Finish();
    EXPECT_EQ(PlayedBack(replay), touches);
}

// Some minutes of play with changing hands: rounds of the reset, a drive into the ball,
// a jump, the pinch from above coming down onto the ball at speeds typed meanwhile; then
// the pinch placed with the car settled, placed again while it jumps (its jump goes on),
// the car dodging forward (W and the jump again), and the cut with it in the air; then twenty seconds more of touches. Every touch
// after the cut is the replay's, to the bit, at its time from the cut; the replay starts
// from the last situation that made the world whole; the whole session's replay gives
// every touch.
TEST_F(RecordedSession, ACutReplayPlaysEveryTouchAfterItsCut)
{
    recorder.Start();
    Place("Reset");
    for (int round = 0; round < 38; ++round) {
        Place("Reset");
        Play(30 + round, Hands(false, false));
        Play(250, Hands(true, false, round % 3 == 1));  // into the ball, or past it
        Play(12, Hands(true, true));                     // a jump
        Play(50 + 2 * round, Hands(false, false, round % 2 == 0));
        Place("Pinch from above");
        Play(205 + round, Hands(false, false));  // the jump onto the ball
        if (round % 5 == 2) Type("sf_setspeed " + std::to_string(120 + 10 * round));
    }
    Place("Reset");
    Type("sf_setspeed 150");  // a shot below the ball's top speed
    Play(100, Hands(false, false));
    Place("Pinch from above");  // the car settled: the world made whole
    const long long whole = recorder.Steps();
    Play(40, Hands(false, false));
    ASSERT_TRUE(CarInTheAir());
    Place("Pinch from above");  // in the air, holding jump: it does not jump again, as a fresh car would
    Play(3, Hands(false, false));
    Play(5, Hands(true, false));
    Play(12, Hands(true, true));
    Play(8, Hands(false, false));
    ASSERT_TRUE(CarInTheAir());
    const long long cut = recorder.Steps();
    const std::size_t before = touches.size();
    Play(180, Hands(false, false));  // coming down
    Type("sf_setlift 300");
    while (recorder.Steps() < cut + 20 * world::kStepsPerSecond - 700) {
        Place("Pinch from above");
        Play(220, Hands(false, false));  // the jump onto the ball
        Play(10, LetGo());  // let go: the next situation's jump is its own
        Play(10, Hands(false, false));
    }
    Place("Reset");
    Play(static_cast<int>(cut + 20 * world::kStepsPerSecond - recorder.Steps()), Hands(true, false));
    ASSERT_EQ(recorder.Steps(), cut + 20 * world::kStepsPerSecond);
    ASSERT_GT(recorder.Steps(), 3 * 60 * world::kStepsPerSecond) << "a few minutes";
    const std::vector<Touch> after = TouchesAfter(cut);
    ASSERT_GE(before, 40u) << "touches before the cut";
    ASSERT_GE(after.size(), 5u) << "touches after the cut: " << ::testing::PrintToString(after);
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
    Play(200, Hands(true, false));
    // Played on to a whole second and 0.3 s: the last whole seconds are cut 0.3 s into the
    // script, inside its first `simulate`.
    Play(static_cast<int>(100 + (36 - (recorder.Steps() + 100) % world::kStepsPerSecond + world::kStepsPerSecond) %
                                    world::kStepsPerSecond),
         Hands(false, false));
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

// The playground's script player tells, as slamforge-host does, a replay recorded on
// another world's version, once, before it plays; it plays it all the same.
TEST(ScriptPlayerReplay, AReplayOfAnotherWorldVersionIsToldBeforeItPlays)
{
    const std::string lines = "ball 0 0 400 0 0 0\nsimulate 0.5\nstate\n";
    const std::string title = std::string(hostscript::kReplayTitle) + "\n";
    const std::string other = std::to_string(world::kWorldVersion + 1);
    const struct {
        std::string script;
        bool told;
    } cases[] = {
        {title + hostscript::FormatWorldVersionLine() + "\n" + lines, false},
        {title + "# world: " + other + "\n" + lines, true},
    };
    std::vector<std::string> states;
    for (const auto& c : cases) {
        std::ostringstream out, notes;
        const hostscript::RunOptions options = UnpacedModuleOptions();
        hostscript::ScriptRun run(out, options);
        std::string error;
        ASSERT_TRUE(run.Load(error)) << error;
        std::istringstream script(c.script);
        std::vector<Vector> trail;
        Recorder recorder;
        playground::ScriptPlayer player(run, script, "replay.sfs", trail, recorder, notes);
        for (int frame = 0; frame < 1000 && player.Advance(hostscript::Clock::now()); ++frame) {
        }
        EXPECT_TRUE(player.Finished());
        EXPECT_EQ(player.Status(), hostscript::kExitOk) << player.Error();
        EXPECT_TRUE(run.Unload(error)) << error;
        const std::string expected =
            c.told ? "note: this replay was recorded on world version " + other + "; this is world version " +
                         std::to_string(world::kWorldVersion) + ", so it may not play out as it was recorded\n"
                   : "";
        EXPECT_EQ(notes.str(), expected) << c.script;
        const std::size_t state = out.str().find("state: ball ");
        ASSERT_NE(state, std::string::npos) << out.str();
        states.push_back(out.str().substr(state));
    }
    EXPECT_EQ(states[0], states[1]) << "played the same";
}

} // namespace
