#pragma once

#include "dsp/lanes/CpuFeatures.h"

// Coefficients and memory of one bell band of one channel, copied from its three sections
// (band-pass, low-pass mix, high-pass mix) and copied back after a run.
struct BellLane
{
    double bp[5];       // b0, b1, b2, a1, a2
    double bpMemory[4]; // x1, x2, y1, y2
    double lp[4];       // b0, a1, 1 - mix, mix
    double lpMemory[4];
    double hp[5]; // b0, b1, a1, 1 - mix, mix
    double hpMemory[4];
    double cut; // 1 - g, the band's settled gain
};

// Two bell bands in series (the equaliser's high and mid bells) on both channels in one pass:
// the four band-channels sit in the lanes of 256-bit registers, the second band running seven
// samples behind the first, so that their recursions advance side by side. Per lane the
// operations are those of the bands run one after the other, bit for bit. Real-time safe:
// noexcept, no allocation; AVX code only, so it takes the Avx tag that CpuFeatures::dispatch hands
// out where the processor has the registers.
class BellPairKernel
{
  public:
    // Runs count samples (any number) of left/right pairs (left at even, right at odd indexes) in
    // place through the first band and then the second; lanes are the first band's left and right,
    // then the second band's.
    static void run(Avx, double* pairs, int count, BellLane (&lanes)[4]) noexcept;
};
