#pragma once

#include "dsp/lanes/LanePair.h"

#ifdef TEV_LANE_PAIR
// The amplifier model over a block of lane pairs in place, as amplifyBlock does: the compression
// on every sample, then the soft limiter where a sample reached its knee. The amplifier keeps no
// memory from sample to sample, so with Avx two consecutive pairs share one 256-bit register; the
// values are the same bit for bit. Answers whether some sample reached the knee. Real-time safe:
// noexcept, no allocation.
bool amplifyLanePairs(Sse2, LanePair* x, int count, LanePair k, LanePair bias) noexcept;
bool amplifyLanePairs(Avx, LanePair* x, int count, LanePair k, LanePair bias) noexcept;
#endif
