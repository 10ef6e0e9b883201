// Runs the benchmarks with the console table, then sets the figures against their
// targets: no heap allocation on any hit path or on an idle frame, a frame with the
// banner showing allocating no more than its texts force, and the boosted hit within
// 1.5 times its floor (the same host calls and clock read without the plugin's
// arithmetic, measured in the same run). The showing frame's ratio to its own floor is
// reported with no target.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr double kFloorRatioTarget = 1.5;
constexpr double kWorldStepTargetSeconds = 40e-6;  // a step of the ball and eight driven cars
constexpr double kWorldMakeTargetSeconds = 1e-3;   // a new world is made at every load and reset

struct Figures {
    double seconds = 0.0;     // real time per iteration
    double cpuSeconds = 0.0;  // processor time per iteration
    double allocations = -1.0;
    double forced = -1.0;
};

// The console reporter, keeping each benchmark's figures: the median when runs are
// repeated, else the single run.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.str();
            if (!median && medians_.count(name) != 0) continue;
            if (median) medians_[name] = true;
            Figures f;
            f.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            f.cpuSeconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (auto it = run.counters.find("allocs_per_call"); it != run.counters.end()) f.allocations = it->second;
            if (auto it = run.counters.find("forced_allocs"); it != run.counters.end()) f.forced = it->second;
            figures_[name] = f;
        }
    }

    void PrintTargets() const
    {
        std::printf("\nTargets\n");
        for (const char* path : {"disabled", "rejected_on_height", "rejected_on_alignment", "boosted"}) {
            const Figures* f = Find(std::string("BM_Hit/") + path);
            Line(std::string("hit, ") + path + ": heap allocations per call", f, f ? f->allocations : 0.0,
                 f && f->allocations == 0.0, "0");
        }
        const Figures* idle = Find("BM_Frame/banner_idle");
        Line("frame, banner idle: heap allocations", idle, idle ? idle->allocations : 0.0,
             idle && idle->allocations == 0.0, "0");
        const Figures* showing = Find("BM_Frame/banner_showing_with_world_text");
        if (showing != nullptr) {
            char target[64];
            std::snprintf(target, sizeof target, "at most %.0f (texts too long to store inline)", showing->forced);
            Line("frame, banner showing: heap allocations", showing, showing->allocations,
                 showing->allocations <= showing->forced, target);
        } else {
            Line("frame, banner showing: heap allocations", nullptr, 0.0, false, "");
        }
        Ratio("boosted hit against its floor:", Find("BM_Hit/boosted"), Find("BM_HitFloor/boosted_host_calls_only"),
              true);
        Ratio("showing frame against its floor:", showing, Find("BM_FrameFloor/banner_showing_host_calls_only"),
              false);
        for (const auto& [what, name, target] : kWorldTargets) {
            const Figures* f = Find(name);
            char text[48];
            std::snprintf(text, sizeof text, "at most %.0f us", target * 1e6);
            Line(what, f, f ? f->seconds * 1e6 : 0.0, f && f->seconds <= target, text);
        }
    }

private:
    struct WorldTarget {
        const char* what;
        const char* name;
        double seconds;
    };
    static constexpr WorldTarget kWorldTargets[] = {
        {"world, a step with the ball and 8 driven cars (us)", "BM_WorldStep/ball_and_8_driven_cars", kWorldStepTargetSeconds},
        {"world, making an empty one (us)", "BM_WorldMake/empty", kWorldMakeTargetSeconds},
        {"world, making one with the ball and 8 cars (us)", "BM_WorldMake/ball_and_8_cars", kWorldMakeTargetSeconds},
    };

    const Figures* Find(const std::string& name) const
    {
        auto it = figures_.find(name);
        return it == figures_.end() ? nullptr : &it->second;
    }

    // Real time, and processor time as well: on a busy machine it leaves out the time
    // the benchmark was not running at all. Only the boosted hit has a target.
    static void Ratio(const char* what, const Figures* measured, const Figures* floor, bool target)
    {
        if (measured == nullptr || floor == nullptr || floor->seconds <= 0.0 || floor->cpuSeconds <= 0.0) {
            std::printf("  %-52s not measured\n", what);
            return;
        }
        const double ratio = measured->seconds / floor->seconds;
        const double cpuRatio = measured->cpuSeconds / floor->cpuSeconds;
        std::printf("  %-52s %.1f ns / %.1f ns = %.2fx (processor time %.2fx)", what, measured->seconds * 1e9,
                    floor->seconds * 1e9, ratio, cpuRatio);
        if (target) {
            std::printf("   target at most %.1fx   %s", kFloorRatioTarget, ratio <= kFloorRatioTarget ? "met" : "MISSED");
        }
        std::printf("\n");
    }

    static void Line(const std::string& what, const Figures* f, double value, bool met, const char* target)
    {
        if (f == nullptr) {
            std::printf("  %-52s not measured\n", (what + ":").c_str());
            return;
        }
        std::printf("  %-52s %-8.2f target %-40s %s\n", (what + ":").c_str(), value, target, met ? "met" : "MISSED");
    }

    std::map<std::string, Figures> figures_;
    std::map<std::string, bool> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTargets();
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
