#include "dsp/HalfBandFilter.h"

#include <cstring>

namespace
{
// Level correction of each decimator, so that an up/down pair is back at unity.
constexpr double decimatorGain(int n) { return n == 64 ? 0.5058975 : 0.50293942; }
} // namespace

template <int N>
HalfBandFilter<N>::HalfBandFilter() noexcept
{
    std::memset(table, 0, sizeof(table));
    reset();
}

template <int N>
void HalfBandFilter<N>::reset() noexcept
{
    std::memset(static_cast<void*>(history), 0, sizeof(history));
}

// Interpolator step, for input n of the stream (x[n-k] sits at history[63 + j - k]):
//   first output  = table[0] (x[n] + x[n-1]) + sum over t = 1..31 of table[2t] (x[n-64+t] + x[n-1-t])
//   second output = table[63] x[n-32]
// which is the zero-stuffed ring of 128 with its write index running downward. The sums run in
// tap order per output; four outputs are formed side by side only to overlap their latencies.
template <int N>
template <typename In>
void HalfBandFilter<N>::interpolate(const In* inL, const In* inR, double* outL, double* outR, int m) noexcept
{
    static_assert(N == 128, "only the 128-tap stages interpolate");
    Pair* const h = history;
    for (int j = 0; j < m; ++j)
        h[kKept + j] = Pair{static_cast<double>(inL[j]), inR ? static_cast<double>(inR[j]) : 0.0};

    const double centre = table[63];
    int j = 0;
    for (; j + 4 <= m; j += 4)
    {
        const double c0 = table[0];
        Pair a0 = c0 * (h[63 + j] + h[62 + j]);
        Pair a1 = c0 * (h[64 + j] + h[63 + j]);
        Pair a2 = c0 * (h[65 + j] + h[64 + j]);
        Pair a3 = c0 * (h[66 + j] + h[65 + j]);
        for (int t = 1; t < 32; ++t)
        {
            const double c = table[2 * t];
            a0 += c * (h[j + t - 1] + h[62 + j - t]);
            a1 += c * (h[j + t] + h[63 + j - t]);
            a2 += c * (h[j + t + 1] + h[64 + j - t]);
            a3 += c * (h[j + t + 2] + h[65 + j - t]);
        }
        const Pair s0 = centre * h[31 + j], s1 = centre * h[32 + j];
        const Pair s2 = centre * h[33 + j], s3 = centre * h[34 + j];
        outL[2 * j] = a0[0], outL[2 * j + 1] = s0[0], outL[2 * j + 2] = a1[0], outL[2 * j + 3] = s1[0];
        outL[2 * j + 4] = a2[0], outL[2 * j + 5] = s2[0], outL[2 * j + 6] = a3[0], outL[2 * j + 7] = s3[0];
        if (outR)
        {
            outR[2 * j] = a0[1], outR[2 * j + 1] = s0[1], outR[2 * j + 2] = a1[1], outR[2 * j + 3] = s1[1];
            outR[2 * j + 4] = a2[1], outR[2 * j + 5] = s2[1], outR[2 * j + 6] = a3[1], outR[2 * j + 7] = s3[1];
        }
    }
    for (; j < m; ++j)
    {
        Pair a = table[0] * (h[63 + j] + h[62 + j]);
        for (int t = 1; t < 32; ++t)
            a += table[2 * t] * (h[j + t - 1] + h[62 + j - t]);
        const Pair s = centre * h[31 + j];
        outL[2 * j] = a[0], outL[2 * j + 1] = s[0];
        if (outR)
            outR[2 * j] = a[1], outR[2 * j + 1] = s[1];
    }
    std::memmove(static_cast<void*>(h), h + m, kKept * sizeof(Pair));
}

// Decimator step, for input n (x[n-k] sits at history[N - 1 + j - k]):
//   y = sum over t = 0..N/4-1 of table[2t] (x[n-N+1+2t] + x[n-1-2t]) + table[N/2-1] x[n-N/2],
// times the stage's gain; only the outputs of odd input positions are formed, since the others are
// discarded and nothing depends on them.
template <int N>
void HalfBandFilter<N>::decimate(const double* inL, const double* inR, double* outL, double* outR,
                                 int count) noexcept
{
    Pair* const h = history;
    for (int j = 0; j < count; ++j)
        h[kKept + j] = Pair{inL[j], inR ? inR[j] : 0.0};

    constexpr int pairs = N / 4;
    const double centre = table[N / 2 - 1];
    const double gain = decimatorGain(N);
    int j = 1;
    for (; j + 6 < count; j += 8)
    {
        const double c0 = table[0];
        Pair a0 = c0 * (h[j] + h[N - 2 + j]);
        Pair a1 = c0 * (h[j + 2] + h[N + j]);
        Pair a2 = c0 * (h[j + 4] + h[N + 2 + j]);
        Pair a3 = c0 * (h[j + 6] + h[N + 4 + j]);
        for (int t = 1; t < pairs; ++t)
        {
            const double c = table[2 * t];
            a0 += c * (h[j + 2 * t] + h[N - 2 + j - 2 * t]);
            a1 += c * (h[j + 2 + 2 * t] + h[N + j - 2 * t]);
            a2 += c * (h[j + 4 + 2 * t] + h[N + 2 + j - 2 * t]);
            a3 += c * (h[j + 6 + 2 * t] + h[N + 4 + j - 2 * t]);
        }
        a0 = (a0 + centre * h[N / 2 - 1 + j]) * gain;
        a1 = (a1 + centre * h[N / 2 + 1 + j]) * gain;
        a2 = (a2 + centre * h[N / 2 + 3 + j]) * gain;
        a3 = (a3 + centre * h[N / 2 + 5 + j]) * gain;
        const int k = j / 2;
        outL[k] = a0[0], outL[k + 1] = a1[0], outL[k + 2] = a2[0], outL[k + 3] = a3[0];
        if (outR)
            outR[k] = a0[1], outR[k + 1] = a1[1], outR[k + 2] = a2[1], outR[k + 3] = a3[1];
    }
    for (; j < count; j += 2)
    {
        Pair a = table[0] * (h[j] + h[N - 2 + j]);
        for (int t = 1; t < pairs; ++t)
            a += table[2 * t] * (h[j + 2 * t] + h[N - 2 + j - 2 * t]);
        a = (a + centre * h[N / 2 - 1 + j]) * gain;
        outL[j / 2] = a[0];
        if (outR)
            outR[j / 2] = a[1];
    }
    std::memmove(static_cast<void*>(h), h + count, kKept * sizeof(Pair));
}

template class HalfBandFilter<64>;
template class HalfBandFilter<128>;
template class HalfBandFilter<256>;
template void HalfBandFilter<128>::interpolate<float>(const float*, const float*, double*, double*, int) noexcept;
template void HalfBandFilter<128>::interpolate<double>(const double*, const double*, double*, double*,
                                                       int) noexcept;
