#include "dsp/AmplifierBlock.h"

// This file is built for AVX as a whole (see dsp/CMakeLists.txt) and runs only after the check for
// it: every function here can take and return 256-bit values without a function built for another
// instruction set between them, whatever the compiler inlines. Everything but amplifyQuads has
// internal linkage, so none of it can stand in for code built for other processors.
#ifdef TEV_WIDE_REGISTERS

#include "dsp/CircuitModels.h"
#include "dsp/LaneQuad.h"

#include <cstring>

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

} // namespace

// The pairs 2i and 2i + 1 of the block side by side; the same two passes as amplifyBlock.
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

#endif
