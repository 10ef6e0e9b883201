#pragma once

#include <string>
#include <vector>

#include "script/run.h"

// The named set-ups of the world the Situations window offers: a registry, one entry a
// situation, each a few lines of the host program's script language.
namespace playground {

struct Situation {
    const char* name;                // the button's label and the transcript's `situation:` line
    std::vector<std::string> lines;  // run in order, all known to be good
};

// Every situation, in the window's order; the first is the reset (key R).
const std::vector<Situation>& Situations();
const Situation& ResetSituation();

// Runs the situation's lines and makes the world anew, so that it plays out the same
// every time, whatever went before.
void PlaceSituation(hostscript::ScriptRun& run, const Situation& situation);

// The transcript's name for a situation's button: "situation-" and its name in lower
// case, blanks as dashes ("situation-pinch-from-above").
std::string ButtonName(const Situation& situation);

} // namespace playground
