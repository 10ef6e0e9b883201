#pragma once

// Runs the work of a call that the host makes into the module. No exception may
// propagate back into the host (its frames know nothing of the module's runtime, and
// std::bad_alloc can come from any allocation): one ends the work where it was thrown,
// and value handles release themselves on the way out.
namespace host {

template <typename Work>
void Shielded(Work&& work) noexcept
{
    try {
        work();
    } catch (...) {
    }
}

} // namespace host
