/*
 * Amplifies blocks of lane pairs in place, by single pairs or two per register.
 */
#include "dsp/circuits/AmplifierBlock.h"

#ifdef TEV_LANE_PAIR
bool amplifyLanes(Sse2, LanePair* x, int count, LanePair k, LanePair bias) noexcept
{
    return amplifyBlock(x, count, k, bias);
}

#ifdef TEV_WIDE_REGISTERS
bool amplifyLanes(Avx, LanePair* x, int count, LanePair k, LanePair bias) noexcept
{
    // With count 5, two registers take pairs 0 to 3 and amplifyBlock takes pair 4.
    return BuiltFor<Avx>::run([&](Avx)
                              { return AmplifierTwoAtOnce<LaneQuad, LanePair>::run(x, count, k, bias); });
}
#endif
#endif
