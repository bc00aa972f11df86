#pragma once

#include "dsp/circuits/CircuitModels.h"
#include "dsp/lanes/CpuFeatures.h"
#include "dsp/lanes/LanePair.h"

#include <cstring>
#include <utility>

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
// amplifyBlock with two consecutive samples of lane type V side by side in one register of Wide,
// twice as many lanes, each lane with its own channel's constants. The limiter bends only samples
// above the knee, so one test over the block gives the same values as a test per sample; an odd
// last sample goes alone.
template <typename Wide, typename V, typename Seq = std::make_index_sequence<2 * Lanes<V>::width>>
struct AmplifierTwoAtOnce;
template <typename Wide, typename V, std::size_t... Lane>
struct AmplifierTwoAtOnce<Wide, V, std::index_sequence<Lane...>>
{
    static constexpr int lanes = sizeof...(Lane);
    static_assert(sizeof(Wide) == lanes * sizeof(double) && sizeof(V) * 2 == sizeof(Wide),
                  "two V in one Wide");

    TEV_PER_SAMPLE static bool run(V* x, int count, const V& k, const V& bias) noexcept
    {
        constexpr int width = Lanes<V>::width;
        const int wides = count / 2;
        double* const d = reinterpret_cast<double*>(x);
        const Wide kw(__builtin_shufflevector(k.v, k.v, (Lane % width)...));
        const Wide biasw(__builtin_shufflevector(bias.v, bias.v, (Lane % width)...));
        typename Wide::Mask knee = {};
        for (int i = 0; i < wides; ++i)
        {
            Wide y;
            std::memcpy(&y.v, d + lanes * i, sizeof y.v);
            y = amplifierCompress(y, kw, biasw);
            std::memcpy(d + lanes * i, &y.v, sizeof y.v);
            amplifierMarkKnee(y, knee);
        }
        bool reached = ((knee[Lane] != 0) || ...);
        if (count % 2 != 0) reached = amplifyBlock(x + count - 1, 1, k, bias) || reached;
        if (!reached) return false;
        for (int i = 0; i < wides; ++i)
        {
            Wide y;
            std::memcpy(&y.v, d + lanes * i, sizeof y.v);
            y = amplifierBend(y);
            std::memcpy(d + lanes * i, &y.v, sizeof y.v);
        }
        return true;
    }
};

inline bool amplifyLanes(Avx, LaneQuad* x, int count, const LaneQuad& k, const LaneQuad& bias) noexcept
{
    if (CpuFeatures::widestVectors())
        return BuiltFor<Avx512>::run(
            [&](Avx512) { return AmplifierTwoAtOnce<LaneOct, LaneQuad>::run(x, count, k, bias); });
    return BuiltFor<Avx>::run([&](Avx) { return amplifyBlock(x, count, k, bias); });
}
#endif
