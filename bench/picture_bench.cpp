// The stand-in's pictures and physics: the time to make one frame picture (scene and
// texts), to write it as a PNG, to rasterise the settings page, and to play one physics
// step. With --frames every drawn frame is made and written once, after the run, so
// these figures set how long a pictured run takes beyond its real-time play.

#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/bench_support.h"
#include "fuzz/attached_plugin.h"
#include "pictures/frame_picture.h"
#include "pictures/gui_picture.h"
#include "plugin/steady_clock.h"
#include "standin/gui_host.h"
#include "world/world.h"

namespace {

constexpr int kYawAlongY = 16384;  // a quarter turn

// The pinch as the pictures show it: the camera behind and above, the ball with a car
// on it, the banner and the world text up.
struct PinchFrame {
    AttachedPlugin attached;
    pictures::Font font;

    PinchFrame(int width, int height)
    {
        standin::Host& host = attached.host;
        host.SetCanvasSize(width, height);
        host.SetCamera(Vector{-1800.0f, -2200.0f, 700.0f}, Rotator{-1800, 10000, 0});
        host.SetBall(Vector{0.0f, 0.0f, world::kBallRadiusUu}, Vector{0.0f, 200.0f, 0.0f});
        host.AddCar(Vector{0.0f, -120.0f, 180.0f}, Vector{0.0f, 700.0f, -400.0f});
        attached.plugin->bannerActive = true;
        attached.plugin->bannerStart = slamforge::SteadyNowNs();
        host.DrawFrame();
        font.Load(pictures::kDefaultFontPath);
    }
};

void BM_FramePicture(benchmark::State& state)
{
    PinchFrame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!frame.font.Loaded()) return state.SkipWithError("no font");
    const pictures::FrameScene scene = pictures::SceneOf(frame.attached.host);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        pictures::Picture picture = pictures::RenderFramePicture(scene, frame.font);
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(picture.Data());
    }
    bench::ReportAllocations(state, allocations);
    state.counters["pixels"] = static_cast<double>(state.range(0) * state.range(1));
}
BENCHMARK(BM_FramePicture)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_FramePng(benchmark::State& state)
{
    PinchFrame frame(1920, 1080);
    const pictures::Picture picture = pictures::RenderFramePicture(frame.attached.host, frame.font);
    const std::string path = (std::filesystem::temp_directory_path() / "slamforge_bench_frame.png").string();
    for (auto _ : state) {
        if (!pictures::WritePng(picture, path)) return state.SkipWithError("cannot write the PNG");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_FramePng)->Unit(benchmark::kMillisecond);

void BM_PagePicture(benchmark::State& state)
{
    AttachedPlugin attached;
    standin::GuiHost gui(640, 360);
    const ImDrawData* data = gui.DrawPage(*attached.plugin);
    for (auto _ : state) {
        pictures::Picture picture = pictures::RenderGuiPicture(gui.Context(), data);
        benchmark::DoNotOptimize(picture.Data());
    }
    state.counters["triangles"] = static_cast<double>(data->TotalIdxCount / 3);
}
BENCHMARK(BM_PagePicture)->Unit(benchmark::kMillisecond);

// One step of a ball rolling and two cars driving, no contact; the ball-hit event and
// the plugin's work on it are measured by the hit benchmarks.
void BM_PhysicsStep(benchmark::State& state)
{
    standin::Host host;
    host.SetBall(Vector{0.0f, 0.0f, world::kBallRadiusUu}, Vector{0.0f, 300.0f, 0.0f});
    host.AddCar(Vector{2000.0f, 0.0f, 400.0f}, Vector{0.0f, 1000.0f, 500.0f});
    host.AddCar(Vector{-2000.0f, 0.0f, 18.0f}, Vector{0.0f, -1000.0f, 0.0f});
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(host.Step());
        allocations += bench::AllocationCount() - before;
    }
    bench::ReportAllocations(state, allocations);
}
BENCHMARK(BM_PhysicsStep);

} // namespace

BENCHMARK_MAIN();
