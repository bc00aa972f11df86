#include "dsp/lanes/CpuFeatures.h"

#include <atomic>

namespace
{
bool processorHasAvx() noexcept
{
#ifdef TEV_WIDE_REGISTERS
    // Static initialisers may run before the run-time library has filled in its processor model.
    __builtin_cpu_init();
    // Set only where the system also saves the 256-bit registers (XGETBV).
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

bool processorHasAvx512() noexcept
{
#ifdef TEV_WIDE_REGISTERS
    __builtin_cpu_init();
    // Set only where the system also saves the 512-bit registers and the mask registers.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#else
    return false;
#endif
}

// Decided once when the library loads, never on the audio thread.
const bool avxPresent = processorHasAvx();
const bool avx512Present = avxPresent && processorHasAvx512();
std::atomic<bool> wideAllowed{true};
std::atomic<bool> widestAllowed{true};
} // namespace

bool CpuFeatures::wideVectors() noexcept
{
    return avxPresent && wideAllowed.load(std::memory_order_relaxed);
}

void CpuFeatures::allowWideVectors(bool allowed) noexcept
{
    wideAllowed.store(allowed, std::memory_order_relaxed);
}

bool CpuFeatures::widestVectors() noexcept
{
    return avx512Present && wideAllowed.load(std::memory_order_relaxed) &&
           widestAllowed.load(std::memory_order_relaxed);
}

void CpuFeatures::allow512BitVectors(bool allowed) noexcept
{
    widestAllowed.store(allowed, std::memory_order_relaxed);
}
