// The replay's parts that need no window: the recorder's lines from a sequence of steps,
// its cut to the last seconds, the page's settings read from its text (and the module's
// page drawn with the stand-in's table of its rows), the file's name and the folder it
// goes to.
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

// A world with the ball and the first car, the car `y` UU along, holding `input`.
WorldSnapshot WorldAt(float y, world::CarInput input = {})
{
    WorldSnapshot world;
    world.hasBall = true;
    world.ball.location = Vector{0.0f, 0.0f, 92.75f};
    world.hasCar[0] = true;
    world.cars[0].location = Vector{0.0f, y, 18.0f};
    world.cars[0].velocity = Vector{0.0f, 120.0f, 0.0f};
    world.cars[0].rotation = Rotator{0, 16384, 0};
    world.inputs[0] = input;
    return world;
}

// Steps the recorder as the playground does: the input held for the step, then the
// world after it.
void Steps(Recorder& recorder, int count, world::CarInput input)
{
    const bool hasCar[2] = {true, false};
    for (int i = 0; i < count; ++i) {
        const world::CarInput inputs[2] = {input, {}};
        recorder.BeforeStep(inputs, hasCar);
        recorder.AfterStep(WorldAt(static_cast<float>(recorder.Steps() + 1), input));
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

// A session from the start: the situation's lines (its camera left to the replay's own),
// the held input at the step it changes, typed lines where they were typed, a page
// change as the command that makes it, and between them the steps as `simulate`.
TEST(Recorder, WritesEachChangeAtItsStepWithTheStepsBetween)
{
    Recorder recorder;
    recorder.PageDrawn(Defaults());  // the page drawn before the recording starts
    recorder.Start(WorldSnapshot{});
    world::CarInput jump;
    jump.jump = true;
    recorder.PlaceSituation(kSituation, WorldAt(-300.0f, jump));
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
    recorder.Start(WorldSnapshot{});
    const std::string replay = recorder.Replay(0, kHeader);
    EXPECT_NE(replay.find("# date: 2026-12-13 07:20:00\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("# module: Slamforge 1.0 (SlamforgePlugin.so)\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("# settings at the start: plugin on, target speed 200 km/h, lift 160 UU/s, highest ball "
                          "150 UU, blend 0.85\n"),
              std::string::npos)
        << replay;
}

// The last seconds start from the bodies, inputs and settings as they were at the cut;
// what came before it is left out, and a cut reaches back no further than the ring holds
// (30 seconds unless asked for more).
TEST(Recorder, CutStartsFromTheStateAtTheCut)
{
    Recorder recorder;
    recorder.PageDrawn(Defaults());
    recorder.Start(WorldSnapshot{});
    recorder.PlaceSituation(kSituation, WorldAt(0.0f));
    world::CarInput left;
    left.steer = -1.0f;
    Steps(recorder, 1000, world::CarInput{});
    Steps(recorder, 500, left);  // to step 1500
    recorder.Typed("sf_help");   // before the cut: left out
    PageSettings slower = Defaults();
    slower.values[0] = 100.0f;
    recorder.PageDrawn(slower);  // taken as known after the typed line
    world::CarInput jump;
    jump.jump = true;
    Steps(recorder, 3300, left);  // to step 4800
    Steps(recorder, 600, jump);   // to step 5400

    const std::vector<std::string> expected = {
        "console sf_setspeed 100",
        "console sf_setlift 160",
        "console sf_setheight 150",
        "console sf_setblend 0.85",
        "camera follow ball",
        "ball 0 0 92.75 0 0 0",
        "car 0 1800 18 0 120 0 rotation 0 16384 0 hold steer=-1",  // after step 1800
        "simulate 25",
        "hold car jump",
        "simulate 5",
    };
    EXPECT_EQ(ScriptLines(recorder.Replay(30, kHeader)), expected);
    // Asked for more than the ring holds: the same cut.
    EXPECT_EQ(ScriptLines(recorder.Replay(40, kHeader)), expected);
    // The whole session needs no ring: it starts at the situation, as does a cut longer
    // than the session.
    const std::vector<std::string> whole = ScriptLines(recorder.Replay(0, kHeader));
    ASSERT_GE(whole.size(), 7u);
    EXPECT_EQ(whole[6], "car 0 -300 18 0 300 0 hold jump");
    EXPECT_EQ(ScriptLines(recorder.Replay(60, kHeader)), whole);
    // A ring made longer keeps what it held and reaches back further from then on.
    recorder.KeepLastSeconds(60);
    EXPECT_EQ(ScriptLines(recorder.Replay(40, kHeader)), expected);
    Steps(recorder, 2400, jump);  // to step 7800
    const std::vector<std::string> forty = ScriptLines(recorder.Replay(40, kHeader));
    ASSERT_GE(forty.size(), 7u);
    EXPECT_EQ(forty[6], "car 0 3000 18 0 120 0 rotation 0 16384 0 hold steer=-1");
}

// A car resting on the floor sinks into it by a hair, and its rotation is written to the
// whole unit: written as it lay, its line could be refused. The replay lifts it just clear
// of the floor, and says so.
TEST(Recorder, ABodyInTheFloorIsLiftedClearOfIt)
{
    WorldSnapshot sunk = WorldAt(0.0f);
    sunk.cars[0].location.Z = 15.0f;  // 3 UU into the floor
    ASSERT_NE(world::CheckCarPlacement(sunk.cars[0]), world::Placement::Ok);
    Recorder recorder;
    recorder.Start(sunk);
    const std::string replay = recorder.Replay(0, kHeader);
    EXPECT_NE(replay.find("# the car lifted "), std::string::npos) << replay;
    std::string carLine;
    for (const std::string& line : ScriptLines(replay))
        if (line.rfind("car ", 0) == 0) carLine = line;
    std::istringstream words(carLine.substr(4));
    world::BodyState placed = sunk.cars[0];
    words >> placed.location.X >> placed.location.Y >> placed.location.Z;
    EXPECT_EQ(world::CheckCarPlacement(placed), world::Placement::Ok) << carLine;
    EXPECT_GT(placed.location.Z, 15.0f);
    EXPECT_LE(placed.location.Z, 18.5f) << carLine;
    // One that lies clear is written as it lay.
    Recorder clear;
    clear.Start(WorldAt(0.0f));
    EXPECT_EQ(clear.Replay(0, kHeader).find("lifted"), std::string::npos);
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

// A session played as the playground plays it, with the built module: situations placed
// as their buttons place them, the player's hands set before each step, each step's
// touches taken with the velocity the plugin left, and the recorder called around it.
class RecordedSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostscript::RunOptions options;
        options.modulePath = SLAMFORGE_MODULE_PATH;
        options.pace = hostscript::Pace::None;
        run = std::make_unique<hostscript::ScriptRun>(out, options);
        std::string error;
        ASSERT_TRUE(run->Load(error)) << error;
        recorder.PageDrawn(Defaults());
        recorder.Start(playground::SnapshotOf(*run));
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

    void Place(const char* name)
    {
        for (const playground::Situation& situation : playground::Situations()) {
            if (std::string(situation.name) != name) continue;
            playground::PlaceSituation(*run, situation);
            recorder.PlaceSituation(situation.lines, playground::SnapshotOf(*run));
            return;
        }
        FAIL() << "no situation " << name;
    }

    void Play(int steps, const playground::DriveInput& hands)
    {
        standin::Host& host = run->Host();
        for (int i = 0; i < steps; ++i) {
            const standin::ObjectAddress car = run->Car();
            if (!playground::HandsOff(hands) || driving)
                host.SetCarInput(car, playground::CarInputFor(hands, host.CarOnWheels(car)));
            driving = !playground::HandsOff(hands);
            world::CarInput inputs[2];
            bool hasCar[2];
            playground::HeldInputs(*run, inputs, hasCar);
            recorder.BeforeStep(inputs, hasCar);
            for (const standin::BallTouch& touch : host.Step()) {
                const Vector v = touch.ballAfter;
                touches.push_back("ball: " + hostscript::FormatG9(v.X) + " " + hostscript::FormatG9(v.Y) + " " +
                                  hostscript::FormatG9(v.Z));
            }
            recorder.AfterStep(playground::SnapshotOf(*run));
        }
    }

    // The `ball:` lines slamforge-host prints for a replay.
    static std::vector<std::string> PlayedBack(const std::string& replay)
    {
        std::istringstream in(replay);
        std::ostringstream played, err;
        hostscript::RunOptions options;
        options.modulePath = SLAMFORGE_MODULE_PATH;
        options.pace = hostscript::Pace::None;
        EXPECT_EQ(hostscript::RunScript(in, played, err, options), hostscript::kExitOk) << err.str();
        std::vector<std::string> balls;
        std::istringstream lines(played.str());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("ball: ", 0) == 0) balls.push_back(line);
        return balls;
    }

    std::ostringstream out;
    std::unique_ptr<hostscript::ScriptRun> run;
    Recorder recorder;
    bool driving = false;
    std::vector<std::string> touches;
};

playground::DriveInput Hands(bool forward, bool jump, bool dive)
{
    playground::DriveInput hands;
    hands.forward = forward;
    hands.jump = jump;
    hands.dive = dive;
    return hands;
}

// Driven into the ball (a touch left alone), a jump, a dive onto the ball from the pinch
// situation (boosted), a typed speed, another dive: the replay of the whole session gives
// the same touches, each velocity to the bit.
TEST_F(RecordedSession, ItsReplayPlaysTheSameTouches)
{
    Place("Reset");
    Play(30, Hands(false, false, false));
    Play(200, Hands(true, false, false));  // into the ball on the ground
    Play(10, Hands(false, true, false));
    Play(60, Hands(false, false, false));
    Place("Pinch from above");
    Play(60, Hands(false, false, false));
    Play(150, Hands(false, false, true));  // the dive
    Play(20, Hands(false, false, false));  // let go, as a hand leaves the keys for the console
    run->Host().Execute("sf_setspeed 120");
    recorder.Typed("sf_setspeed 120");
    Place("Pinch from above");
    Play(60, Hands(false, false, false));
    Play(150, Hands(false, false, true));
    ASSERT_EQ(touches.size(), 3u);  // the drive's and each dive's

    const std::string replay = recorder.Replay(0, kHeader);
    Finish();
    EXPECT_EQ(PlayedBack(replay), touches);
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
