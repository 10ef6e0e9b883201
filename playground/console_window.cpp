/*
 * Draws the Console window: the host's console lines as a clipped, scrolling list, then an
 * optional completion note and note, then the input line. Tab and the arrow keys reach
 * ConsoleInputCallback through a ConsoleInput pointing at the window's state and the host. A line
 * entered passes through Entered, which keeps it in the history, and ConsoleWindow returns it for
 * its caller to run. The list scrolls to its end when the host's count of shown lines differs from
 * the one kept in ConsoleState.
 */
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include <imgui.h>

#include "playground/app.h"
#include "playground/transcript.h"
#include "playground/completion.h"
#include "playground/console_rows.h"
#include "playground/windows.h"

namespace playground {
namespace {

// What the input line's callback works on.
struct ConsoleInput {
    ConsoleState& console;
    const standin::Host& host;
};

// Tab completes the command's name; Up and Down go through the lines typed before.
int ConsoleInputCallback(ImGuiInputTextCallbackData* data)
{
    // UserData is the ConsoleInput that ConsoleWindow builds on its stack and passes to this
    // InputText call.
    ConsoleInput& input = *static_cast<ConsoleInput*>(data->UserData);
    ConsoleState& console = input.console;
    // Completion and history both set the whole line, so the buffer is emptied, then filled.
    auto replace = [data](const std::string& text) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, text.c_str());
    };
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
        const std::string typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        if (typed.find(' ') != std::string::npos) return 0;  // only the command word completes
        std::vector<std::string> names;
        for (const standin::Notifier& notifier : input.host.Notifiers()) names.push_back(notifier.name);
        const std::vector<std::string> found = CompletionsOf(typed, names);
        // For example, "sh" with matches "show" and "shot" becomes "sho". A single match gets a
        // trailing space for the arguments. No match leaves the typed word as it was.
        replace(SharedStart(found, typed) + (found.size() == 1 ? " " : ""));
        console.completionNote.clear();
        // Several matches are listed under the lines, each followed by two spaces.
        if (found.size() > 1)
            for (const std::string& name : found) console.completionNote += name + "  ";
    } else if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory && !console.history.empty()) {
        const int count = static_cast<int>(console.history.size());
        // historyPosition is -1 for a fresh line. With three entries, Up goes 2, 1, 0 and stays at
        // 0. Down from 1 goes to 2, then past the end back to -1 and an empty line. Down at -1
        // only clears the line.
        if (data->EventKey == ImGuiKey_UpArrow)
            console.historyPosition = console.historyPosition < 0 ? count - 1 : std::max(0, console.historyPosition - 1);
        else if (console.historyPosition >= 0 && ++console.historyPosition >= count)
            console.historyPosition = -1;
        replace(console.historyPosition < 0 ? std::string()
                                            : console.history[static_cast<std::size_t>(console.historyPosition)]);
    }
    return 0;
}

// A line entered: kept for Up; the line to run, or empty for a blank one.
std::string Entered(ConsoleState& console, const std::string& line)
{
    console.historyPosition = -1;
    console.completionNote.clear();
    // A blank or all-space line is not kept, and the empty return means nothing is run.
    if (line.find_first_not_of(' ') == std::string::npos) return std::string();
    // An entry that repeats the last one is stored only once.
    if (console.history.empty() || console.history.back() != line) console.history.push_back(line);
    return line;
}

// One console line as one row: what fits, and a mark where the rest is left out.
void ConsoleRow(const std::string& line)
{
    const std::size_t shown = RowBytes(line);
    ImGui::TextUnformatted(line.data(), line.data() + shown);
    // A cut line gets a dimmed count of the left-out bytes on the same row.
    if (shown == line.size()) return;
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::TextDisabled(" ... [%zu more bytes]", line.size() - shown);
}

} // namespace

std::string ConsoleWindow(ConsoleState& console, const standin::Host& host, const std::string& note,
                          Transcript& transcript, int windowHeight)
{
    std::string entered;
    // Placed only on first use: 250 pixels above the bottom edge, 240 pixels tall.
    ImGui::SetNextWindowPos(ImVec2(10.0f, static_cast<float>(windowHeight) - 250.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(540.0f, 240.0f), ImGuiCond_FirstUseEver);
    if (BeginWindow("Console", "console", transcript)) {
        // The list leaves room for the input line, plus one row each for the completion note and
        // the note while they show.
        const float inputHeight = ImGui::GetFrameHeightWithSpacing() * (1.0f + (console.completionNote.empty() ? 0.0f : 1.0f) +
                                                                         (note.empty() ? 0.0f : 1.0f));
        ImGui::BeginChild("lines", ImVec2(0.0f, -inputHeight), false, ImGuiWindowFlags_HorizontalScrollbar);
        const std::deque<std::string>& lines = host.ConsoleLines();
        ImGuiListClipper clipper;
        // The clipper draws only the rows in view, which needs every row to have the same height.
        clipper.Begin(static_cast<int>(lines.size()));
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) ConsoleRow(lines[static_cast<std::size_t>(i)]);
        clipper.End();
        // Scrolls to the end only when the host's shown-line count changes. A player who scrolled
        // up stays put otherwise.
        if (host.ConsoleLinesShown() != console.linesShown) {
            ImGui::SetScrollHereY(1.0f);
            console.linesShown = host.ConsoleLinesShown();
        }
        ImGui::EndChild();
        if (!console.completionNote.empty()) ImGui::TextDisabled("%s", console.completionNote.c_str());
        if (!note.empty()) ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.3f, 1.0f), "%s", note.c_str());
        constexpr ImGuiInputTextFlags kFlags = ImGuiInputTextFlags_EnterReturnsTrue |
                                               ImGuiInputTextFlags_CallbackCompletion |
                                               ImGuiInputTextFlags_CallbackHistory;
        ImGui::SetNextItemWidth(-1.0f);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Records where the input line sits, 40 pixels in and half a frame down, under the name
        // "console-input".
        transcript.Place("console-input", at.x + 40.0f, at.y + ImGui::GetFrameHeight() * 0.5f);
        ConsoleInput input{console, host};
        if (ImGui::InputText("##command", console.input, sizeof(console.input), kFlags, ConsoleInputCallback, &input)) {
            const std::string line = console.input;
            // Emptied at once so the next frame shows a blank input line.
            console.input[0] = '\0';
            entered = Entered(console, line);
            // Focus returns to the input line, the previous item, so typing can go on after Enter.
            ImGui::SetKeyboardFocusHere(-1);
        }
    }
    ImGui::End();
    return entered;
}

} // namespace playground
