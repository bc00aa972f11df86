#include "dsp/filters/HalfBandFilter.h"

#include <cassert>
#include <cmath>
#include <cstring>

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

inline void storePair(const PairValue& v, double* outL, double* outR, int i) noexcept
{
    outL[i] = v[0];
    if (outR) outR[i] = v[1];
}

// ---- interpolator: x[n-k] sits at h[63 + j - k] for input j of the block ----
//   first output  = table[0] (x[n] + x[n-1]) + sum over t = 1..31 of table[2t] (x[n-64+t] + x[n-1-t])
//   second output = table[63] x[n-32]
// which is the zero-stuffed ring of 128 with its write index running downward.

void interpolatePairs(const PairValue* h, const PairValue* taps, double centre, double* outL, double* outR,
                      int j, int m) noexcept
{
    for (; j + 4 <= m; j += 4)
    {
        const PairValue c0 = taps[0];
        PairValue a0 = c0 * (h[63 + j] + h[62 + j]);
        PairValue a1 = c0 * (h[64 + j] + h[63 + j]);
        PairValue a2 = c0 * (h[65 + j] + h[64 + j]);
        PairValue a3 = c0 * (h[66 + j] + h[65 + j]);
        for (int t = 1; t < 32; ++t)
        {
            const PairValue c = taps[t];
            a0 += c * (h[j + t - 1] + h[62 + j - t]);
            a1 += c * (h[j + t] + h[63 + j - t]);
            a2 += c * (h[j + t + 1] + h[64 + j - t]);
            a3 += c * (h[j + t + 2] + h[65 + j - t]);
        }
        storePair(a0, outL, outR, 2 * j);
        storePair(centre * h[31 + j], outL, outR, 2 * j + 1);
        storePair(a1, outL, outR, 2 * j + 2);
        storePair(centre * h[32 + j], outL, outR, 2 * j + 3);
        storePair(a2, outL, outR, 2 * j + 4);
        storePair(centre * h[33 + j], outL, outR, 2 * j + 5);
        storePair(a3, outL, outR, 2 * j + 6);
        storePair(centre * h[34 + j], outL, outR, 2 * j + 7);
    }
    for (; j < m; ++j)
    {
        PairValue a = taps[0] * (h[63 + j] + h[62 + j]);
        for (int t = 1; t < 32; ++t)
            a += taps[t] * (h[j + t - 1] + h[62 + j - t]);
        storePair(a, outL, outR, 2 * j);
        storePair(centre * h[31 + j], outL, outR, 2 * j + 1);
    }
}

// ---- decimator: e[k] is the even input 2k of the block, o[k] the odd input 2k + 1 ----
//   y(k) = sum over t = 0..N/4-1 of table[2t] (x[n-N+1+2t] + x[n-1-2t]) + table[N/2-1] x[n-N/2]
//        = sum of table[2t] (e[k - N/2 + 1 + t] + e[k - t]) + table[N/2-1] o[k - N/4],
// times the stage's gain, for n = 2k + 1: only the retained outputs are formed.

template <int N>
void decimatePairs(const PairValue* e, const PairValue* o, const PairValue* taps, double centre, double* outL,
                   double* outR, int k, int half) noexcept
{
    constexpr int pairs = N / 4, back = N / 2 - 1;
    const double gain = decimatorGain(N);
    for (; k + 4 <= half; k += 4)
    {
        const PairValue c0 = taps[0];
        PairValue a0 = c0 * (e[k - back] + e[k]);
        PairValue a1 = c0 * (e[k + 1 - back] + e[k + 1]);
        PairValue a2 = c0 * (e[k + 2 - back] + e[k + 2]);
        PairValue a3 = c0 * (e[k + 3 - back] + e[k + 3]);
        for (int t = 1; t < pairs; ++t)
        {
            const PairValue c = taps[t];
            a0 += c * (e[k - back + t] + e[k - t]);
            a1 += c * (e[k + 1 - back + t] + e[k + 1 - t]);
            a2 += c * (e[k + 2 - back + t] + e[k + 2 - t]);
            a3 += c * (e[k + 3 - back + t] + e[k + 3 - t]);
        }
        storePair((a0 + centre * o[k - pairs]) * gain, outL, outR, k);
        storePair((a1 + centre * o[k + 1 - pairs]) * gain, outL, outR, k + 1);
        storePair((a2 + centre * o[k + 2 - pairs]) * gain, outL, outR, k + 2);
        storePair((a3 + centre * o[k + 3 - pairs]) * gain, outL, outR, k + 3);
    }
    for (; k < half; ++k)
    {
        PairValue a = taps[0] * (e[k - back] + e[k]);
        for (int t = 1; t < pairs; ++t)
            a += taps[t] * (e[k - back + t] + e[k - t]);
        storePair((a + centre * o[k - pairs]) * gain, outL, outR, k);
    }
}

#ifdef TEV_WIDE_REGISTERS

// The same sums with two consecutive outputs side by side in one 256-bit register:
// lanes (left k, right k, left k+1, right k+1). Products and sums per lane are unchanged.
// The tap loops are unrolled whole: neighbouring outputs read the same inputs a few taps apart,
// so the compiler loads each input vector once for several taps instead of once per tap.
// The pairs p[0] and p[1] as one quad, read where they stand (a reference: no 256-bit value crosses
// a call, whatever the build inlines).
TEV_PER_SAMPLE inline const UnalignedQuad& loadQuad(const PairValue* p) noexcept
{
    return *reinterpret_cast<const UnalignedQuad*>(p);
}

TEV_PER_SAMPLE inline void storeQuad(const QuadValue& v, double* out) noexcept
{
    __builtin_memcpy(out, &v, sizeof(QuadValue));
}

int interpolateQuads(const PairValue* h, const double* taps, double centre, double* outL, double* outR,
                     int m) noexcept
{
    int j = 0;
    for (; j + 8 <= m; j += 8)
    {
        const double c0s = taps[0];
        const QuadValue c0 = {c0s, c0s, c0s, c0s};
        QuadValue a0 = c0 * (loadQuad(h + 63 + j) + loadQuad(h + 62 + j));
        QuadValue a1 = c0 * (loadQuad(h + 65 + j) + loadQuad(h + 64 + j));
        QuadValue a2 = c0 * (loadQuad(h + 67 + j) + loadQuad(h + 66 + j));
        QuadValue a3 = c0 * (loadQuad(h + 69 + j) + loadQuad(h + 68 + j));
#pragma GCC unroll 32
        for (int t = 1; t < 32; ++t)
        {
            const double cs = taps[t];
            const QuadValue c = {cs, cs, cs, cs};
            a0 += c * (loadQuad(h + j + t - 1) + loadQuad(h + 62 + j - t));
            a1 += c * (loadQuad(h + j + t + 1) + loadQuad(h + 64 + j - t));
            a2 += c * (loadQuad(h + j + t + 3) + loadQuad(h + 66 + j - t));
            a3 += c * (loadQuad(h + j + t + 5) + loadQuad(h + 68 + j - t));
        }
        // Each register's first outputs interleaved with its centre-tap outputs, per channel.
        const QuadValue a[4] = {a0, a1, a2, a3};
        for (int q = 0; q < 4; ++q)
        {
            const int i = j + 2 * q;
            const QuadValue c = centre * loadQuad(h + 31 + i);
            storeQuad(__builtin_shufflevector(a[q], c, 0, 4, 2, 6), outL + 2 * i);
            if (outR) storeQuad(__builtin_shufflevector(a[q], c, 1, 5, 3, 7), outR + 2 * i);
        }
    }
    return j;
}

template <int N>
int decimateQuads(const PairValue* e, const PairValue* o, const double* taps, double centre, double* outL,
                  double* outR, int half) noexcept
{
    constexpr int pairs = N / 4, back = N / 2 - 1;
    const double gain = decimatorGain(N);
    int k = 0;
    for (; k + 8 <= half; k += 8)
    {
        const double c0s = taps[0];
        const QuadValue c0 = {c0s, c0s, c0s, c0s};
        QuadValue a0 = c0 * (loadQuad(e + k - back) + loadQuad(e + k));
        QuadValue a1 = c0 * (loadQuad(e + k + 2 - back) + loadQuad(e + k + 2));
        QuadValue a2 = c0 * (loadQuad(e + k + 4 - back) + loadQuad(e + k + 4));
        QuadValue a3 = c0 * (loadQuad(e + k + 6 - back) + loadQuad(e + k + 6));
#pragma GCC unroll 64
        for (int t = 1; t < pairs; ++t)
        {
            const double cs = taps[t];
            const QuadValue c = {cs, cs, cs, cs};
            a0 += c * (loadQuad(e + k - back + t) + loadQuad(e + k - t));
            a1 += c * (loadQuad(e + k + 2 - back + t) + loadQuad(e + k + 2 - t));
            a2 += c * (loadQuad(e + k + 4 - back + t) + loadQuad(e + k + 4 - t));
            a3 += c * (loadQuad(e + k + 6 - back + t) + loadQuad(e + k + 6 - t));
        }
        const QuadValue y[4] = {(a0 + centre * loadQuad(o + k - pairs)) * gain,
                                (a1 + centre * loadQuad(o + k + 2 - pairs)) * gain,
                                (a2 + centre * loadQuad(o + k + 4 - pairs)) * gain,
                                (a3 + centre * loadQuad(o + k + 6 - pairs)) * gain};
        // Four outputs of each channel from two registers.
        for (int q = 0; q < 4; q += 2)
        {
            storeQuad(__builtin_shufflevector(y[q], y[q + 1], 0, 2, 4, 6), outL + k + 2 * q);
            if (outR) storeQuad(__builtin_shufflevector(y[q], y[q + 1], 1, 3, 5, 7), outR + k + 2 * q);
        }
    }
    return k;
}

// The same sums with four consecutive outputs side by side in one 512-bit register: lanes (left k,
// right k, ... left k+3, right k+3). Products and sums per lane are unchanged.
TEV_PER_SAMPLE inline const UnalignedOct& loadOct(const PairValue* p) noexcept
{
    return *reinterpret_cast<const UnalignedOct*>(p);
}

TEV_PER_SAMPLE inline void storeOct(const OctValue& v, double* out) noexcept
{
    __builtin_memcpy(out, &v, sizeof(OctValue));
}

int interpolateOcts(const PairValue* h, const double* taps, double centre, double* outL, double* outR,
                    int m) noexcept
{
    int j = 0;
    for (; j + 16 <= m; j += 16)
    {
        const double c0s = taps[0];
        const OctValue c0 = {c0s, c0s, c0s, c0s, c0s, c0s, c0s, c0s};
        OctValue a0 = c0 * (loadOct(h + 63 + j) + loadOct(h + 62 + j));
        OctValue a1 = c0 * (loadOct(h + 67 + j) + loadOct(h + 66 + j));
        OctValue a2 = c0 * (loadOct(h + 71 + j) + loadOct(h + 70 + j));
        OctValue a3 = c0 * (loadOct(h + 75 + j) + loadOct(h + 74 + j));
#pragma GCC unroll 32
        for (int t = 1; t < 32; ++t)
        {
            const double cs = taps[t];
            const OctValue c = {cs, cs, cs, cs, cs, cs, cs, cs};
            a0 += c * (loadOct(h + j + t - 1) + loadOct(h + 62 + j - t));
            a1 += c * (loadOct(h + j + t + 3) + loadOct(h + 66 + j - t));
            a2 += c * (loadOct(h + j + t + 7) + loadOct(h + 70 + j - t));
            a3 += c * (loadOct(h + j + t + 11) + loadOct(h + 74 + j - t));
        }
        // Each register's first outputs interleaved with its centre-tap outputs, per channel.
        const OctValue a[4] = {a0, a1, a2, a3};
        for (int q = 0; q < 4; ++q)
        {
            const int i = j + 4 * q;
            const OctValue c = centre * loadOct(h + 31 + i);
            storeOct(__builtin_shufflevector(a[q], c, 0, 8, 2, 10, 4, 12, 6, 14), outL + 2 * i);
            if (outR) storeOct(__builtin_shufflevector(a[q], c, 1, 9, 3, 11, 5, 13, 7, 15), outR + 2 * i);
        }
    }
    return j;
}

template <int N>
int decimateOcts(const PairValue* e, const PairValue* o, const double* taps, double centre, double* outL,
                 double* outR, int half) noexcept
{
    constexpr int pairs = N / 4, back = N / 2 - 1;
    const double gain = decimatorGain(N);
    int k = 0;
    for (; k + 16 <= half; k += 16)
    {
        const double c0s = taps[0];
        const OctValue c0 = {c0s, c0s, c0s, c0s, c0s, c0s, c0s, c0s};
        OctValue a0 = c0 * (loadOct(e + k - back) + loadOct(e + k));
        OctValue a1 = c0 * (loadOct(e + k + 4 - back) + loadOct(e + k + 4));
        OctValue a2 = c0 * (loadOct(e + k + 8 - back) + loadOct(e + k + 8));
        OctValue a3 = c0 * (loadOct(e + k + 12 - back) + loadOct(e + k + 12));
#pragma GCC unroll 64
        for (int t = 1; t < pairs; ++t)
        {
            const double cs = taps[t];
            const OctValue c = {cs, cs, cs, cs, cs, cs, cs, cs};
            a0 += c * (loadOct(e + k - back + t) + loadOct(e + k - t));
            a1 += c * (loadOct(e + k + 4 - back + t) + loadOct(e + k + 4 - t));
            a2 += c * (loadOct(e + k + 8 - back + t) + loadOct(e + k + 8 - t));
            a3 += c * (loadOct(e + k + 12 - back + t) + loadOct(e + k + 12 - t));
        }
        const OctValue y[4] = {(a0 + centre * loadOct(o + k - pairs)) * gain,
                               (a1 + centre * loadOct(o + k + 4 - pairs)) * gain,
                               (a2 + centre * loadOct(o + k + 8 - pairs)) * gain,
                               (a3 + centre * loadOct(o + k + 12 - pairs)) * gain};
        // Eight outputs of each channel from two registers.
        for (int q = 0; q < 4; q += 2)
        {
            storeOct(__builtin_shufflevector(y[q], y[q + 1], 0, 2, 4, 6, 8, 10, 12, 14), outL + k + 4 * q);
            if (outR)
                storeOct(__builtin_shufflevector(y[q], y[q + 1], 1, 3, 5, 7, 9, 11, 13, 15), outR + k + 4 * q);
        }
    }
    return k;
}

// The outputs of the octs, then of the quads, at the front, in code built for AVX-512; the rest go
// by pairs.
int interpolateWide(Avx512, const PairValue* h, const double* taps, double centre, double* outL, double* outR,
                    int m) noexcept
{
    return BuiltFor<Avx512>::run(
        [&](Avx512)
        {
            const int j = interpolateOcts(h, taps, centre, outL, outR, m);
            return j + interpolateQuads(h + j, taps, centre, outL + 2 * j, outR ? outR + 2 * j : nullptr, m - j);
        });
}

template <int N>
int decimateWide(Avx512, const PairValue* e, const PairValue* o, const double* taps, double centre,
                 double* outL, double* outR, int half) noexcept
{
    return BuiltFor<Avx512>::run(
        [&](Avx512)
        {
            const int k = decimateOcts<N>(e, o, taps, centre, outL, outR, half);
            return k + decimateQuads<N>(e + k, o + k, taps, centre, outL + k, outR ? outR + k : nullptr, half - k);
        });
}

// The outputs of the quads at the front, in code built for AVX; the rest go by pairs.
int interpolateWide(Avx, const PairValue* h, const double* taps, double centre, double* outL, double* outR,
                    int m) noexcept
{
    return BuiltFor<Avx>::run([&](Avx) { return interpolateQuads(h, taps, centre, outL, outR, m); });
}

template <int N>
int decimateWide(Avx, const PairValue* e, const PairValue* o, const double* taps, double centre, double* outL,
                 double* outR, int half) noexcept
{
    return BuiltFor<Avx>::run([&](Avx) { return decimateQuads<N>(e, o, taps, centre, outL, outR, half); });
}
#endif

// With Sse2 every output goes by pairs.
int interpolateWide(Sse2, const PairValue*, const double*, double, double*, double*, int) noexcept
{
    return 0;
}

template <int N>
int decimateWide(Sse2, const PairValue*, const PairValue*, const double*, double, double*, double*,
                 int) noexcept
{
    return 0;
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

    const int j = interpolateWide(arch, h, taps, table[63], outL, outR, m);
    interpolatePairs(h, tapPairs, table[63], outL, outR, j, m);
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

    const int k = decimateWide<N>(arch, e, o, taps, table[N / 2 - 1], outL, outR, half);
    decimatePairs<N>(e, o, tapPairs, table[N / 2 - 1], outL, outR, k, half);
}

template class HalfBandFilter<64>;
template class HalfBandFilter<128>;
template class HalfBandFilter<256>;
template void HalfBandFilter<128>::interpolate<float>(const float*, const float*, double*, double*,
                                                      int) noexcept;
template void HalfBandFilter<128>::interpolate<double>(const double*, const double*, double*, double*,
                                                       int) noexcept;
