#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/plugin_api.h"
#include "host/types.h"
#include "host/wrappers.h"

// The pinch plugin: recognises a car coming down onto a low ball, fires the ball off
// at the configured speed, and shows an activation banner.
class SlamforgePlugin : public BakkesMod::Plugin::BakkesModPlugin, public BakkesMod::Plugin::PluginSettingsWindow {
public:
    void onLoad() override;
    void onUnload() override;

    // Settings page
    void DrawSettingsPage() override;
    std::string GetPageTitle() override;
    void AdoptGuiContext(std::uintptr_t context) override;

    // Console commands; each takes the typed words, the command first.
    void CmdToggle();
    void CmdHelp();
    void CmdSetSpeed(std::vector<std::string> args);
    void CmdSetLift(std::vector<std::string> args);
    void CmdSetHeight(std::vector<std::string> args);
    void CmdSetBlend(std::vector<std::string> args);

    // Pinch boost
    void HandleBallHit(CarWrapper car);
    void CheckPinchHit(CarWrapper car, BallWrapper ball);
    void ApplyPinchBoost(BallWrapper ball, CarWrapper car);

    // Overlay
    void DrawOverlay(CanvasWrapper canvas);
    void RenderBanner(CanvasWrapper canvas);
    void RenderWorldText(CanvasWrapper canvas);
    float ComputeWorldTextScale(CanvasWrapper canvas, CameraWrapper& camera, const Vector& location);

    // The settings record. Plain values: the host calls the plugin one call at a time.
    bool enabled = true;
    float targetSpeedKph = 200.0f;    // km/h
    float liftUps = 160.0f;           // UU/s
    float maxBallHeight = 150.0f;     // UU
    float directionBlend = 0.85f;     // 0..1
    bool bannerActive = false;
    float bannerSeconds = 2.0f;       // s
    std::int64_t bannerStart = 0;     // steady-clock ns
};
