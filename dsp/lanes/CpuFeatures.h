#pragma once

// The one place that decides which registers the engine's kernels use.
//
// TEV_LANE_PAIR: two channels may share the lanes of 128-bit registers (LanePair.h): where
// scalar doubles are computed in SSE2 registers too, so that each lane rounds as one channel alone
// does. With x87 arithmetic (32-bit x86 builds without SSE2 math) the channels run one by one.
#if defined(__GNUC__) && (defined(__x86_64__) || (defined(__SSE2_MATH__) && __SSE2_MATH__))
#define TEV_LANE_PAIR 1
#endif

// TEV_WIDE_REGISTERS: code built for 256-bit registers (lane quads, LaneQuad.h) exists in this
// build, to run after the check below: 64-bit x86 with GCC or Clang (so lane pairs are there too),
// on Windows only where aligned vector moves are assembled as unaligned ones (its compilers do not
// align the stack for spilled 256-bit values).
#if defined(__x86_64__) && defined(__GNUC__) && (!defined(_WIN32) || defined(TEV_UNALIGNED_VECTOR_MOVES))
#define TEV_WIDE_REGISTERS 1
#endif

// The instruction sets as types, as xsimd's architecture tags: CpuFeatures::dispatch chooses one
// once and hands it down; the kernels take it as their first argument and are instantiated per set,
// so code built for AVX and code built for SSE2 are different functions, which the linker cannot
// take one for the other. Sse2 is the narrow path (two lanes in 128-bit registers where the build
// has them, one channel at a time on 32-bit x86); Avx adds 256-bit registers and AVX's encoding;
// Avx512 adds 512-bit registers (and 32 of them) for the kernels that have a form for them, and
// AVX-512VL's encoding, which gives the 256-bit kernels all 32 registers too.
struct Sse2
{
};
struct Avx
{
};
struct Avx512
{
};

// BuiltFor<Arch>::run(f) calls f(Arch{}) in code built for Arch, with everything f calls inlined
// into it, so no value in a 256-bit register crosses into a function built for another set.
// Unoptimised builds, which do not inline, run the same code in 128-bit halves.
template <typename Arch> struct BuiltFor
{
    template <typename F> static decltype(auto) run(F&& f) noexcept { return f(Arch{}); }
};

#if defined(TEV_WIDE_REGISTERS) && defined(__OPTIMIZE__)
template <> struct BuiltFor<Avx>
{
    template <typename F> __attribute__((target("avx"), flatten)) static decltype(auto) run(F&& f) noexcept
    {
        return f(Avx{});
    }
};
template <> struct BuiltFor<Avx512>
{
    template <typename F>
    __attribute__((target("avx512f,avx512vl"), flatten)) static decltype(auto) run(F&& f) noexcept
    {
        return f(Avx512{});
    }
};
#endif

class CpuFeatures
{
  public:
    // True where the 256-bit paths are built, the processor and the system support AVX and they
    // are allowed. The processor is asked once, when the library loads.
    static bool wideVectors() noexcept;
    // Allows or forbids the 256-bit and AVX-encoded paths (allowed at start), so that tests can run
    // the plain SSE2 paths, which processors without AVX take, on a processor that has AVX.
    static void allowWideVectors(bool allowed) noexcept;
    // True where wideVectors() and the processor and the system also support AVX-512 with its
    // 256-bit forms (AVX-512F and VL, the 512-bit registers saved by the system), and the 512-bit
    // paths are allowed.
    static bool widestVectors() noexcept;
    // Allows or forbids the 512-bit paths alone (allowed at start; allowWideVectors(false) forbids
    // them too), so that tests can run the 256-bit paths on a processor that has AVX-512.
    static void allow512BitVectors(bool allowed) noexcept;
    // The one choice of instruction set: f(Avx{}) where wideVectors(), else f(Sse2{}).
    template <typename F> static decltype(auto) dispatch(F&& f) noexcept
    {
#ifdef TEV_WIDE_REGISTERS
        if (wideVectors()) return f(Avx{});
#endif
        return f(Sse2{});
    }
    // The same choice with AVX-512 as a third, for the kernels that have a 512-bit form:
    // f(Avx512{}) where widestVectors(), else as dispatch.
    template <typename F> static decltype(auto) dispatchWidest(F&& f) noexcept
    {
#ifdef TEV_WIDE_REGISTERS
        if (widestVectors()) return f(Avx512{});
#endif
        return dispatch(f);
    }
};
