/*
 * Formats each transcript line: a fixed label, then numbers through ToText, FormatG9 or
 * FormatFixed, one newline-ended line for each call. WriteEvents combines the ball and goal
 * writers for one step. The state writers share WriteVector to add three space-led components.
 */
#include "script/transcript.h"

#include <ostream>

#include "host/units.h"
#include "script/words.h"

namespace hostscript {

void WriteConsoleLine(std::ostream& out, const std::string& text) { out << "console: " << text << '\n'; }

void WriteBallLine(std::ostream& out, Vector velocity)
{
    out << "ball: " << FormatG9(velocity.X) << ' ' << FormatG9(velocity.Y) << ' ' << FormatG9(velocity.Z) << '\n';
}

void WriteGoalLine(std::ostream& out, const world::GoalScored& goal, double seconds)
{
    out << "goal: " << world::GoalName(goal.goal) << ' ' << FormatFixed(seconds, 2) << ' '
        << FormatFixed(double(goal.ballSpeedUps) / host::kUpsPerKph, 0) << '\n';
}

void WriteEvents(std::ostream& out, const standin::StepEvents& events, double seconds)
{
    // Every touch's ball line comes before every goal line, whatever the order within the step.
    for (const standin::BallTouch& touch : events.touches) WriteBallLine(out, touch.ballAfter);
    for (const world::GoalScored& goal : events.goals) WriteGoalLine(out, goal, seconds);
}

namespace {

void WriteVector(std::ostream& out, Vector v)
{
    // Each component brings its own leading space, so callers add none after the label.
    out << ' ' << FormatG9(v.X) << ' ' << FormatG9(v.Y) << ' ' << FormatG9(v.Z);
}

} // namespace

void WriteBallState(std::ostream& out, Vector location, Vector velocity, Vector spin)
{
    out << "state: ball";
    WriteVector(out, location);
    WriteVector(out, velocity);
    WriteVector(out, spin);
    out << '\n';
}

void WriteCarState(std::ostream& out, int number, Vector location, Vector velocity, Rotator rotation, Vector spin)
{
    out << "state: car " << ToText(number);
    WriteVector(out, location);
    WriteVector(out, velocity);
    // The rotation is written as integers through ToText, not with the %.9g of the vectors.
    out << ' ' << ToText(rotation.Pitch) << ' ' << ToText(rotation.Yaw) << ' ' << ToText(rotation.Roll);
    WriteVector(out, spin);
    out << '\n';
}

void WriteCanvasCall(std::ostream& out, const standin::CanvasCall& call)
{
    using Kind = standin::CanvasCall::Kind;
    // A kind outside these three writes nothing, not even a newline.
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

void WriteFrameLine(std::ostream& out, long long number) { out << "frame: " << ToText(number) << '\n'; }

void WritePageLine(std::ostream& out, long long number) { out << "page: " << ToText(number) << '\n'; }

} // namespace hostscript
