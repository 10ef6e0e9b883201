/*
 * Draws the Training window each frame and returns what the player asked for, leaving the caller
 * to act on it; a later button pressed in the same frame overwrites an earlier ask. Buttons tell
 * their centres to the transcript. Below the controls come the summary, a histogram of recent shot
 * speeds with goal dots, and per-session rate bars from the history plus this session.
 */
#include <algorithm>
#include <cfloat>
#include <cstdio>

#include <imgui.h>

#include "playground/history.h"
#include "playground/training.h"
#include "playground/transcript.h"
#include "playground/windows.h"

namespace playground {
namespace {

// ShotPlot always draws this many bars; with fewer results the bars after the last one stay at
// zero.
constexpr int kPlottedAttempts = 50;
const ImVec4 kGoalColour{1.0f, 0.7f, 0.25f, 1.0f};

// Combo callback: the name of the drill at this index in Drills(), the index being below the count
// passed to Combo.
bool DrillName(void* /*data*/, int index, const char** name)
{
    *name = Drills()[static_cast<std::size_t>(index)].name;
    return true;
}

// A button whose centre the transcript tells (for the tests' clicks); true when pressed.
bool PlacedButton(const char* label, const char* name, Transcript& transcript)
{
    const bool pressed = ImGui::Button(label);
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // Place writes each name only the first time, so calling this every frame adds one line in
    // all.
    transcript.Place(name, (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    return pressed;
}

// The last attempts' shot speeds as bars (0 for no pinch), a goal marked over its bar.
void ShotPlot(const std::vector<AttemptResult>& results)
{
    // All but the last 50 results are skipped: with 120 results first is 70, so speeds[0..49] hold
    // results 70 to 119.
    const std::size_t first = results.size() > kPlottedAttempts ? results.size() - kPlottedAttempts : 0;
    float speeds[kPlottedAttempts] = {};
    // The scale never drops below 100 km/h, and the plot's top gets 15% headroom above the fastest
    // shot.
    float highest = 100.0f;
    for (std::size_t i = first; i < results.size(); ++i) {
        speeds[i - first] = static_cast<float>(results[i].shotKph);
        highest = std::max(highest, speeds[i - first]);
    }
    ImGui::SetNextItemWidth(-FLT_MIN);  // the window's width
    ImGui::PlotHistogram("##shots", speeds, kPlottedAttempts, 0, "shot km/h, last 50 (dots: goals)", 0.0f,
                         highest * 1.15f, ImVec2(0.0f, 70.0f));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const float barWidth = (max.x - min.x) / kPlottedAttempts;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (std::size_t i = first; i < results.size(); ++i) {
        if (!results[i].goal) continue;
        const float x = min.x + barWidth * (static_cast<float>(i - first) + 0.5f);
        // Each dot sits 5 pixels above its bar's top, scaled as the histogram scales, and is kept
        // at least 4 pixels below the plot's top.
        const float y = max.y - (max.y - min.y) * speeds[i - first] / (highest * 1.15f) - 5.0f;
        draw->AddCircleFilled(ImVec2(x, std::max(min.y + 4.0f, y)), 3.5f, ImGui::GetColorU32(kGoalColour));
    }
}

// The goal and pinch rates of each session in the history, this one's last.
void SessionPlot(const std::vector<SessionRates>& before, const AttemptSummary& now)
{
    // Kept from frame to frame: the plot's values are filled anew without allocating.
    static std::vector<float> goals, pinches;
    goals.clear();
    pinches.clear();
    for (const SessionRates& s : before) {
        goals.push_back(static_cast<float>(s.goalRate * 100.0));
        pinches.push_back(static_cast<float>(s.pinchRate * 100.0));
    }
    // This session is added only once it has an attempt, so an empty session adds no zero bar.
    if (now.attempts > 0) {
        goals.push_back(static_cast<float>(now.goalRate * 100.0));
        pinches.push_back(static_cast<float>(now.pinchRate * 100.0));
    }
    if (goals.empty()) {
        ImGui::TextDisabled("No sessions in the history yet.");
        return;
    }
    // Bars, one a session: a single session shows as well as many.
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::PlotHistogram("##pinch-rates", pinches.data(), static_cast<int>(pinches.size()), 0,
                         "pinch rate per session, %", 0.0f, 100.0f, ImVec2(0.0f, 45.0f));
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::PlotHistogram("##goal-rates", goals.data(), static_cast<int>(goals.size()), 0, "goal rate per session, %",
                         0.0f, 100.0f, ImVec2(0.0f, 45.0f));
}

} // namespace

TrainingAsk TrainingWindow(const Training& training, int& drillChoice, const std::vector<SessionRates>& history,
                           Transcript& transcript, int windowWidth)
{
    TrainingAsk ask = TrainingAsk::Nothing;
    // Under the Camera window's title bar, in the right-hand column of title bars.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(windowWidth) - 370.0f, 260.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 340.0f), ImGuiCond_FirstUseEver);
    if (BeginWindow("Training", "training", transcript)) {
        ImGui::SetNextItemWidth(150.0f);
        ImGui::Combo("Drill", &drillChoice, DrillName, nullptr, static_cast<int>(Drills().size()));
        ImGui::SameLine();
        if (!training.Running()) {
            if (PlacedButton("Start", "training-start", transcript)) ask = TrainingAsk::Start;
        } else if (PlacedButton("Stop", "training-stop", transcript)) {
            ask = TrainingAsk::Stop;
        }
        // Next and Repeat are still drawn when no drill runs, only disabled, so their places are
        // still told.
        ImGui::BeginDisabled(!training.Running());
        if (PlacedButton("Next (Enter)", "training-next", transcript)) ask = TrainingAsk::Next;
        ImGui::SameLine();
        if (PlacedButton("Repeat (Backspace)", "training-repeat", transcript)) ask = TrainingAsk::Repeat;
        ImGui::EndDisabled();
        // The attempt number is one past the results: the attempt under way, or the next one to be
        // placed.
        if (training.Running())
            ImGui::Text("%s, attempt %zu, seed %u", training.CurrentDrill()->name, training.Results().size() + 1,
                        training.Seed());
        else
            ImGui::TextDisabled("No drill running.");

        const AttemptSummary& s = training.Summary();
        ImGui::Text("Attempts %d   pinches %d   goals %d", s.attempts, s.pinches, s.goals);
        ImGui::Text("Pinch rate %.0f %%   goal rate %.0f %%", s.pinchRate * 100.0, s.goalRate * 100.0);
        // No pinch, no shot: 0 km/h would read as a shot that went nowhere.
        if (s.pinches == 0)
            ImGui::TextDisabled("Shot: no pinch yet");
        else
            ImGui::Text("Shot: median %.0f km/h, best %.0f km/h", s.medianKph, s.bestKph);
        ShotPlot(training.Results());
        SessionPlot(history, s);
        if (training.HistoryFailed()) ImGui::TextColored(kGoalColour, "The history could not be written.");
    }
    ImGui::End();
    return ask;
}

} // namespace playground
