#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "overlay/overlay_math.h"
#include "plugin/SlamforgePlugin.h"
#include "plugin/steady_clock.h"

// The overlay drawable: every frame a credit line, then, for the banner's display time
// after a boost, the activation banner and the same words at two points of the world.
// Texts are formatted on the stack; the only allocation is the string DrawString takes.

namespace {

const char kCreditLine[] = "Made by quorin.";
const char kActivationFormat[] = "Ball SF Activated! (%.0f KPH)";

constexpr float kOverlayTextScale = 1.4f;
constexpr float kOverlayTextLeftShare = 0.46f;  // of the canvas width, for both lines
constexpr float kCreditTopShare = 0.06f;        // of the canvas height
constexpr float kBannerTopShare = 0.56f;        // of the canvas height
constexpr std::uint8_t kWorldTextAlpha = 200;
constexpr std::size_t kBannerTextBytes = 128;
constexpr std::size_t kWorldTextBytes = 64;

struct TextColor {
    std::uint8_t red, green, blue, alpha;
};

constexpr TextColor kCreditColor{200, 200, 200, 200};  // light grey, partly transparent
constexpr TextColor kBannerColor{0, 220, 60, 255};     // opaque green

struct WorldTextAnchor {
    Vector location;  // UU
    std::uint8_t red, green, blue;
};

void SetCanvasColor(const CanvasWrapper& canvas, TextColor color)
{
    canvas.SetColor(color.red, color.green, color.blue, color.alpha);
}

// Both flags are true for every text of the overlay.
void DrawOverlayText(const CanvasWrapper& canvas, const char* text, float scale)
{
    canvas.DrawString(text, scale, scale, true, true);
}

bool BannerTimeLeft(std::int64_t bannerStart, float bannerSeconds)
{
    return slamforge::ElapsedSeconds(bannerStart, slamforge::SteadyNowNs()) < bannerSeconds;
}

} // namespace

void SlamforgePlugin::DrawOverlay(CanvasWrapper canvas)
{
    const Vector2 size = canvas.GetSize();
    SetCanvasColor(canvas, kCreditColor);
    canvas.SetPosition(slamforge::CanvasFraction(size, kOverlayTextLeftShare, kCreditTopShare));
    DrawOverlayText(canvas, kCreditLine, kOverlayTextScale);

    RenderBanner(canvas);
    RenderWorldText(canvas);
}

void SlamforgePlugin::RenderBanner(CanvasWrapper canvas)
{
    if (!bannerActive) return;
    // The first frame drawn after the display time clears the banner, without drawing.
    if (!BannerTimeLeft(bannerStart, bannerSeconds)) {
        bannerActive = false;
        return;
    }

    const Vector2 size = canvas.GetSize();
    char text[kBannerTextBytes];
    std::snprintf(text, sizeof text, kActivationFormat, static_cast<double>(targetSpeedKph));
    SetCanvasColor(canvas, kBannerColor);
    canvas.SetPosition(slamforge::CanvasFraction(size, kOverlayTextLeftShare, kBannerTopShare));
    DrawOverlayText(canvas, text, kOverlayTextScale);
}

void SlamforgePlugin::RenderWorldText(CanvasWrapper canvas)
{
    // Same time test as the banner, but clearing the flag is the banner's alone.
    if (!bannerActive) return;
    if (!BannerTimeLeft(bannerStart, bannerSeconds)) return;

    CameraWrapper camera = gameHandle->GetCamera();
    if (!camera) return;
    const Vector cameraLocation = camera.GetLocation();
    const Vector view = slamforge::ViewDirection(camera.GetRotation());

    // Visited in this order; the two points mirror each other across Y = 0.
    const WorldTextAnchor anchors[] = {
        {{0.0f, -5200.0f, 642.0f}, 0, 150, 255},  // blue
        {{0.0f, 5200.0f, 642.0f}, 255, 150, 0},   // orange
    };
    char text[kWorldTextBytes];
    std::snprintf(text, sizeof text, kActivationFormat, static_cast<double>(targetSpeedKph));

    for (const WorldTextAnchor& anchor : anchors) {
        if (!slamforge::IsInFrontOfCamera(anchor.location, cameraLocation, view)) continue;
        const float scale = slamforge::WorldTextScale(ComputeWorldTextScale(canvas, camera, anchor.location));
        const Vector2F projected = canvas.ProjectF(anchor.location);
        const Vector2 size = canvas.GetSize();
        canvas.SetColor(anchor.red, anchor.green, anchor.blue, kWorldTextAlpha);
        canvas.SetPosition(slamforge::WorldTextPosition(projected, size.X));
        DrawOverlayText(canvas, text, scale);
    }
}

float SlamforgePlugin::ComputeWorldTextScale(CanvasWrapper canvas, CameraWrapper& camera, const Vector& location)
{
    const Vector up = slamforge::CameraUpAxis(camera.GetRotation());
    const Vector cameraLocation = camera.GetLocation();
    const Vector view = slamforge::ViewDirection(camera.GetRotation());

    if (!slamforge::IsInFrontOfCamera(location, cameraLocation, view)) return slamforge::kFallbackMeasuredScale;
    const Vector probe = slamforge::OffsetAlong(location, up, slamforge::kProbeLengthUu);
    if (!slamforge::IsInFrontOfCamera(probe, cameraLocation, view)) return slamforge::kFallbackMeasuredScale;

    const Vector2F anchorOnScreen = canvas.ProjectF(location);
    const Vector2F probeOnScreen = canvas.ProjectF(probe);
    return slamforge::MeasuredScale(anchorOnScreen, probeOnScreen);
}
