#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/filters/FilterSection.h"
#include "dsp/filters/MixFilterSection.h"
#include "dsp/filters/SectionStages.h"
#include "tests/dsp/DspTestUtil.h"

using namespace dsptest;

namespace
{
constexpr FilterType secondOrderHighPass = FilterType::SecondOrderHighPass,
                     firstOrderHighPass = FilterType::FirstOrderHighPass, bandPass = FilterType::BandPass,
                     onePoleLowPass = FilterType::OnePoleLowPass;

FilterSection designed(double rate, FilterType type, double f, double q = 1.0)
{
    FilterSection s(rate, type, f);
    s.q = q;
    s.enable();
    return s;
}
} // namespace

// Gains the section types promise at their landmark frequencies.
TEST(FilterSection, DesignLandmarks)
{
    struct Case
    {
        FilterType type;
        double rate, f, q, probe, expectedDb, tolDb;
    };
    const double fs = 176400.0;
    const Case cases[] = {
        {onePoleLowPass, fs, fs / 4, 1.0, 0.0, 0.0, 1e-9},        // one-pole: unity at DC
        {onePoleLowPass, fs, 1000.0, 1.0, 1000.0, -3.0103, 0.01}, // -3 dB at f
        {firstOrderHighPass, fs, 1000.0, 1.0, fs / 2, 0.0, 1e-9}, // first-order high-pass: unity at Nyquist
        {firstOrderHighPass, fs, 1000.0, 1.0, 0.0, -400.0, 1e9},  // and nothing at DC (checked below)
        {secondOrderHighPass, fs, 800.0, 0.5, fs / 2, 0.0, 1e-9}, // second-order high-pass: unity at Nyquist
        {bandPass, fs, 1000.0, 0.3, 1000.0, 0.0, 1e-9},           // band-pass: 0 dB at f
        {bandPass, fs, 28000.0, 0.6, 28000.0, 0.0, 1e-9},         // also high up, with the corrected q
        {bandPass, 44100.0, 22005.9, 0.6, 22005.9, 0.0, 1e-9},    // and just below Nyquist
    };
    for (const Case& c : cases)
    {
        const FilterSection s = designed(c.rate, c.type, c.f, c.q);
        const double mag = std::abs(response(s, c.probe));
        if (c.expectedDb < -300.0)
            EXPECT_LT(mag, 1e-12) << "type " << static_cast<unsigned>(c.type);
        else
            EXPECT_NEAR(toDb(mag), c.expectedDb, c.tolDb)
                << "type " << static_cast<unsigned>(c.type) << " f " << c.f;
    }
    // Type 1 and 5 at DC block completely.
    EXPECT_LT(std::abs(response(designed(fs, secondOrderHighPass, 800.0, 0.5), 0.0)), 1e-12);
    EXPECT_LT(std::abs(response(designed(fs, bandPass, 1000.0, 0.3), 0.0)), 1e-12);
}

TEST(FilterSection, OnePoleCoefficientsAtQuarterRate)
{
    const FilterSection s = designed(176400.0, onePoleLowPass, 44100.0);
    EXPECT_NEAR(s.a1, std::sqrt(3.0) - 2.0, 1e-12);
    EXPECT_NEAR(s.b0, std::sqrt(3.0) - 1.0, 1e-12);
    EXPECT_EQ(s.b1, 0.0);
    EXPECT_EQ(s.a2, 0.0);
}

// The q correction near Nyquist: at 0.499 fs the effective q is q (1 - (0.499 / 0.5001)^6).
TEST(FilterSection, HighPassQCorrectedNearNyquist)
{
    const double fs = 96000.0, f = 0.499 * fs;
    for (double q : {0.5, 1.0, 2.0})
    {
        const FilterSection s = designed(fs, secondOrderHighPass, f, q);
        const double alpha = (1.0 - s.a2) / (1.0 + s.a2);
        const double qEff = std::sin(2.0 * pi * f / fs) / (2.0 * alpha);
        EXPECT_NEAR(qEff / q, 1.0 - std::pow(0.499 / 0.5001, 6.0), 1e-9);
        EXPECT_NEAR(qEff / q, 0.0131, 0.0005);
    }
}

TEST(FilterSection, RatesOutsideTheRangeFallBackTo44100)
{
    FilterSection s(96000.0, onePoleLowPass, 1000.0);
    for (double rate : {10000.0, 500000.0, 19999.0, 400001.0, std::numeric_limits<double>::quiet_NaN()})
    {
        s.setSampleRate(rate);
        EXPECT_EQ(s.sampleRate, 44100.0) << rate;
    }
    s.setSampleRate(20000.0);
    EXPECT_EQ(s.sampleRate, 20000.0);
    s.setSampleRate(400000.0);
    EXPECT_EQ(s.sampleRate, 400000.0);
    // The design follows the new rate.
    s.setSampleRate(176400.0);
    EXPECT_EQ(s.b0, designed(176400.0, onePoleLowPass, 1000.0).b0);
}

TEST(FilterSection, FrequencySetterClamps)
{
    FilterSection s(96000.0, onePoleLowPass, 1000.0);
    s.setFrequency(-5.0);
    EXPECT_EQ(s.frequency, 0.001);
    s.setFrequency(60000.0);
    EXPECT_EQ(s.frequency, 0.499 * 96000.0);
    s.setFrequency(440.0);
    EXPECT_EQ(s.frequency, 440.0);
}

// Block processing gives the same samples bit for bit whatever the block size, and the
// single-sample path agrees with it.
TEST(FilterSection, ProcessIsTheSameInBlocksOfAnyLength)
{
    for (FilterType type : {secondOrderHighPass, firstOrderHighPass, bandPass, onePoleLowPass})
    {
        FilterSection whole = designed(96000.0, type, 700.0, 0.7);
        FilterSection pieces = whole;
        FilterSection single = whole;
        const std::vector<double> x = noise(300, static_cast<unsigned>(type));
        std::vector<double> a = x, b = x, c = x;
        whole.process(a.data(), static_cast<int>(a.size()));
        for (size_t at = 0, n = 1; at < b.size(); at += n, n = n % 64 + 7)
            pieces.process(b.data() + at, static_cast<int>(std::min(n, b.size() - at)));
        for (double& v : c)
            v = single.processSample(v);
        for (size_t i = 0; i < x.size(); ++i)
        {
            ASSERT_EQ(b[i], a[i]) << "type " << static_cast<unsigned>(type) << " at " << i;
            ASSERT_EQ(c[i], a[i]) << "type " << static_cast<unsigned>(type) << " at " << i;
        }
        EXPECT_NE(a, x) << "type " << static_cast<unsigned>(type);
    }
}

// The recursion realises the designed transfer function: a steady sine comes out with the gain
// and phase of the coefficients' response at its frequency.
TEST(FilterSection, SineComesOutWithTheDesignedGainAndPhase)
{
    const double rate = 96000.0;
    for (FilterType type : {secondOrderHighPass, firstOrderHighPass, bandPass, onePoleLowPass})
        for (double f : {100.0, 750.0, 6000.0, 30000.0})
        {
            FilterSection s = designed(rate, type, 700.0, 0.7);
            // A whole number of periods after the section has settled.
            const int settle = 96000, length = 9600;
            std::vector<double> x(settle + length);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = std::sin(2.0 * pi * f * static_cast<double>(i) / rate);
            s.process(x.data(), static_cast<int>(x.size()));
            std::complex<double> measured = 0.0;
            for (int i = 0; i < length; ++i)
                measured += x[settle + i] * std::polar(2.0 / length, -2.0 * pi * f * (settle + i) / rate);
            // sin is the imaginary part of the phasor: the input's own phasor is -i.
            const std::complex<double> want = response(s, f) * std::complex<double>(0.0, -1.0);
            EXPECT_NEAR(measured.real(), want.real(), 1e-6)
                << "type " << static_cast<unsigned>(type) << " f " << f;
            EXPECT_NEAR(measured.imag(), want.imag(), 1e-6)
                << "type " << static_cast<unsigned>(type) << " f " << f;
        }
}

TEST(FilterSection, DisabledSectionPassesAndForgets)
{
    FilterSection s = designed(96000.0, bandPass, 1000.0);
    std::vector<double> x = noise(64);
    std::vector<double> y = x;
    s.process(y.data(), 64);
    ASSERT_NE(s.y1, 0.0);
    s.disable();
    std::vector<double> z = x;
    s.process(z.data(), 64);
    EXPECT_EQ(z, x); // bit-identical
    EXPECT_EQ(s.processSample(0.25), 0.25);
    s.enable();
    std::vector<double> again = x;
    s.process(again.data(), 64);
    EXPECT_EQ(again, y); // starts from silence, like the first time
}

// After a loud impulse and a long silence no subnormal number appears: the flush either reaches
// zero or parks the memory on a tiny normal value far below audibility.
TEST(FilterSection, KeepsSubnormalsOutOfTheRecursion)
{
    for (FilterType type : {secondOrderHighPass, firstOrderHighPass, bandPass, onePoleLowPass})
    {
        FilterSection s = designed(400000.0, type, 20.0, 0.5);
        std::vector<double> x(64, 0.0);
        x[0] = 1.0;
        s.process(x.data(), 64);
        bool sawSubnormal = false;
        for (int block = 0; block < 20000; ++block)
        {
            std::fill(x.begin(), x.end(), 0.0);
            s.process(x.data(), 64);
            for (double v : x)
                sawSubnormal = sawSubnormal || isSubnormal(v);
        }
        EXPECT_FALSE(sawSubnormal) << "type " << static_cast<unsigned>(type);
        for (double m : {s.x1, s.x2, s.y1, s.y2})
        {
            EXPECT_FALSE(isSubnormal(m)) << "type " << static_cast<unsigned>(type);
            EXPECT_LT(std::fabs(m), 1e-40) << "type " << static_cast<unsigned>(type);
        }
    }
}

TEST(MixFilterSection, MixBlendsInputWithTheFilteredSignal)
{
    struct Case
    {
        double requested, stored;
    };
    const Case cases[] = {
        {-0.3, 0.0}, {1.7, 1.0}, {0.25, 0.25}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    const std::vector<double> x = noise(128, 7);
    for (const Case& c : cases)
    {
        MixFilterSection m(96000.0, onePoleLowPass, 2000.0);
        m.enable();
        m.setMix(c.requested);
        ASSERT_EQ(m.mix, c.stored);
        FilterSection plain = designed(96000.0, onePoleLowPass, 2000.0);
        std::vector<double> wet = x, mixed = x;
        plain.process(wet.data(), 128);
        m.process(mixed.data(), 128);
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ(mixed[i], (1.0 - c.stored) * x[i] + c.stored * wet[i]) << i;
        // The memory holds the unmixed output.
        EXPECT_EQ(m.y1, wet[127]);
    }
}

TEST(MixFilterSection, TypeZeroDoesNothing)
{
    MixFilterSection m(96000.0, FilterType::None, 1000.0);
    m.enable();
    m.setMix(1.0);
    std::vector<double> x = noise(16), y = x;
    m.process(y.data(), 16);
    EXPECT_EQ(x, y);
    EXPECT_EQ(m.processSample(0.5), 0.5);
}

TEST(MixFilterSection, ClampedRateKeepsTheRequestedFrequency)
{
    MixFilterSection m(96000.0);
    EXPECT_EQ(m.type, onePoleLowPass);
    EXPECT_EQ(m.frequency, 71355.0);
    EXPECT_EQ(m.requestedFrequency, 71355.0);
    EXPECT_EQ(m.mix, 0.0);
    m.setSampleRateClamped(96000.0);
    EXPECT_DOUBLE_EQ(m.frequency, 47904.0);
    m.setSampleRateClamped(176400.0);
    EXPECT_EQ(m.frequency, 71355.0);
    m.requestedFrequency = -1.0;
    m.setSampleRateClamped(176400.0);
    EXPECT_EQ(m.frequency, 0.001);
}

// The kernels skip the flush where it cannot change the value; every double must still come out
// as (y + 1e-36) - 1e-36 gives it, bit for bit, alone and in either lane of a pair.
TEST(FilterSection, SkippedFlushEqualsTheFullFlushBitForBit)
{
    auto flushed = [](double y) { return (y + kSectionFlush) - kSectionFlush; };
    auto bits = [](double v)
    {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-36,
                                  -1e-36,
                                  0.5e-36,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::nextafter(0x1p-64, 0.0),
                                  0x1p-64,
                                  std::nextafter(0x1p-64, 1.0),
                                  -0x1p-64,
                                  std::nextafter(-0x1p-64, 0.0),
                                  1e-20,
                                  1e-19,
                                  1.0,
                                  -3.5,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // Every binade from the subnormals to far above the threshold, with odd mantissas.
    for (int e = -1074; e <= 64; ++e)
        for (double m : {1.0, 1.3333333333333333, 1.9999999999999998})
            for (double sign : {1.0, -1.0})
                values.push_back(sign * std::ldexp(m, e));
    for (double y : values)
    {
        EXPECT_EQ(bits(flushTiny(y)), bits(flushed(y))) << y;
#ifdef TEV_LANE_PAIR
        for (double other : {1.0, 1e-40, y})
        {
            const LanePair pair = flushTiny(Lanes<LanePair>::of(y, other));
            EXPECT_EQ(bits(Lanes<LanePair>::get(pair, 0)), bits(flushed(y))) << y;
            EXPECT_EQ(bits(Lanes<LanePair>::get(pair, 1)), bits(flushed(other))) << other;
        }
#endif
    }
}
