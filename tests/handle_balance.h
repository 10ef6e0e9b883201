// The check every test that drives the plugin through the host ends with: each handle
// the plugin took to a host object is released, and nothing is released that was never
// taken.
#pragma once

#include <gtest/gtest.h>

#include "standin/standin_host.h"

inline ::testing::AssertionResult HandlesBalanced(const standin::Host& host)
{
    const int live = host.TotalLiveHandles(), unbalanced = host.UnbalancedReleases();
    if (live == 0 && unbalanced == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << live << " handles still alive, " << unbalanced
                                         << " releases of handles never taken";
}
