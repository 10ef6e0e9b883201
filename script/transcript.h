#pragma once

#include <iosfwd>
#include <string>

#include "script/grammar.h"  // FormatG9
#include "standin/standin_host.h"

// The run's full output, one event a line, written the same in every locale: the lines
// a script's reader (a person, a test, a diff) reads back.
namespace hostscript {

// `console: TEXT`: a line the console shows.
void WriteConsoleLine(std::ostream& out, const std::string& text);

// `ball: VX VY VZ`: the ball's velocity after a touch, each component with `%.9g`.
void WriteBallLine(std::ostream& out, Vector velocity);

// `goal: orange T KPH` (or `blue`): a goal scored, T the simulated seconds the run's lines
// count (two decimals), KPH the ball's speed as it crossed, in km/h (whole).
void WriteGoalLine(std::ostream& out, const world::GoalScored& goal, double seconds);

// What a step or a `hit` raised, in the order it came: a `ball:` line for each touch, then
// a `goal:` line for each goal, `seconds` the simulated seconds as the step left them.
void WriteEvents(std::ostream& out, const standin::StepEvents& events, double seconds);

// `state: ball X Y Z VX VY VZ WX WY WZ` and `state: car N X Y Z VX VY VZ PITCH YAW ROLL
// WX WY WZ`: a body as it stands (N is 1 for the first car, 2 for the second), numbers
// with `%.9g`, the rotation in rotation units, the spin (angular velocity) in rad/s
// about the world axes.
void WriteBallState(std::ostream& out, Vector location, Vector velocity, Vector spin);
void WriteCarState(std::ostream& out, int number, Vector location, Vector velocity, Rotator rotation, Vector spin);

// One canvas call as its `draw:` line of the output, newline included.
void WriteCanvasCall(std::ostream& out, const standin::CanvasCall& call);

// `frame: N` after a frame's draw lines, `page: N` after a settings page, N from 1.
void WriteFrameLine(std::ostream& out, long long number);
void WritePageLine(std::ostream& out, long long number);

} // namespace hostscript
