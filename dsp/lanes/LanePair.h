#pragma once

#include <cmath>

#include "dsp/lanes/BlockPieces.h"
#include "dsp/lanes/CpuFeatures.h"
#include "dsp/lanes/VectorValues.h"

// Lane types for kernels written once for one channel and for two. Lanes<V> bridges a lane type V
// and double: the value made of one double per lane, a lane's double back, and the few non-
// arithmetic operations the kernels use. double is the one-lane type.
//
// LanePair holds two samples, the left and the right channel, in the two lanes of an SSE2
// register. Every operation is the scalar IEEE double operation on each lane, so a kernel gives,
// per lane, the same result bit for bit as on double. It exists (TEV_LANE_PAIR) only where scalar
// doubles are computed in SSE2 registers too: with x87 arithmetic (32-bit x86 builds without SSE2
// math) the rounding differs, so there the channels run one by one.

// The longest piece the lane helpers below and the modules work on at once (their buffers' length);
// longer blocks go in pieces.
constexpr int kMaxLaneBlock = 2048;
// The longest piece the per-lane fallbacks (where a kernel does not fit a section) copy at once:
// their buffers stay small on the audio thread's stack.
constexpr int kFallbackPiece = 512;

template <typename V> struct Lanes;

template <> struct Lanes<double>
{
    static constexpr int width = 1;
    static double of(double a) noexcept { return a; }
    static double get(double v, int) noexcept { return v; }
    static double abs(double x) noexcept { return std::fabs(x); }
    static double copySign(double magnitude, double sign) noexcept { return std::copysign(magnitude, sign); }
    // copySign for a magnitude whose sign bit is clear: one operation fewer on several lanes.
    static double withSign(double magnitude, double sign) noexcept { return std::copysign(magnitude, sign); }
    // a where x <= limit, else b.
    static double selectAtMost(double x, double limit, double a, double b) noexcept
    {
        return x <= limit ? a : b;
    }
    // True when every lane is at least limit (false for NaN).
    static bool allAtLeast(double x, double limit) noexcept { return x >= limit; }
    // True when every lane is +0 (all bits clear).
    static bool allPositiveZero(double x) noexcept { return x == 0.0 && !std::signbit(x); }
    // True when some lane is above limit.
    static bool anyAbove(double x, double limit) noexcept { return x > limit; }
};

// Runs f(in, out, count, module) on each lane's samples with its own module: directly for one lane,
// through per-channel copies for two, in pieces of at most kFallbackPiece. The fallback where a
// kernel does not fit a section.
template <typename F, typename Module>
void eachLane(const double* in, double* out, int count, F&& f, Module& module) noexcept
{
    forEachPiece(count, kFallbackPiece, [&](int at, int n) { f(in + at, out + at, n, module); });
}

#ifdef TEV_LANE_PAIR
#include <emmintrin.h>

struct LanePair
{
    // Uninitialised, as a double is: blocks of lane pairs cost nothing to declare.
    LanePair() noexcept = default;
    explicit LanePair(PairValue x) noexcept : v(x) {}
    // The same value in both lanes.
    LanePair(double x) noexcept : v{x, x} {}
    PairValue v;
};

inline LanePair operator+(LanePair a, LanePair b) noexcept
{
    return LanePair(a.v + b.v);
}
inline LanePair operator-(LanePair a, LanePair b) noexcept
{
    return LanePair(a.v - b.v);
}
inline LanePair operator*(LanePair a, LanePair b) noexcept
{
    return LanePair(a.v * b.v);
}
inline LanePair operator/(LanePair a, LanePair b) noexcept
{
    return LanePair(a.v / b.v);
}

template <> struct Lanes<LanePair>
{
    static constexpr int width = 2;
    static LanePair of(double left, double right) noexcept { return LanePair(PairValue{left, right}); }
    static double get(LanePair x, int lane) noexcept { return x.v[lane]; }
    static LanePair abs(LanePair x) noexcept { return LanePair((PairValue)((PairMask)x.v & kMagnitudeBits)); }
    static LanePair copySign(LanePair magnitude, LanePair sign) noexcept
    {
        return LanePair(
            (PairValue)(((PairMask)magnitude.v & kMagnitudeBits) | ((PairMask)sign.v & ~kMagnitudeBits)));
    }
    static LanePair withSign(LanePair magnitude, LanePair sign) noexcept
    {
        return LanePair((PairValue)((PairMask)magnitude.v | ((PairMask)sign.v & ~kMagnitudeBits)));
    }
    static LanePair selectAtMost(LanePair x, double limit, LanePair a, LanePair b) noexcept
    {
        return choose(x.v <= limit, a, b);
    }
    // a where x > limit, else b (b for NaN).
    static LanePair selectAbove(LanePair x, double limit, LanePair a, LanePair b) noexcept
    {
        return choose(x.v > limit, a, b);
    }
    // Lanes of a where the mask is set, else b: b ^ (m & (a ^ b)), two operations where a and b
    // are constants.
    static LanePair choose(PairMask m, LanePair a, LanePair b) noexcept
    {
        const PairMask pa = (PairMask)a.v, pb = (PairMask)b.v;
        return LanePair((PairValue)(pb ^ (m & (pa ^ pb))));
    }
    // True when every lane is at least limit (false for NaN).
    static bool allAtLeast(LanePair x, double limit) noexcept
    {
        return _mm_movemask_pd((__m128d)(PairValue)(x.v >= limit)) == 3;
    }
    // True when every lane is +0 (all bits clear).
    static bool allPositiveZero(LanePair x) noexcept
    {
        const __m128i bits = (__m128i)x.v;
        return _mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) == 0xFFFF;
    }
    // True when some lane is above limit.
    static bool anyAbove(LanePair x, double limit) noexcept
    {
        return _mm_movemask_pd((__m128d)(PairValue)(x.v > limit)) != 0;
    }
};

template <typename F, typename Module>
void eachLane(const LanePair* in, LanePair* out, int count, F&& f, Module& left, Module& right) noexcept
{
    forEachPiece(count, kFallbackPiece,
                 [&](int at, int n)
                 {
                     // Zeroed: the compiler cannot see that n is positive. A fallback path only.
                     double l[kFallbackPiece] = {}, r[kFallbackPiece] = {};
                     for (int i = 0; i < n; ++i)
                     {
                         l[i] = Lanes<LanePair>::get(in[at + i], 0);
                         r[i] = Lanes<LanePair>::get(in[at + i], 1);
                     }
                     f(l, l, n, left);
                     f(r, r, n, right);
                     for (int i = 0; i < n; ++i)
                         out[at + i] = Lanes<LanePair>::of(l[i], r[i]);
                 });
}

// Runs f(lanes, n) on the two blocks as blocks of lane pairs, in pieces of at most kMaxLaneBlock.
template <typename F> void asLanePairs(double* l, double* r, int count, F&& f) noexcept
{
    forEachPiece(count, kMaxLaneBlock,
                 [&](int at, int n)
                 {
                     LanePair x[kMaxLaneBlock];
                     for (int i = 0; i < n; ++i)
                         x[i] = Lanes<LanePair>::of(l[at + i], r[at + i]);
                     f(x, n);
                     for (int i = 0; i < n; ++i)
                     {
                         l[at + i] = Lanes<LanePair>::get(x[i], 0);
                         r[at + i] = Lanes<LanePair>::get(x[i], 1);
                     }
                 });
}
#endif
