#include "dsp/AmplifierBlock.h"

#ifdef TEV_LANE_PAIR

#include "dsp/CpuFeatures.h"
#include "dsp/CircuitModels.h"

bool amplifyLanePairs(LanePair* x, int count, LanePair k, LanePair bias) noexcept
{
#ifdef TEV_WIDE_REGISTERS
    if (count >= 2 && CpuFeatures::wideVectors())
    {
        // The limiter bends only samples above the knee, so testing the two parts apart gives the
        // same values as one test over the block.
        using L = Lanes<LanePair>;
        const double kl[2] = {L::get(k, 0), L::get(k, 1)}, bl[2] = {L::get(bias, 0), L::get(bias, 1)};
        bool knee = amplifyQuads(reinterpret_cast<double*>(x), count / 2, kl, bl);
        if (count % 2 != 0) knee = amplifyBlock(x + count - 1, 1, k, bias) || knee;
        return knee;
    }
#endif
    return amplifyBlock(x, count, k, bias);
}

#endif
