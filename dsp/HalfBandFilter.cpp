#include "dsp/HalfBandFilter.h"

#include <cmath>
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
    design(table, N);
    for (int t = 0; t < N / 4; ++t)
        taps[t] = Pair{table[2 * t], table[2 * t]};
    reset();
}

template <int N>
void HalfBandFilter<N>::design(double* table, int n) noexcept
{
    for (int i = 0; i < n / 2; ++i)
    {
        double k = 0.5;
        if (i >= 1)
            k = std::sin(i * 1.5707963267948966) / (n * std::sin(i * 3.141592653589793 / (n - 1)));
        const double w = 0.5 * std::cos(i * 6.283185307179586 / (n - 1)) +
                         0.08 * std::cos(i * 12.566370614359172 / (n - 1)) + 0.42;
        double h = k * w;
        // Removes the rounding residue of sin at multiples of pi: even distances are exactly 0.
        if (std::fabs(h) < 1e-16)
            h = 0.0;
        h = h * 2.0;
        table[n / 2 - 1 - i] = h;
        table[n / 2 - 1 + i] = h;
    }
}

template <int N>
void HalfBandFilter<N>::reset() noexcept
{
    std::memset(static_cast<void*>(history), 0, sizeof(history));
    end = kKept;
}

template <int N>
template <typename In>
int HalfBandFilter<N>::append(const In* inL, const In* inR, int count) noexcept
{
    if (end + count > kCapacity)
    {
        std::memmove(static_cast<void*>(history), history + end - kKept, kKept * sizeof(Pair));
        end = kKept;
    }
    Pair* const h = history + end;
    if (inR)
        for (int j = 0; j < count; ++j)
            h[j] = Pair{static_cast<double>(inL[j]), static_cast<double>(inR[j])};
    else
        for (int j = 0; j < count; ++j)
            h[j] = Pair{static_cast<double>(inL[j]), 0.0};
    const int first = end;
    end += count;
    return first;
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
    const Pair* const h = history + append(inL, inR, m) - kKept;

    const double centre = table[63];
    int j = 0;
    for (; j + 4 <= m; j += 4)
    {
        const Pair c0 = taps[0];
        Pair a0 = c0 * (h[63 + j] + h[62 + j]);
        Pair a1 = c0 * (h[64 + j] + h[63 + j]);
        Pair a2 = c0 * (h[65 + j] + h[64 + j]);
        Pair a3 = c0 * (h[66 + j] + h[65 + j]);
        for (int t = 1; t < 32; ++t)
        {
            const Pair c = taps[t];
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
        Pair a = taps[0] * (h[63 + j] + h[62 + j]);
        for (int t = 1; t < 32; ++t)
            a += taps[t] * (h[j + t - 1] + h[62 + j - t]);
        const Pair s = centre * h[31 + j];
        outL[2 * j] = a[0], outL[2 * j + 1] = s[0];
        if (outR)
            outR[2 * j] = a[1], outR[2 * j + 1] = s[1];
    }
}

// Decimator step, for input n (x[n-k] sits at history[N - 1 + j - k]):
//   y = sum over t = 0..N/4-1 of table[2t] (x[n-N+1+2t] + x[n-1-2t]) + table[N/2-1] x[n-N/2],
// times the stage's gain; only the outputs of odd input positions are formed, since the others are
// discarded and nothing depends on them.
template <int N>
void HalfBandFilter<N>::decimate(const double* inL, const double* inR, double* outL, double* outR,
                                 int count) noexcept
{
    const Pair* const h = history + append(inL, inR, count) - kKept;

    constexpr int pairs = N / 4;
    const double centre = table[N / 2 - 1];
    const double gain = decimatorGain(N);
    int j = 1;
    for (; j + 6 < count; j += 8)
    {
        const Pair c0 = taps[0];
        Pair a0 = c0 * (h[j] + h[N - 2 + j]);
        Pair a1 = c0 * (h[j + 2] + h[N + j]);
        Pair a2 = c0 * (h[j + 4] + h[N + 2 + j]);
        Pair a3 = c0 * (h[j + 6] + h[N + 4 + j]);
        for (int t = 1; t < pairs; ++t)
        {
            const Pair c = taps[t];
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
        Pair a = taps[0] * (h[j] + h[N - 2 + j]);
        for (int t = 1; t < pairs; ++t)
            a += taps[t] * (h[j + 2 * t] + h[N - 2 + j - 2 * t]);
        a = (a + centre * h[N / 2 - 1 + j]) * gain;
        outL[j / 2] = a[0];
        if (outR)
            outR[j / 2] = a[1];
    }
}

template class HalfBandFilter<64>;
template class HalfBandFilter<128>;
template class HalfBandFilter<256>;
template void HalfBandFilter<128>::interpolate<float>(const float*, const float*, double*, double*, int) noexcept;
template void HalfBandFilter<128>::interpolate<double>(const double*, const double*, double*, double*,
                                                       int) noexcept;
