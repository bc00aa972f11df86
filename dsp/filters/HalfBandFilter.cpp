#include "dsp/filters/HalfBandFilter.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "dsp/lanes/BlockPieces.h"
#include "dsp/lanes/CpuFeatures.h"
#include "dsp/lanes/VectorValues.h"

namespace
{
// Level correction of each decimator, so that an up/down pair is back at unity.
constexpr double decimatorGain(int n)
{
    return n == 64 ? 0.5058975 : 0.50293942;
}

// The registers the kernels below are written over: W consecutive outputs of both channels side by
// side, lanes (left k, right k, left k+1, right k+1 ...): W = 1 in a pair (SSE2), 2 in a quad (AVX),
// 4 in an oct (AVX-512, only inside code built for it). Every lane's products and sums are those of
// one channel alone, tap by tap, so each width gives the same bits.
template <typename Vec> struct Register;
template <> struct Register<PairValue>
{
    using Unaligned = PairValue; // the histories hold pairs: a pair is always aligned
};
#ifdef TEV_WIDE_REGISTERS
template <> struct Register<QuadValue>
{
    using Unaligned = UnalignedQuad;
};
template <> struct Register<OctValue>
{
    using Unaligned = UnalignedOct;
};
#endif

// Outputs (pairs) per register.
template <typename Vec> constexpr int kWidth = static_cast<int>(sizeof(Vec) / sizeof(PairValue));

// W consecutive pairs p[0] .. p[W-1] as one register, read where they stand (a reference: no wide
// value crosses a call, whatever the build inlines).
template <typename Vec>
TEV_PER_SAMPLE inline const typename Register<Vec>::Unaligned& load(const PairValue* p) noexcept
{
    return *reinterpret_cast<const typename Register<Vec>::Unaligned*>(p);
}

template <typename Vec> TEV_PER_SAMPLE inline void store(const Vec& v, double* out) noexcept
{
    __builtin_memcpy(out, &v, sizeof(Vec));
}

// The taps as the groups multiply by them: from the pairs' own table where a register is a pair,
// else as scalars, which the multiplication broadcasts to every lane.
template <typename Vec> using Tap = std::conditional_t<kWidth<Vec> == 1, PairValue, double>;

template <typename Vec> const Tap<Vec>* tapsFor(const double* taps, const PairValue* tapPairs) noexcept
{
    if constexpr (kWidth<Vec> == 1)
        return tapPairs;
    else
        return taps;
}

// The stores of the groups, each channel's outputs from two registers a and b: for the interpolator
// (a[c], b[c], a[c+2], b[c+2] ...), a's first outputs interleaved with b's centre-tap outputs; for the
// decimator (a[c], a[c+2] ..., b[c], b[c+2] ...), the outputs of a then of b; channel c.
template <typename Vec, typename Lanes = std::make_index_sequence<2 * kWidth<Vec>>> struct Stores;
template <typename Vec, std::size_t... Lane> struct Stores<Vec, std::index_sequence<Lane...>>
{
    static constexpr int lanes = sizeof...(Lane);
    TEV_PER_SAMPLE static void interleaved(const Vec& a, const Vec& b, double* outL, double* outR) noexcept
    {
        store(__builtin_shufflevector(a, b, (Lane % 2 ? lanes + Lane - 1 : Lane)...), outL);
        if (outR) store(__builtin_shufflevector(a, b, (Lane % 2 ? lanes + Lane : Lane + 1)...), outR);
    }
    TEV_PER_SAMPLE static void deinterleaved(const Vec& a, const Vec& b, double* outL, double* outR) noexcept
    {
        store(__builtin_shufflevector(a, b, (2 * Lane)...), outL);
        if (outR) store(__builtin_shufflevector(a, b, (2 * Lane + 1)...), outR);
    }
};

// ---- interpolator: x[n-k] sits at h[63 + j - k] for input j of the block ----
//   first output  = table[0] (x[n] + x[n-1]) + sum over t = 1..31 of table[2t] (x[n-64+t] + x[n-1-t])
//   second output = table[63] x[n-32]
// which is the zero-stuffed ring of 128 with its write index running downward.
//
// From input j on, groups of 4 W inputs (four registers of W outputs each, for 8 W outputs per
// channel); answers where the groups end. The tap loop is unrolled whole: neighbouring outputs read
// the same inputs a few taps apart, so the compiler loads each input once for several taps instead
// of once per tap.
template <typename Vec>
int interpolateBy(const PairValue* h, const Tap<Vec>* taps, double centre, double* outL, double* outR, int j,
                  int m) noexcept
{
    constexpr int W = kWidth<Vec>;
    for (; j + 4 * W <= m; j += 4 * W)
    {
        const Tap<Vec> c0 = taps[0];
        Vec a0 = c0 * (load<Vec>(h + 63 + j) + load<Vec>(h + 62 + j));
        Vec a1 = c0 * (load<Vec>(h + 63 + W + j) + load<Vec>(h + 62 + W + j));
        Vec a2 = c0 * (load<Vec>(h + 63 + 2 * W + j) + load<Vec>(h + 62 + 2 * W + j));
        Vec a3 = c0 * (load<Vec>(h + 63 + 3 * W + j) + load<Vec>(h + 62 + 3 * W + j));
#pragma GCC unroll 32
        for (int t = 1; t < 32; ++t)
        {
            const Tap<Vec> c = taps[t];
            a0 += c * (load<Vec>(h + j + t - 1) + load<Vec>(h + 62 + j - t));
            a1 += c * (load<Vec>(h + W + j + t - 1) + load<Vec>(h + 62 + W + j - t));
            a2 += c * (load<Vec>(h + 2 * W + j + t - 1) + load<Vec>(h + 62 + 2 * W + j - t));
            a3 += c * (load<Vec>(h + 3 * W + j + t - 1) + load<Vec>(h + 62 + 3 * W + j - t));
        }
        // Each register's first outputs interleaved with its centre-tap outputs, per channel.
        const Vec a[4] = {a0, a1, a2, a3};
        for (int q = 0; q < 4; ++q)
        {
            const int i = j + W * q;
            const Vec c = centre * load<Vec>(h + 31 + i);
            Stores<Vec>::interleaved(a[q], c, outL + 2 * i, outR ? outR + 2 * i : nullptr);
        }
    }
    return j;
}

// ---- decimator: e[k] is the even input 2k of the block, o[k] the odd input 2k + 1 ----
//   y(k) = sum over t = 0..N/4-1 of table[2t] (x[n-N+1+2t] + x[n-1-2t]) + table[N/2-1] x[n-N/2]
//        = sum of table[2t] (e[k - N/2 + 1 + t] + e[k - t]) + table[N/2-1] o[k - N/4],
// times the stage's gain, for n = 2k + 1: only the retained outputs are formed.
//
// From output k on, groups of 4 W outputs, as interpolateBy.
template <int N, typename Vec>
int decimateBy(const PairValue* e, const PairValue* o, const Tap<Vec>* taps, double centre, double* outL,
               double* outR, int k, int half) noexcept
{
    constexpr int W = kWidth<Vec>, pairs = N / 4, back = N / 2 - 1;
    const double gain = decimatorGain(N);
    for (; k + 4 * W <= half; k += 4 * W)
    {
        const Tap<Vec> c0 = taps[0];
        Vec a0 = c0 * (load<Vec>(e + k - back) + load<Vec>(e + k));
        Vec a1 = c0 * (load<Vec>(e + k + W - back) + load<Vec>(e + k + W));
        Vec a2 = c0 * (load<Vec>(e + k + 2 * W - back) + load<Vec>(e + k + 2 * W));
        Vec a3 = c0 * (load<Vec>(e + k + 3 * W - back) + load<Vec>(e + k + 3 * W));
#pragma GCC unroll 64
        for (int t = 1; t < pairs; ++t)
        {
            const Tap<Vec> c = taps[t];
            a0 += c * (load<Vec>(e + k - back + t) + load<Vec>(e + k - t));
            a1 += c * (load<Vec>(e + k + W - back + t) + load<Vec>(e + k + W - t));
            a2 += c * (load<Vec>(e + k + 2 * W - back + t) + load<Vec>(e + k + 2 * W - t));
            a3 += c * (load<Vec>(e + k + 3 * W - back + t) + load<Vec>(e + k + 3 * W - t));
        }
        const Vec y[4] = {(a0 + centre * load<Vec>(o + k - pairs)) * gain,
                          (a1 + centre * load<Vec>(o + k + W - pairs)) * gain,
                          (a2 + centre * load<Vec>(o + k + 2 * W - pairs)) * gain,
                          (a3 + centre * load<Vec>(o + k + 3 * W - pairs)) * gain};
        // 2 W outputs of each channel from two registers.
        for (int q = 0; q < 4; q += 2)
        {
            Stores<Vec>::deinterleaved(y[q], y[q + 1], outL + k + W * q, outR ? outR + k + W * q : nullptr);
        }
    }
    return k;
}

// The outputs left over by the groups, one at a time in pairs.
inline void interpolateEach(const PairValue* h, const PairValue* taps, double centre, double* outL,
                            double* outR, int j, int m) noexcept
{
    for (; j < m; ++j)
    {
        PairValue a = taps[0] * (h[63 + j] + h[62 + j]);
        for (int t = 1; t < 32; ++t)
            a += taps[t] * (h[j + t - 1] + h[62 + j - t]);
        const PairValue c = centre * h[31 + j];
        outL[2 * j] = a[0];
        outL[2 * j + 1] = c[0];
        if (outR)
        {
            outR[2 * j] = a[1];
            outR[2 * j + 1] = c[1];
        }
    }
}

template <int N>
void decimateEach(const PairValue* e, const PairValue* o, const PairValue* taps, double centre, double* outL,
                  double* outR, int k, int half) noexcept
{
    constexpr int pairs = N / 4, back = N / 2 - 1;
    const double gain = decimatorGain(N);
    for (; k < half; ++k)
    {
        PairValue a = taps[0] * (e[k - back] + e[k]);
        for (int t = 1; t < pairs; ++t)
            a += taps[t] * (e[k - back + t] + e[k - t]);
        const PairValue y = (a + centre * o[k - pairs]) * gain;
        outL[k] = y[0];
        if (outR) outR[k] = y[1];
    }
}

// The groups of four outputs in pairs (SSE2), as interpolateBy and decimateBy but with the tap loop
// left a loop: the short blocks these take (hosts' few samples) pay more for unrolled code's size
// than they gain. The same sums in the same order.
inline int interpolatePairs(const PairValue* h, const PairValue* taps, double centre, double* outL,
                            double* outR, int j, int m) noexcept
{
    for (; j + 4 <= m; j += 4)
    {
        PairValue a[4];
        for (int q = 0; q < 4; ++q)
            a[q] = taps[0] * (h[63 + j + q] + h[62 + j + q]);
        for (int t = 1; t < 32; ++t)
            for (int q = 0; q < 4; ++q)
                a[q] += taps[t] * (h[j + q + t - 1] + h[62 + j + q - t]);
        for (int q = 0; q < 4; ++q)
            Stores<PairValue>::interleaved(a[q], centre * h[31 + j + q], outL + 2 * (j + q),
                                           outR ? outR + 2 * (j + q) : nullptr);
    }
    return j;
}

template <int N>
int decimatePairs(const PairValue* e, const PairValue* o, const PairValue* taps, double centre, double* outL,
                  double* outR, int k, int half) noexcept
{
    constexpr int pairs = N / 4, back = N / 2 - 1;
    const double gain = decimatorGain(N);
    for (; k + 4 <= half; k += 4)
    {
        PairValue a[4];
        for (int q = 0; q < 4; ++q)
            a[q] = taps[0] * (e[k + q - back] + e[k + q]);
        for (int t = 1; t < pairs; ++t)
            for (int q = 0; q < 4; ++q)
                a[q] += taps[t] * (e[k + q - back + t] + e[k + q - t]);
        for (int q = 0; q < 4; ++q)
        {
            const PairValue y = (a[q] + centre * o[k + q - pairs]) * gain;
            outL[k + q] = y[0];
            if (outR) outR[k + q] = y[1];
        }
    }
    return k;
}

// Outputs per group in the narrowest wide register (a lane quad holds two pairs).
constexpr int kFewest = 4 * 2;
// Without wide registers (SSE2), from this many outputs on the pairs take the unrolled groups, which
// pay for their size over long blocks; fewer (and what the wide groups leave) take the tap loop.
constexpr int kUnrolledPairsFrom = 128;

// The registers each instruction set gives the groups, widest first: AVX-512 octs then quads, AVX
// quads, SSE2 none (pairs alone).
template <typename... Vecs> struct Registers
{
};
template <typename Arch> struct RegistersOf
{
    using List = Registers<>;
};
#ifdef TEV_WIDE_REGISTERS
template <> struct RegistersOf<Avx512>
{
    using List = Registers<OctValue, QuadValue>;
};
template <> struct RegistersOf<Avx>
{
    using List = Registers<QuadValue>;
};
#endif

// The groups in the widest registers the instruction set has, then in each narrower one, in code
// built for that set; the outputs left over go one at a time.
template <typename Arch, typename... Vecs>
void interpolateAll(Arch, Registers<Vecs...>, const PairValue* h, const double* taps,
                    const PairValue* tapPairs, double centre, double* outL, double* outR, int m) noexcept
{
    int j = BuiltFor<Arch>::run(
        [&](Arch)
        {
            int at = 0;
            ((at = interpolateBy<Vecs>(h, tapsFor<Vecs>(taps, tapPairs), centre, outL, outR, at, m)), ...);
            return at;
        });
    if (sizeof...(Vecs) == 0 && m >= kUnrolledPairsFrom)
        j = interpolateBy<PairValue>(h, tapPairs, centre, outL, outR, j, m);
    j = interpolatePairs(h, tapPairs, centre, outL, outR, j, m);
    interpolateEach(h, tapPairs, centre, outL, outR, j, m);
}

template <int N, typename Arch, typename... Vecs>
void decimateAll(Arch, Registers<Vecs...>, const PairValue* e, const PairValue* o, const double* taps,
                 const PairValue* tapPairs, double centre, double* outL, double* outR, int half) noexcept
{
    int k = BuiltFor<Arch>::run(
        [&](Arch)
        {
            int at = 0;
            ((at = decimateBy<N, Vecs>(e, o, tapsFor<Vecs>(taps, tapPairs), centre, outL, outR, at, half)),
             ...);
            return at;
        });
    if (sizeof...(Vecs) == 0 && half >= kUnrolledPairsFrom)
        k = decimateBy<N, PairValue>(e, o, tapPairs, centre, outL, outR, k, half);
    k = decimatePairs<N>(e, o, tapPairs, centre, outL, outR, k, half);
    decimateEach<N>(e, o, tapPairs, centre, outL, outR, k, half);
}

} // namespace

template <int N> HalfBandFilter<N>::HalfBandFilter() noexcept
{
    std::memset(table, 0, sizeof(table));
    design(table, N);
    for (int t = 0; t < N / 4; ++t)
    {
        taps[t] = table[2 * t];
        tapPairs[t] = PairValue{table[2 * t], table[2 * t]};
    }
    reset();
}

template <int N> void HalfBandFilter<N>::design(double* table, int n) noexcept
{
    for (int i = 0; i < n / 2; ++i)
    {
        double k = 0.5;
        if (i >= 1) k = std::sin(i * 1.5707963267948966) / (n * std::sin(i * 3.141592653589793 / (n - 1)));
        const double w = 0.5 * std::cos(i * 6.283185307179586 / (n - 1)) +
                         0.08 * std::cos(i * 12.566370614359172 / (n - 1)) + 0.42;
        double h = k * w;
        // Removes the rounding residue of sin at multiples of pi: even distances are exactly 0.
        if (std::fabs(h) < 1e-16) h = 0.0;
        h = h * 2.0;
        table[n / 2 - 1 - i] = h;
        table[n / 2 - 1 + i] = h;
    }
}

template <int N> void HalfBandFilter<N>::reset() noexcept
{
    std::memset(static_cast<void*>(historyA), 0, sizeof(historyA));
    std::memset(static_cast<void*>(historyB), 0, sizeof(historyB));
    filled = 0;
}

template <int N>
template <typename In>
void HalfBandFilter<N>::interpolate(const In* inL, const In* inR, double* outL, double* outR, int m) noexcept
{
    // Fewer inputs than the narrowest group of the wide registers: the pairs alone, as the
    // dispatch would leave them, without its calls (hosts' blocks of a few samples).
    if (m < kFewest)
    {
        interpolatePiece(Sse2{}, inL, inR, outL, outR, m);
        return;
    }
    CpuFeatures::dispatchWidest(
        [&](auto arch)
        {
            forEachPiece(m, kRoom,
                         [&](int at, int n)
                         {
                             interpolatePiece(arch, inL + at, inR ? inR + at : nullptr, outL + 2 * at,
                                              outR ? outR + 2 * at : nullptr, n);
                         });
        });
}

template <int N>
void HalfBandFilter<N>::decimate(const double* inL, const double* inR, double* outL, double* outR,
                                 int count) noexcept
{
    assert(count % 2 == 0);
    if (count < 2 * kFewest)
    {
        decimatePiece(Sse2{}, inL, inR, outL, outR, count);
        return;
    }
    CpuFeatures::dispatchWidest(
        [&](auto arch)
        {
            forEachPiece(count, 2 * kRoom,
                         [&](int at, int n)
                         {
                             decimatePiece(arch, inL + at, inR ? inR + at : nullptr, outL + at / 2,
                                           outR ? outR + at / 2 : nullptr, n);
                         });
        });
}

template <int N>
template <typename Arch, typename In>
void HalfBandFilter<N>::interpolatePiece(Arch arch, const In* inL, const In* inR, double* outL, double* outR,
                                         int m) noexcept
{
    static_assert(N == 128, "only the 128-tap stages interpolate");
    assert(m <= kRoom);
    if (filled + m > kRoom)
    {
        std::memmove(static_cast<void*>(historyA), historyA + filled, kKeptA * sizeof(PairValue));
        filled = 0;
    }
    const PairValue* const h = historyA + filled;
    PairValue* const in = historyA + kKeptA + filled;
    if (inR)
        for (int j = 0; j < m; ++j)
            in[j] = PairValue{static_cast<double>(inL[j]), static_cast<double>(inR[j])};
    else
        for (int j = 0; j < m; ++j)
            in[j] = PairValue{static_cast<double>(inL[j]), 0.0};
    filled += m;

    interpolateAll(arch, typename RegistersOf<Arch>::List{}, h, taps, tapPairs, table[63], outL, outR, m);
}

template <int N>
template <typename Arch>
void HalfBandFilter<N>::decimatePiece(Arch arch, const double* inL, const double* inR, double* outL,
                                      double* outR, int count) noexcept
{
    const int half = count / 2;
    assert(half <= kRoom);
    if (filled + half > kRoom)
    {
        std::memmove(static_cast<void*>(historyA), historyA + filled, kKeptA * sizeof(PairValue));
        std::memmove(static_cast<void*>(historyB), historyB + filled, kKeptB * sizeof(PairValue));
        filled = 0;
    }
    PairValue* const e = historyA + kKeptA + filled;
    PairValue* const o = historyB + kKeptB + filled;
    if (inR)
        for (int k = 0; k < half; ++k)
        {
            e[k] = PairValue{inL[2 * k], inR[2 * k]};
            o[k] = PairValue{inL[2 * k + 1], inR[2 * k + 1]};
        }
    else
        for (int k = 0; k < half; ++k)
        {
            e[k] = PairValue{inL[2 * k], 0.0};
            o[k] = PairValue{inL[2 * k + 1], 0.0};
        }
    filled += half;

    decimateAll<N>(arch, typename RegistersOf<Arch>::List{}, e, o, taps, tapPairs, table[N / 2 - 1], outL,
                   outR, half);
}

template class HalfBandFilter<64>;
template class HalfBandFilter<128>;
template class HalfBandFilter<256>;
template void HalfBandFilter<128>::interpolate<float>(const float*, const float*, double*, double*,
                                                      int) noexcept;
template void HalfBandFilter<128>::interpolate<double>(const double*, const double*, double*, double*,
                                                       int) noexcept;
