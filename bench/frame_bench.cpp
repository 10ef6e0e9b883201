// The overlay drawable, one frame at a time, through the host's own frame call: the
// stand-in clears its record of the previous frame and calls the drawable with its
// canvas. After the warm-up frame the stand-in itself allocates nothing (its record
// keeps its room and takes the drawn texts by move), so what is counted is what the
// plugin allocates.
//
// A text reaches the host as a std::string; one longer than the string's inline
// room must be allocated. The "forced_allocs" counter is the number of such texts a
// frame draws: the least a frame can allocate.

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/bench_support.h"
#include "bench/frame_floor.h"
#include "fuzz/attached_plugin.h"
#include "plugin/steady_clock.h"

namespace {

// A camera well back along -X looking along +X: both world anchors lie in front.
const Vector kCameraLoc{-10000.0f, 0.0f, 642.0f};
const Rotator kCameraRot{0, 0, 0};
// The banner shows for 2 s; a benchmark runs longer, so it is re-armed this often.
constexpr std::int64_t kRearmEveryFrames = 1024;

struct FrameScene {
    AttachedPlugin attached;

    explicit FrameScene(bool bannerShowing)
    {
        attached.host.SetCanvasSize(1920, 1080);
        attached.host.SetCamera(kCameraLoc, kCameraRot);
        if (bannerShowing) Arm();
    }

    void Arm()
    {
        attached.plugin->bannerActive = true;
        attached.plugin->bannerStart = slamforge::SteadyNowNs();
    }

    int TextsDrawn(bool longOnly) const
    {
        const std::size_t inlineRoom = std::string().capacity();
        int count = 0;
        for (const standin::CanvasCall& call : attached.host.CanvasCalls()) {
            if (call.kind == standin::CanvasCall::Kind::Text && (!longOnly || call.text.size() > inlineRoom)) ++count;
        }
        return count;
    }
};

void BM_Frame(benchmark::State& state, bool bannerShowing, int expectedTexts)
{
    FrameScene scene(bannerShowing);
    scene.attached.host.DrawFrame();  // warm-up: the stand-in's frame record takes its size
    if (scene.TextsDrawn(false) != expectedTexts) return state.SkipWithError("the frame draws other texts");
    const int forced = scene.TextsDrawn(true);

    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (bannerShowing && ++frames % kRearmEveryFrames == 0) scene.Arm();
        const std::uint64_t before = bench::AllocationCount();
        scene.attached.host.DrawFrame();
        allocations += bench::AllocationCount() - before;
    }
    if (scene.TextsDrawn(false) != expectedTexts) return state.SkipWithError("the banner ran out during the run");
    bench::ReportAllocations(state, allocations);
    state.counters["forced_allocs"] = forced;
}

std::vector<bench::FloorText> TextsOf(const std::vector<standin::CanvasCall>& calls)
{
    std::vector<bench::FloorText> texts;
    standin::Pen pen;
    for (const standin::CanvasCall& call : calls) {
        if (!standin::ApplyToPen(pen, call)) continue;
        texts.push_back(
            bench::FloorText{pen.red, pen.green, pen.blue, pen.alpha, pen.position, call.text, call.xScale});
    }
    return texts;
}

// The floor of the showing frame, in place of the plugin's drawable, once it has been
// shown to make the plugin's host calls, handle traffic and clock reads, and to leave
// the same canvas.
void BM_FrameFloor(benchmark::State& state)
{
    FrameScene scene(true);
    standin::Host& host = scene.attached.host;
    bench::LogClockReadsIn(&host);
    host.SetCallLogging(true);
    host.DrawFrame();
    const std::vector<standin::HostCall> pluginCalls = host.Calls();
    const std::vector<standin::CanvasCall> pluginCanvas = host.CanvasCalls();
    host.ClearCalls();

    host.RemoveRegistrations(scene.attached.session->Owner());
    bench::RegisterFrameFloor(*scene.attached.plugin->gameHandle, TextsOf(pluginCanvas));
    host.DrawFrame();
    const bool same = bench::SameCalls(pluginCalls, host.Calls()) && pluginCanvas == host.CanvasCalls();
    host.SetCallLogging(false);
    host.ClearCalls();
    bench::LogClockReadsIn(nullptr);
    if (TextsOf(pluginCanvas).size() != 4) return state.SkipWithError("the plugin's frame draws other texts");
    if (!same) return state.SkipWithError("the floor's host calls differ from the showing frame's");

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        host.DrawFrame();
        allocations += bench::AllocationCount() - before;
    }
    bench::ReportAllocations(state, allocations);
}

// Idle: the credit line alone. Showing: the credit line, the banner, and the text at
// both world anchors; and that frame's floor.
BENCHMARK_CAPTURE(BM_Frame, banner_idle, false, 1);
BENCHMARK_CAPTURE(BM_Frame, banner_showing_with_world_text, true, 4);
BENCHMARK(BM_FrameFloor)->Name("BM_FrameFloor/banner_showing_host_calls_only");

} // namespace
