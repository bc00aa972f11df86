#include "dsp/circuits/AmplifierBlock.h"

#ifdef TEV_LANE_PAIR

#include <cstring>

#include "dsp/circuits/CircuitModels.h"
#include "dsp/lanes/LaneQuad.h"

bool amplifyLanePairs(Sse2, LanePair* x, int count, LanePair k, LanePair bias) noexcept
{
    return amplifyBlock(x, count, k, bias);
}

#ifdef TEV_WIDE_REGISTERS
namespace
{
TEV_PER_SAMPLE inline LaneQuad load(const double* x) noexcept
{
    LaneQuad q(0.0);
    std::memcpy(&q.v, x, sizeof q.v);
    return q;
}

TEV_PER_SAMPLE inline void store(double* x, LaneQuad q) noexcept
{
    std::memcpy(x, &q.v, sizeof q.v);
}

// The pairs 2i and 2i + 1 of the block side by side over quads pairs of pairs (left and right
// interleaved), with each channel's constants; the same two passes as amplifyBlock.
bool amplifyQuads(double* x, int quads, const double (&k)[2], const double (&bias)[2]) noexcept
{
    const LaneQuad kq(QuadValue{k[0], k[1], k[0], k[1]});
    const LaneQuad biasq(QuadValue{bias[0], bias[1], bias[0], bias[1]});
    QuadMask knee = {0, 0, 0, 0};
    for (int i = 0; i < quads; ++i)
    {
        const LaneQuad y = amplifierCompress(load(x + 4 * i), kq, biasq);
        store(x + 4 * i, y);
        knee |= Lanes<LaneQuad>::abs(y).v > 2.8;
    }
    if ((knee[0] | knee[1] | knee[2] | knee[3]) == 0) return false;
    for (int i = 0; i < quads; ++i)
        store(x + 4 * i, amplifierBendLanes(load(x + 4 * i)));
    return true;
}
} // namespace

bool amplifyLanePairs(Avx, LanePair* x, int count, LanePair k, LanePair bias) noexcept
{
    if (count < 2) return amplifyBlock(x, count, k, bias);
    // The limiter bends only samples above the knee, so testing the two parts apart gives the
    // same values as one test over the block.
    using L = Lanes<LanePair>;
    const double kl[2] = {L::get(k, 0), L::get(k, 1)}, bl[2] = {L::get(bias, 0), L::get(bias, 1)};
    bool knee = BuiltFor<Avx>::run([&](Avx)
                                   { return amplifyQuads(reinterpret_cast<double*>(x), count / 2, kl, bl); });
    if (count % 2 != 0) knee = amplifyBlock(x + count - 1, 1, k, bias) || knee;
    return knee;
}
#endif

#endif
