// Replaces every form of the global operator new and delete so that each heap
// allocation in the program is counted. The blocks come from malloc and go back to
// free, as the library's own versions do.

#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts calls, not live blocks: no delete subtracts, and a call counts even when it ends in
// bad_alloc. Relaxed order is enough because only the running total is read.
std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request becomes one byte, since malloc(0) may return null, which would be taken
    // for failure.
    if (size == 0) size = 1;
    // Retries until malloc succeeds: each failure runs the installed new-handler, which may free
    // memory; with none installed, bad_alloc is thrown.
    for (;;) {
        if (void* block = std::malloc(size)) return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // Example: size 100 at alignment 64 rounds to (100+63)/64*64 = 128; size 0 becomes one
    // alignment's worth.
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    for (;;) {
        if (void* block = std::aligned_alloc(align, rounded)) return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

// Backs the nothrow forms: any exception from the allocation, including one thrown by a
// new-handler, becomes a null return.
template <typename Alloc>
void* NoThrow(Alloc&& alloc) noexcept
{
    try {
        return alloc();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

namespace bench {

// A benchmark takes the difference of two reads around the measured call, so allocations from
// other threads in between are counted too.
std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

} // namespace bench

// The plain and array forms share one path, so each call counts once whatever the element count.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return NoThrow([=] { return Allocate(size); }); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return NoThrow([=] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NoThrow([=] { return AllocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NoThrow([=] { return AllocateAligned(size, alignment); });
}

// Every delete form ignores the size or alignment it is given and calls free, which takes blocks
// from both malloc and aligned_alloc; free on null does nothing.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
