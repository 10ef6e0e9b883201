#include "bench/frame_floor.h"

#include <utility>

#include <benchmark/benchmark.h>

#include "host/wrappers.h"
#include "plugin/steady_clock.h"

// Kept in a translation unit of its own so that, like the plugin's member functions,
// these are real calls rather than code folded into the benchmark loop.
namespace bench {
namespace {

// The world anchors, blue then orange; both are projected as the plugin projects them.
const Vector kAnchors[2] = {{0.0f, -5200.0f, 642.0f}, {0.0f, 5200.0f, 642.0f}};

void DrawFloorText(const CanvasWrapper& canvas, const FloorText& t)
{
    benchmark::DoNotOptimize(canvas.GetSize());
    canvas.SetColor(t.red, t.green, t.blue, t.alpha);
    canvas.SetPosition(t.position);
    canvas.DrawString(t.text.c_str(), t.scale, t.scale, true, true);
}

void FloorBanner(CanvasWrapper canvas, const FloorText& banner)
{
    benchmark::DoNotOptimize(slamforge::SteadyNowNs());
    DrawFloorText(canvas, banner);
}

// The measurement's host calls; its probe point is the anchor itself.
void FloorScale(CanvasWrapper canvas, CameraWrapper& camera, const Vector& location)
{
    benchmark::DoNotOptimize(camera.GetRotation());
    benchmark::DoNotOptimize(camera.GetLocation());
    benchmark::DoNotOptimize(camera.GetRotation());
    benchmark::DoNotOptimize(canvas.ProjectF(location));
    benchmark::DoNotOptimize(canvas.ProjectF(location));
}

void FloorWorldText(GameWrapper& game, CanvasWrapper canvas, const FloorText* world)
{
    benchmark::DoNotOptimize(slamforge::SteadyNowNs());
    CameraWrapper camera = game.GetCamera();
    if (!camera) return;
    benchmark::DoNotOptimize(camera.GetLocation());
    benchmark::DoNotOptimize(camera.GetRotation());
    for (int i = 0; i < 2; ++i) {
        FloorScale(canvas, camera, kAnchors[i]);
        benchmark::DoNotOptimize(canvas.ProjectF(kAnchors[i]));
        DrawFloorText(canvas, world[i]);
    }
}

void FloorFrame(GameWrapper& game, CanvasWrapper canvas, const std::vector<FloorText>& texts)
{
    DrawFloorText(canvas, texts[0]);
    FloorBanner(canvas, texts[1]);
    FloorWorldText(game, canvas, &texts[2]);
}

} // namespace

void RegisterFrameFloor(GameWrapper& game, std::vector<FloorText> texts)
{
    GameWrapper* g = &game;
    game.RegisterDrawable([g, texts = std::move(texts)](CanvasWrapper canvas) {
        if (texts.size() == 4) FloorFrame(*g, std::move(canvas), texts);
    });
}

} // namespace bench
