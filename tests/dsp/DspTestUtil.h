#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "dsp/lanes/CpuFeatures.h"
#include "dsp/filters/FilterSection.h"

namespace dsptest
{
// The widest vectors a run may use: 512 bits (where the processor has AVX-512), 256 (AVX), 128 (SSE2).
inline void allowVectorBits(int bits)
{
    CpuFeatures::allowWideVectors(bits > 128);
    CpuFeatures::allow512BitVectors(bits > 256);
}

// Every path in turn: 512 bits, 256, 128. A path the processor lacks runs the next narrower one.
inline const int kVectorBits[] = {512, 256, 128};

// A test that runs once with every instruction path: the 512-bit kernels and the 256-bit and
// AVX-encoded paths (where the processor has them), AVX without AVX-512 (what most processors with
// AVX take), and the plain SSE2 paths, which processors without AVX take.
class WideVectorPaths : public ::testing::TestWithParam<int>
{
  protected:
    void SetUp() override { allowVectorBits(GetParam()); }
    void TearDown() override { allowVectorBits(512); }
};

inline std::string pathName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 512 ? "WideVectors" : (info.param == 256 ? "Avx256" : "Sse2Only");
}

// Calls process(at, count) over n samples in blocks of 1, 2, ... 64 samples, then of lengths
// around the processor's internal runs (128, 256, 512 and their neighbours), over and over, and
// midway() once, before the first block that starts at or after n / 2.
template <typename Process, typename Midway> void inGrowingBlocks(int n, Process&& process, Midway&& midway)
{
    static constexpr int longer[] = {127, 128, 129, 255, 256, 257, 383, 511, 512};
    constexpr int sizes = 64 + static_cast<int>(sizeof longer / sizeof longer[0]);
    bool midwayDone = false;
    for (int at = 0, step = 0; at < n; step = (step + 1) % sizes)
    {
        const int size = step < 64 ? step + 1 : longer[step - 64];
        const int count = size < n - at ? size : n - at;
        if (!midwayDone && at >= n / 2)
        {
            midway();
            midwayDone = true;
        }
        process(at, count);
        at += count;
    }
}

constexpr double pi = 3.14159265358979323846;

// The transfer function of a section's current coefficients at frequency f.
inline std::complex<double> response(const FilterSection& s, double f)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * pi * f / s.sampleRate);
    const std::complex<double> z2 = z1 * z1;
    return (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
}

inline double toDb(double linear)
{
    return 20.0 * std::log10(linear);
}

// Seeded noise in [-1, 1].
inline std::vector<double> noise(int n, unsigned seed = 1)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = dist(gen);
    return v;
}

// The DFT of x at frequency f (Goertzel-free direct sum; the signals here are short enough).
inline std::complex<double> dft(const std::vector<double>& x, double f, double rate)
{
    std::complex<double> sum = 0.0;
    const double w = -2.0 * pi * f / rate;
    for (size_t n = 0; n < x.size(); ++n)
        sum += x[n] * std::polar(1.0, w * static_cast<double>(n));
    return sum;
}

inline bool isSubnormal(double x)
{
    return std::fpclassify(x) == FP_SUBNORMAL;
}
} // namespace dsptest
