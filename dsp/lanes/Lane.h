#pragma once

#include <cmath>
#include <utility>

#include "dsp/lanes/CpuFeatures.h"
#include "dsp/lanes/VectorValues.h"

// Lane types for kernels written once for one channel and for several. Lanes<V> bridges a lane
// type V and double: the value made of one double per lane, a lane's double back, and the few
// non-arithmetic operations the kernels use. double is the one-lane type.
//
// Lane<N> holds N doubles in one register of N * 64 bits: LanePair (two lanes, the left and the
// right channel, SSE2), LaneQuad (four, two modules side by side, AVX) and LaneOct (eight, two
// steps of a lane quad, AVX-512). Every operation is the scalar IEEE double operation on each
// lane, so a kernel gives, per lane, the same result bit for bit as on double. Lanes exist only
// where scalar doubles are computed in SSE2 registers too (TEV_LANE_PAIR): with x87 arithmetic
// (32-bit x86 builds without SSE2 math) the rounding differs, so there the channels run one by one.
// Four and eight lanes exist where 256-bit code is built (TEV_WIDE_REGISTERS) and run only inside
// BuiltFor<Avx> or BuiltFor<Avx512> (CpuFeatures.h); their arithmetic is the compiler's generic
// vectors, which become the wide instructions in the code built for that set that inlines it.
// Values of the register types cross functions only by reference: a function built for the
// baseline and one built for AVX pass wide vectors by value differently.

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
    // a where x > limit, else b (b for NaN).
    static double selectAbove(double x, double limit, double a, double b) noexcept
    {
        return x > limit ? a : b;
    }
    // True when every lane is at least limit (false for NaN).
    static bool allAtLeast(double x, double limit) noexcept { return x >= limit; }
    // True when every lane is +0 (all bits clear).
    static bool allPositiveZero(double x) noexcept { return x == 0.0 && !std::signbit(x); }
    // True when some lane is above limit.
    static bool anyAbove(double x, double limit) noexcept { return x > limit; }
};

#ifdef TEV_LANE_PAIR
#include <emmintrin.h>
#ifdef TEV_WIDE_REGISTERS
#include <immintrin.h>
#endif

// The register types of each width and the tests across their lanes, which need an instruction of
// their own: a mask's lanes all set or some set, and a value's bits all clear.
template <int N> struct LaneRegister;

template <> struct LaneRegister<2>
{
    using Value = PairValue;
    using Mask = PairMask;
    static bool allSet(const Mask& m) noexcept { return _mm_movemask_pd((__m128d)m) == 3; }
    static bool anySet(const Mask& m) noexcept { return _mm_movemask_pd((__m128d)m) != 0; }
    static bool allClear(const Value& x) noexcept
    {
        return _mm_movemask_epi8(_mm_cmpeq_epi32((__m128i)x, _mm_setzero_si128())) == 0xFFFF;
    }
};

#ifdef TEV_WIDE_REGISTERS
typedef long long OctMask __attribute__((vector_size(64)));

// The lane tests of four lanes are AVX instructions, in functions built for AVX that take their
// operand by reference.
#define TEV_QUAD_TEST __attribute__((target("avx"))) static inline

template <> struct LaneRegister<4>
{
    using Value = QuadValue;
    using Mask = QuadMask;
    TEV_QUAD_TEST bool allSet(const Mask& m) noexcept
    {
        return _mm256_movemask_pd(_mm256_castsi256_pd((__m256i)m)) == 0xF;
    }
    TEV_QUAD_TEST bool anySet(const Mask& m) noexcept
    {
        return _mm256_movemask_pd(_mm256_castsi256_pd((__m256i)m)) != 0;
    }
    TEV_QUAD_TEST bool allClear(const Value& x) noexcept
    {
        const __m256i bits = _mm256_castpd_si256((__m256d)x);
        return _mm256_testz_si256(bits, bits) != 0;
    }
};

// Eight lanes, tested as their two halves folded into one.
template <> struct LaneRegister<8>
{
    using Value = OctValue;
    using Mask = OctMask;
    TEV_PER_SAMPLE static bool allSet(const Mask& m) noexcept
    {
        const QuadMask both =
            __builtin_shufflevector(m, m, 0, 1, 2, 3) & __builtin_shufflevector(m, m, 4, 5, 6, 7);
        return LaneRegister<4>::allSet(both);
    }
    TEV_PER_SAMPLE static bool anySet(const Mask& m) noexcept
    {
        const QuadMask either =
            __builtin_shufflevector(m, m, 0, 1, 2, 3) | __builtin_shufflevector(m, m, 4, 5, 6, 7);
        return LaneRegister<4>::anySet(either);
    }
    TEV_PER_SAMPLE static bool allClear(const Value& x) noexcept
    {
        const Mask m = (Mask)x;
        const QuadValue either = (QuadValue)(__builtin_shufflevector(m, m, 0, 1, 2, 3) |
                                             __builtin_shufflevector(m, m, 4, 5, 6, 7));
        return LaneRegister<4>::allClear(either);
    }
};
#endif

// N doubles side by side, aligned to the whole register wherever the lane lives (on the stack, in a
// member, on the heap: C++17's aligned new), whatever the instruction set of the code around it.
template <int N> struct alignas(N * sizeof(double)) Lane
{
    using Register = LaneRegister<N>;
    using Value = typename Register::Value;
    using Mask = typename Register::Mask;

    // Uninitialised, as a double is: blocks of lanes cost nothing to declare.
    Lane() noexcept = default;
    // The same value in every lane.
    TEV_PER_SAMPLE Lane(double x) noexcept : Lane(x, std::make_index_sequence<N>{}) {}
    TEV_PER_SAMPLE explicit Lane(const Value& x) noexcept : v(x) {}

    TEV_PER_SAMPLE friend Lane operator+(Lane a, Lane b) noexcept { return Lane(a.v + b.v); }
    TEV_PER_SAMPLE friend Lane operator-(Lane a, Lane b) noexcept { return Lane(a.v - b.v); }
    TEV_PER_SAMPLE friend Lane operator*(Lane a, Lane b) noexcept { return Lane(a.v * b.v); }
    TEV_PER_SAMPLE friend Lane operator/(Lane a, Lane b) noexcept { return Lane(a.v / b.v); }

    // Lanes of a where the mask is set, else b.
    TEV_PER_SAMPLE friend Lane choose(const Mask& m, Lane a, Lane b) noexcept
    {
        if constexpr (N == 2)
        {
            // SSE2 has no blend: b ^ (m & (a ^ b)), two operations where a and b are constants.
            const Mask pa = (Mask)a.v, pb = (Mask)b.v;
            return Lane((Value)(pb ^ (m & (pa ^ pb))));
        }
        else
            return Lane(m ? a.v : b.v);
    }

    Value v;

  private:
    template <std::size_t... I>
    TEV_PER_SAMPLE Lane(double x, std::index_sequence<I...>) noexcept : v{((void)I, x)...}
    {
    }
};

template <int N> struct Lanes<Lane<N>>
{
    using L = Lane<N>;
    using Value = typename L::Value;
    using Mask = typename L::Mask;
    static constexpr int width = N;

    template <typename... D> TEV_PER_SAMPLE static L of(D... lane) noexcept
    {
        static_assert(sizeof...(D) == N, "one double per lane");
        return L(Value{static_cast<double>(lane)...});
    }
    TEV_PER_SAMPLE static double get(const L& x, int lane) noexcept { return x.v[lane]; }
    TEV_PER_SAMPLE static L abs(L x) noexcept { return L((Value)((Mask)x.v & kMagnitudeBits)); }
    TEV_PER_SAMPLE static L copySign(L magnitude, L sign) noexcept
    {
        return L((Value)(((Mask)magnitude.v & kMagnitudeBits) | ((Mask)sign.v & ~kMagnitudeBits)));
    }
    TEV_PER_SAMPLE static L withSign(L magnitude, L sign) noexcept
    {
        return L((Value)((Mask)magnitude.v | ((Mask)sign.v & ~kMagnitudeBits)));
    }
    TEV_PER_SAMPLE static L selectAtMost(L x, double limit, L a, L b) noexcept
    {
        return choose(x.v <= limit, a, b);
    }
    // a where x > limit, else b (b for NaN).
    TEV_PER_SAMPLE static L selectAbove(L x, double limit, L a, L b) noexcept
    {
        return choose(x.v > limit, a, b);
    }
    // True when every lane is at least limit (false for NaN).
    TEV_PER_SAMPLE static bool allAtLeast(L x, double limit) noexcept
    {
        const Mask m = x.v >= limit;
        return L::Register::allSet(m);
    }
    // True when every lane is +0 (all bits clear).
    TEV_PER_SAMPLE static bool allPositiveZero(L x) noexcept { return L::Register::allClear(x.v); }
    // True when some lane is above limit.
    TEV_PER_SAMPLE static bool anyAbove(L x, double limit) noexcept
    {
        const Mask m = x.v > limit;
        return L::Register::anySet(m);
    }
};

using LanePair = Lane<2>;
#ifdef TEV_WIDE_REGISTERS
using LaneQuad = Lane<4>;
using LaneOct = Lane<8>;
#endif
#endif
