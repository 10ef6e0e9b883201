#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through any form of operator new in this program so far.
// A benchmark reads it before and after the call it measures.
std::uint64_t AllocationCount();

} // namespace bench
