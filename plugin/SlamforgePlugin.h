#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "host/plugin_api.h"
#include "host/types.h"
#include "host/wrappers.h"

// The pinch plugin: recognises a car coming down onto a low ball, fires the ball off
// at the configured speed, and shows an activation banner.
// Nothing it throws reaches the host: every operation the host calls is noexcept and
// ends a failed call inside the module.
class SlamforgePlugin : public BakkesMod::Plugin::BakkesModPlugin, public BakkesMod::Plugin::PluginSettingsWindow {
public:
    void onLoad() noexcept override;
    void onUnload() noexcept override;

    // Settings page
    void DrawSettingsPage() noexcept override;
    std::string GetPageTitle() noexcept override;
    void AdoptGuiContext(std::uintptr_t context) noexcept override;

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

// Destroyed by the host through the settings window's destructor, and releasing the
// host's handles in the base's: neither may throw.
static_assert(std::is_nothrow_destructible_v<SlamforgePlugin>);
static_assert(std::is_nothrow_destructible_v<BakkesMod::Plugin::BakkesModPlugin>);
