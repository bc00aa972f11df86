#pragma once

#include "dsp/LanePair.h"

#ifdef TEV_LANE_PAIR
// The amplifier model over a block of lane pairs in place, as amplifyBlock does: the compression
// on every sample, then the soft limiter where a sample reached its knee. The amplifier keeps no
// memory from sample to sample, so where the processor has AVX two consecutive pairs share one
// 256-bit register; the values are the same bit for bit. Answers whether some sample reached the
// knee. Real-time safe: noexcept, no allocation.
bool amplifyLanePairs(LanePair* x, int count, LanePair k, LanePair bias) noexcept;
#endif

#ifdef TEV_WIDE_REGISTERS
// amplifyLanePairs' AVX part over quads pairs of pairs (2 x quads samples, left and right
// interleaved), with each channel's amplifier constants. Only after a check for AVX.
bool amplifyQuads(double* x, int quads, const double (&k)[2], const double (&bias)[2]) noexcept;
#endif
