#pragma once

// The one place that decides which registers the engine's kernels use.
//
// TEV_WIDE_REGISTERS: code built for 256-bit registers exists in this build, to run after the check
// below: 64-bit x86 with GCC or Clang, on Windows only where aligned vector moves are assembled as
// unaligned ones (its compilers do not align the stack for spilled 256-bit values). 32-bit x86
// builds compute in x87 registers and run the channels one by one.
#if defined(__x86_64__) && defined(__GNUC__) && (!defined(_WIN32) || defined(TEV_UNALIGNED_VECTOR_MOVES))
#define TEV_WIDE_REGISTERS 1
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
};
