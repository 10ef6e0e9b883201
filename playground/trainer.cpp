/*
 * Ties Training to the App: drills started and stopped, each set-up placed in the run with its
 * start step marked, past session rates read from the history file, and the goal banner drawn.
 */
#include "playground/trainer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include <imgui.h>

#include "playground/app.h"
#include "standin/file_names.h"
#include "playground/replay_files.h"
#include "playground/user_folders.h"

namespace playground {

namespace {

constexpr double kGoalMessageSeconds = 2.5;
constexpr float kGoalMessageTopShare = 0.68f;  // of the height: below the plugin's banner (0.56)
constexpr float kGoalMessageFontScale = 2.0f;

void PlaceAttempt(App& app, const Situation& setUp)
{
    RunSituation(app, setUp);
    // Placed must follow RunSituation so the attempt starts at the step count of the freshly
    // set-up world.
    app.training.Placed(app.run->Host().PhysicalWorld().StepCount());
}

} // namespace

void StartHistory(App& app)
{
    const std::string folder = UserDataFolder();
    // With no data folder the path stays empty, which Training takes as keeping no history file.
    const std::string path = folder.empty() ? folder : folder + "/" + kHistoryFileName;
    app.training.KeepHistory(path, ReplayDateTime(LocalNow()));
    std::ifstream in(standin::PathOf(path), std::ios::binary);
    // The whole file goes into one string; a file that does not open gives an empty string to
    // ReadSessionRates.
    app.sessionRates = ReadSessionRates(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void StartDrill(App& app, const Drill& drill, std::uint32_t seed) { PlaceAttempt(app, app.training.Start(drill, seed)); }

void StopDrill(App& app) { app.training.Stop(); }

void TrainerFrame(App& app, bool nextKey, bool repeatKey)
{
    Training& training = app.training;
    // Nothing is placed while no drill runs or while a script is playing.
    if (!training.Running() || app.play.scriptPlaying) return;
    // Repeat wins when both keys come in one frame; with no attempt under way, as just after one
    // ends, the next seed is placed unasked.
    if (repeatKey) PlaceAttempt(app, training.Repeat());
    else if (nextKey || !training.InAttempt()) PlaceAttempt(app, training.Next());
}

void GoalMessage(App& app, int width, int height)
{
    const TouchWatch& watch = app.play.touches;
    // A goal count that differs from the one last seen restarts the timer and rewrites the text,
    // so each new goal arms the message once.
    if (watch.goals != app.goalMessage.goalsSeen) {
        app.goalMessage.goalsSeen = watch.goals;
        app.goalMessage.until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(kGoalMessageSeconds));
        std::snprintf(app.goalMessage.text, sizeof app.goalMessage.text, "Goal! %.0f km/h", watch.lastGoalKph);
    }
    if (Clock::now() >= app.goalMessage.until) return;
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize() * kGoalMessageFontScale;
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, app.goalMessage.text);
    const ImVec2 at((static_cast<float>(width) - extent.x) * 0.5f, static_cast<float>(height) * kGoalMessageTopShare);
    const ImU32 colour = watch.lastGoal == world::Goal::Orange ? IM_COL32(255, 170, 60, 255) : IM_COL32(90, 160, 255, 255);
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    draw->AddText(font, size, ImVec2(at.x + 2.0f, at.y + 2.0f), IM_COL32(0, 0, 0, 160), app.goalMessage.text);
    draw->AddText(font, size, at, colour, app.goalMessage.text);
}

std::uint32_t DrawnSeed()
{
    std::random_device device;
    return device();
}

} // namespace playground
