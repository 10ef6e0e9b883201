#include "plugin/SlamforgePlugin.h"

// Placeholder until the overlay lands.
void SlamforgePlugin::DrawOverlay(CanvasWrapper) {}
void SlamforgePlugin::RenderBanner(CanvasWrapper) {}
void SlamforgePlugin::RenderWorldText(CanvasWrapper) {}
float SlamforgePlugin::ComputeWorldTextScale(CanvasWrapper, CameraWrapper&, const Vector&) { return 1.0f; }
