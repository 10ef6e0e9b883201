#pragma once

// The GUI windows over the scene, one file each.
namespace playground {

struct App;

// The plugin's settings page, titled by the page's GetPageTitle.
void SettingsWindow(App& app);
// The situations, pause, single step, slow motion and the camera's mode.
void SituationsWindow(App& app);
// The host's console lines, and an input line run through the stand-in's console.
void ConsoleWindow(App& app, int windowHeight);
// The ball's speed, and whether the last touch changed its velocity.
void BallWindow(App& app, int windowWidth);
// How much a saved replay keeps, the folder replays go to, Save replay and Save clip.
void ReplayWindow(App& app, int windowWidth);

} // namespace playground
