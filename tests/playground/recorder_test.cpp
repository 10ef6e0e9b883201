// The replay's parts that need no window and no module: the recorder's lines from a
// sequence of steps, its cut to the last seconds, the page's settings read from its text,
// the file's name and the folder it goes to. Sessions played with the built module are in
// recorded_session_test.cpp.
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
#include "playground/replay_files.h"
#include "playground/situations.h"
#include "tests/playground/replay_helpers.h"
#include "tests/test_files.h"
#include "script/grammar.h"
#include "standin/gui_host.h"

namespace {

using playground::PageSettings;
using playground::Recorder;
using playground::WorldSnapshot;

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

const std::vector<std::string> kSituation = {"ball 0 0 92.75 0 0 0", "car 0 -300 18 0 300 0 hold jump",
                                             "camera 0 -2700 420 -1400 16384 0"};
const std::vector<std::string> kReset = {"ball 0 0 92.75 0 0 0", "car 0 -1500 18 0 0 0 rotation 0 16384 0"};

// A car on its wheels holding nothing this many steps has nothing under way.
constexpr int kSettledStepsForTest = playground::kSettledSteps;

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

// The replay with the world's version line naming the version before this one.
std::string OtherVersion(std::string replay, const std::string& versionLine)
{
    replay.replace(replay.find(versionLine), versionLine.size(),
                   "# world: " + std::to_string(world::kWorldVersion - 1) + "\n");
    return replay;
}

// The header names the world's version the replay was recorded on, where the script
// reader looks for it: played on this world it says nothing; with another version in its
// place the reader tells so at the replay's first line that plays.
TEST(Recorder, HeaderNamesTheWorldsVersion)
{
    Recorder recorder;
    recorder.PageDrawn(Defaults());
    recorder.Start();
    Steps(recorder, 3, world::CarInput{});
    const std::string replay = recorder.Replay(0, kHeader);
    const std::string version = "# world: " + std::to_string(world::kWorldVersion) + "\n";
    ASSERT_NE(replay.find(version), std::string::npos) << replay;
    EXPECT_LT(replay.find(version), replay.find("\nconsole ")) << "in the header: " << replay;

    const std::string other = OtherVersion(replay, version);
    for (const std::string* text : {&replay, &other}) {
        hostscript::ReplayHeaderReader reader;
        std::istringstream in(*text);
        std::vector<std::string> told;
        int line = 0, toldAt = -1, firstPlayed = -1;
        for (std::string read; std::getline(in, read); ++line) {
            const std::string note = reader.Next(read);
            if (!note.empty()) {
                told.push_back(note);
                toldAt = line;
            }
            if (firstPlayed < 0 && !read.empty() && read[0] != '#') firstPlayed = line;
        }
        if (text == &replay) {
            EXPECT_TRUE(told.empty()) << told.front();
            continue;
        }
        ASSERT_EQ(told.size(), 1u) << *text;
        EXPECT_EQ(toldAt, firstPlayed) << "told as its first line plays:\n" << *text;
        EXPECT_EQ(told[0].find("note: this replay was recorded on world version " +
                               std::to_string(world::kWorldVersion - 1) + ";"),
                  0u)
            << told[0];
    }
}

// Boost and the handbrake are recorded as they change, as every input word is; a boost
// lasts a little past its release, so a situation placed soon after one does not make
// the world anew whole, and a cut replay starts from an earlier making.
TEST(Recorder, BoostAndHandbrakeAreRecordedAndABoostUnderWayKeepsAWorldFromBeingWhole)
{
    world::CarInput boosting;
    boosting.boost = true;
    boosting.handbrake = true;
    world::CarInput throttle;
    throttle.throttle = 1.0f;
    const struct {
        world::CarInput held;  // for the 40 steps before the second situation...
        int released;          // ...and nothing held for this many steps after them
        const char* from;      // where the cut replay's lead-in starts
    } cases[] = {
        {boosting, 5, "the situation Reset"},
        {boosting, kSettledStepsForTest, "the situation Pinch from above"},
        {throttle, 5, "the situation Pinch from above"},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        recorder.PageDrawn(Defaults());
        recorder.Start();
        recorder.PlaceSituation("Reset", kReset, WorldWith());
        Steps(recorder, 40, c.held);
        Steps(recorder, c.released, world::CarInput{});
        recorder.PlaceSituation("Pinch from above", kSituation, WorldWith());
        Steps(recorder, 2 * world::kStepsPerSecond, world::CarInput{});
        const std::string whole = recorder.Replay(0, kHeader);
        const std::string held = hostscript::FormatHoldLine(hostscript::Body::Car, c.held);
        const std::vector<std::string> lines = ScriptLines(whole);
        EXPECT_NE(std::find(lines.begin(), lines.end(), held), lines.end()) << held << " in\n" << whole;
        const std::string cut = recorder.Replay(1, kHeader);
        EXPECT_NE(cut.find(std::string("steps from ") + c.from + ","), std::string::npos)
            << hostscript::InputWords(c.held) << ", released for " << c.released << " steps:\n" << cut;
    }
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
    const ScratchFolder scratch;
    const fs::path& root = scratch.Path();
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
}

} // namespace
