#pragma once

#include <tuple>

// A kernel that holds its filters' state in locals (registers, in the loops that use it), loaded
// from its homes (the sections or modules of its lanes) and written back to them when the guard
// goes out of scope, as chowdsp's ScopedValue does for one value: no path through a filter can
// forget the store. Kernel has store(Home&...). Not copyable; *guard is the kernel itself, which
// pipelines copy and copy back.
template <typename Kernel, typename... Home> class ScopedKernel
{
  public:
    // The kernel made from its homes, in place.
    explicit ScopedKernel(Home&... homes) noexcept : kernel(homes...), homes(homes...) {}
    // A kernel made otherwise (from more than its homes).
    ScopedKernel(const Kernel& loaded, Home&... homes) noexcept : kernel(loaded), homes(homes...) {}
    ScopedKernel(const ScopedKernel&) = delete;
    ScopedKernel& operator=(const ScopedKernel&) = delete;
    ~ScopedKernel() noexcept
    {
        std::apply([this](Home&... h) { kernel.store(h...); }, homes);
    }

    Kernel& operator*() noexcept { return kernel; }
    Kernel* operator->() noexcept { return &kernel; }

  private:
    Kernel kernel;
    std::tuple<Home&...> homes;
};

// The guard of a kernel made from its homes: auto bp = scopedKernel<BiquadKernel<V>>(sections...).
template <typename Kernel, typename... Home>
ScopedKernel<Kernel, Home...> scopedKernel(Home&... homes) noexcept
{
    return ScopedKernel<Kernel, Home...>(homes...);
}
