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

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/bench_support.h"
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

// Idle: the credit line alone. Showing: the credit line, the banner, and the text at
// both world anchors.
BENCHMARK_CAPTURE(BM_Frame, banner_idle, false, 1);
BENCHMARK_CAPTURE(BM_Frame, banner_showing_with_world_text, true, 4);

} // namespace
