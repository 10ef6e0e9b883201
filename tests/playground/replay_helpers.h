#pragma once

#include "playground/recorder.h"

// What the replay tests share: the header a replay is written with, and the page's
// settings as a fresh module shows them.

inline const playground::ReplayHeader kHeader{"2026-12-13 07:20:00", "Slamforge 1.0 (SlamforgePlugin.so)"};

inline playground::PageSettings Defaults()
{
    playground::PageSettings settings;
    settings.known = true;
    settings.enabled = true;
    settings.values[0] = 200.0f;
    settings.values[1] = 160.0f;
    settings.values[2] = 150.0f;
    settings.values[3] = 0.85f;
    return settings;
}
