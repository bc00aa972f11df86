#pragma once

// Four lanes of doubles for two equaliser modules run side by side: (left, right) of one module
// and (left, right) of the next, in one 256-bit register. Every operation is the IEEE double
// operation on each lane, so each lane gets what one channel alone gets, bit for bit.
//
// Where 256-bit registers are built (TEV_WIDE_REGISTERS, CpuFeatures.h). Used only with
// the Avx tag, inside BuiltFor<Avx>::run (CpuFeatures.h). The arithmetic is written with the
// compiler's generic vectors, which become 256-bit instructions in the code built for AVX that
// inlines it (and pairs of 128-bit ones elsewhere); only the lane tests need AVX instructions, in
// functions that take their operand by reference. So no function passes a LaneQuad by value to one
// built for another instruction set, as long as the code built for AVX inlines everything it
// calls (flatten). No source file is built for AVX as a whole, so the copies of these functions
// that the linker keeps are built for the baseline, which any caller can run.

#include "dsp/lanes/LanePair.h"

#ifdef TEV_WIDE_REGISTERS
#include <immintrin.h>

#include "dsp/lanes/VectorValues.h"

#define TEV_QUAD_TEST __attribute__((target("avx"))) inline

struct LaneQuad
{
    LaneQuad() noexcept = default;
    // The same value in every lane.
    TEV_PER_SAMPLE LaneQuad(double x) noexcept : v{x, x, x, x} {}
    TEV_PER_SAMPLE explicit LaneQuad(QuadValue x) noexcept : v(x) {}
    QuadValue v;
};

TEV_PER_SAMPLE inline LaneQuad operator+(LaneQuad a, LaneQuad b) noexcept
{
    return LaneQuad(a.v + b.v);
}
TEV_PER_SAMPLE inline LaneQuad operator-(LaneQuad a, LaneQuad b) noexcept
{
    return LaneQuad(a.v - b.v);
}
TEV_PER_SAMPLE inline LaneQuad operator*(LaneQuad a, LaneQuad b) noexcept
{
    return LaneQuad(a.v * b.v);
}
TEV_PER_SAMPLE inline LaneQuad operator/(LaneQuad a, LaneQuad b) noexcept
{
    return LaneQuad(a.v / b.v);
}
// Lanes of a where the mask is set, else b.
TEV_PER_SAMPLE inline LaneQuad choose(QuadMask m, LaneQuad a, LaneQuad b) noexcept
{
    // A blend where the caller is built for AVX, masks elsewhere.
    return LaneQuad(m ? a.v : b.v);
}

TEV_QUAD_TEST int signsOf(const QuadMask& m) noexcept
{
    return _mm256_movemask_pd(_mm256_castsi256_pd((__m256i)m));
}
TEV_QUAD_TEST bool allBitsClear(const LaneQuad& x) noexcept
{
    const __m256i bits = _mm256_castpd_si256((__m256d)x.v);
    return _mm256_testz_si256(bits, bits) != 0;
}

template <> struct Lanes<LaneQuad>
{
    static constexpr int width = 4;
    static LaneQuad of(double a, double b, double c, double d) noexcept
    {
        return LaneQuad(QuadValue{a, b, c, d});
    }
    static double get(const LaneQuad& x, int lane) noexcept { return x.v[lane]; }
    TEV_PER_SAMPLE static LaneQuad abs(LaneQuad x) noexcept
    {
        return LaneQuad((QuadValue)((QuadMask)x.v & kMagnitudeBits));
    }
    TEV_PER_SAMPLE static LaneQuad copySign(LaneQuad magnitude, LaneQuad sign) noexcept
    {
        return LaneQuad(
            (QuadValue)(((QuadMask)magnitude.v & kMagnitudeBits) | ((QuadMask)sign.v & ~kMagnitudeBits)));
    }
    TEV_PER_SAMPLE static LaneQuad withSign(LaneQuad magnitude, LaneQuad sign) noexcept
    {
        return LaneQuad((QuadValue)((QuadMask)magnitude.v | ((QuadMask)sign.v & ~kMagnitudeBits)));
    }
    TEV_PER_SAMPLE static LaneQuad selectAtMost(LaneQuad x, double limit, LaneQuad a, LaneQuad b) noexcept
    {
        return choose(x.v <= limit, a, b);
    }
    // a where x > limit, else b (b for NaN).
    TEV_PER_SAMPLE static LaneQuad selectAbove(LaneQuad x, double limit, LaneQuad a, LaneQuad b) noexcept
    {
        return choose(x.v > limit, a, b);
    }
    // True when every lane is at least limit (false for NaN).
    TEV_PER_SAMPLE static bool allAtLeast(LaneQuad x, double limit) noexcept
    {
        const QuadMask m = x.v >= limit;
        return signsOf(m) == 0xF;
    }
    // True when every lane is +0 (all bits clear).
    TEV_PER_SAMPLE static bool allPositiveZero(LaneQuad x) noexcept { return allBitsClear(x); }
    // True when some lane is above limit.
    TEV_PER_SAMPLE static bool anyAbove(LaneQuad x, double limit) noexcept
    {
        const QuadMask m = x.v > limit;
        return signsOf(m) != 0;
    }
};


// Eight lanes (two lane quads), in code built for AVX-512 (BuiltFor<Avx512>) where all of its values
// stay: the amplifier model over two steps' samples, and two band stages of the equaliser modules'
// one pipeline side by side.
struct LaneOct
{
    LaneOct() noexcept = default;
    TEV_PER_SAMPLE LaneOct(double x) noexcept : v{x, x, x, x, x, x, x, x} {}
    TEV_PER_SAMPLE explicit LaneOct(OctValue x) noexcept : v(x) {}
    OctValue v;
};
typedef long long OctMask __attribute__((vector_size(64)));

TEV_PER_SAMPLE inline LaneOct operator+(LaneOct a, LaneOct b) noexcept
{
    return LaneOct(a.v + b.v);
}
TEV_PER_SAMPLE inline LaneOct operator-(LaneOct a, LaneOct b) noexcept
{
    return LaneOct(a.v - b.v);
}
TEV_PER_SAMPLE inline LaneOct operator*(LaneOct a, LaneOct b) noexcept
{
    return LaneOct(a.v * b.v);
}
TEV_PER_SAMPLE inline LaneOct operator/(LaneOct a, LaneOct b) noexcept
{
    return LaneOct(a.v / b.v);
}

// Lanes of a where the mask is set, else b.
TEV_PER_SAMPLE inline LaneOct choose(OctMask m, LaneOct a, LaneOct b) noexcept
{
    return LaneOct(m ? a.v : b.v);
}

template <> struct Lanes<LaneOct>
{
    static constexpr int width = 8;
    static LaneOct of(double a, double b, double c, double d, double e, double f, double g, double h) noexcept
    {
        return LaneOct(OctValue{a, b, c, d, e, f, g, h});
    }
    static double get(const LaneOct& x, int lane) noexcept { return x.v[lane]; }
    TEV_PER_SAMPLE static LaneOct abs(LaneOct x) noexcept
    {
        return LaneOct((OctValue)((OctMask)x.v & kMagnitudeBits));
    }
    TEV_PER_SAMPLE static LaneOct withSign(LaneOct magnitude, LaneOct sign) noexcept
    {
        return LaneOct((OctValue)((OctMask)magnitude.v | ((OctMask)sign.v & ~kMagnitudeBits)));
    }
    TEV_PER_SAMPLE static LaneOct selectAtMost(LaneOct x, double limit, LaneOct a, LaneOct b) noexcept
    {
        return LaneOct(x.v <= limit ? a.v : b.v);
    }
    // a where x > limit, else b (b for NaN).
    TEV_PER_SAMPLE static LaneOct selectAbove(LaneOct x, double limit, LaneOct a, LaneOct b) noexcept
    {
        return LaneOct(x.v > limit ? a.v : b.v);
    }
    // True when every lane is at least limit (false for NaN).
    TEV_PER_SAMPLE static bool allAtLeast(LaneOct x, double limit) noexcept
    {
        const OctMask m = x.v >= limit;
        return signsOf(__builtin_shufflevector(m, m, 0, 1, 2, 3) & __builtin_shufflevector(m, m, 4, 5, 6, 7)) ==
               0xF;
    }
    // True when every lane is +0 (all bits clear).
    TEV_PER_SAMPLE static bool allPositiveZero(LaneOct x) noexcept
    {
        const OctMask m = (OctMask)x.v;
        return allBitsClear(LaneQuad((QuadValue)(__builtin_shufflevector(m, m, 0, 1, 2, 3) |
                                                 __builtin_shufflevector(m, m, 4, 5, 6, 7))));
    }
};

#endif
