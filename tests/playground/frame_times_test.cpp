// The frame loop's times: the benchmark's percentiles and the pace it keeps.
#include <vector>

#include <gtest/gtest.h>

#include "playground/frame_times.h"

namespace {

TEST(Benchmark, PercentilesByNearestRank)
{
    std::vector<double> times;
    for (int i = 100; i >= 1; --i) times.push_back(i);
    const playground::FrameTimes t = playground::Percentiles(times);
    EXPECT_EQ(t.medianMs, 50.0);
    EXPECT_EQ(t.p99Ms, 99.0);
    EXPECT_EQ(playground::Percentiles({7.0}).p99Ms, 7.0);
    EXPECT_EQ(playground::Percentiles({}).medianMs, 0.0);
}

// The loop waits only where the display did not: a swap that waited for the refresh
// makes the frame last about a refresh, one that did not leaves it far shorter.
TEST(FramePacing, WaitsOnlyWhereTheDisplayDidNot)
{
    constexpr double k60Hz = 1.0 / 60.0, k144Hz = 1.0 / 144.0;
    const struct {
        const char* name;
        double frameSeconds, refreshSeconds, wait;
    } cases[] = {
        {"a 144 Hz display that waited", 0.0069, k144Hz, 0.0},
        {"a 60 Hz display that waited", 0.0166, k60Hz, 0.0},
        {"a frame slower than the refresh", 0.030, k60Hz, 0.0},
        {"no wait for the refresh (Xvfb): the rest of it", 0.004, k60Hz, k60Hz - 0.004},
        {"just under half a refresh", 0.49 * k144Hz, k144Hz, 0.51 * k144Hz},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(playground::WaitAfterFrame(c.frameSeconds, c.refreshSeconds), c.wait, 1e-12) << c.name;
}

} // namespace
