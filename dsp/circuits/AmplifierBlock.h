#pragma once

#include "dsp/circuits/CircuitModels.h"
#include "dsp/lanes/CpuFeatures.h"
#include "dsp/lanes/LanePair.h"
#include "dsp/lanes/LaneQuad.h"

// The amplifier model over a block in place, as amplifyBlock does (the compression on every sample,
// then the soft limiter where a sample reached its knee), in the widest registers the lane type and
// the instruction set allow: one channel as it stands; lane pairs with SSE2 as they stand, with AVX
// two consecutive pairs in one 256-bit register; lane quads (AVX only) in code built for AVX, two
// consecutive quads in one 512-bit register where the processor has AVX-512. The amplifier keeps no
// memory from sample to sample, so every form gives each lane the one-sample model bit for bit.
// Answers whether some sample reached the knee. Real-time safe: noexcept, no allocation.
template <typename Arch> bool amplifyLanes(Arch, double* x, int count, double k, double bias) noexcept
{
    return amplifyBlock(x, count, k, bias);
}
#ifdef TEV_LANE_PAIR
bool amplifyLanes(Sse2, LanePair* x, int count, LanePair k, LanePair bias) noexcept;
bool amplifyLanes(Avx, LanePair* x, int count, LanePair k, LanePair bias) noexcept;
#endif
#ifdef TEV_WIDE_REGISTERS
bool amplifyLanes(Avx, LaneQuad* x, int count, const LaneQuad& k, const LaneQuad& bias) noexcept;
#endif

// The amplifier model as a stage of a pipeline (one sample at a time, beside other stages), noting
// whether a sample reached the limiter's knee.
template <typename V> struct AmplifierStage
{
    TEV_PER_SAMPLE V operator()(V x) noexcept
    {
        const V y = amplifierCompress(x, k, bias);
        if (!Lanes<V>::anyAbove(Lanes<V>::abs(y), 2.8)) return y;
        kneeReached = true;
        return amplifierBend(y);
    }
    V k, bias;
    bool kneeReached = false;
};
