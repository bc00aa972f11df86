#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/circuits/AmplifierBlock.h"
#include "dsp/filters/BellBand.h"
#include "dsp/lanes/CpuFeatures.h"
#include "dsp/circuits/CircuitModels.h"
#include "dsp/filters/ShelfBand.h"
#include "dsp/filters/TopRollOffPair.h"
#include "tests/dsp/DspTestUtil.h"

using namespace dsptest;

TEST(ShelfBand, MixZeroIsTheMainSectionAndMixOneCascadesTwo)
{
    const std::vector<double> x = noise(200, 3);
    for (FilterType type : {FilterType::OnePoleLowPass, FilterType::FirstOrderHighPass})
    {
        ShelfBand band(176400.0, type);
        band.frequency = 300.0;
        band.enable();
        band.setShape(0.0, 1.0);
        FilterSection reference(176400.0, type, 300.0);
        reference.enable();
        for (double v : x)
            ASSERT_EQ(band.processSample(v), reference.processSample(v));

        ShelfBand cascade(176400.0, type);
        cascade.frequency = 300.0;
        cascade.enable();
        cascade.setShape(1.0, 1.0);
        FilterSection first(176400.0, type, 300.0), second(176400.0, type, 300.0);
        first.enable();
        second.enable();
        for (double v : x)
            ASSERT_EQ(cascade.processSample(v), second.processSample(first.processSample(v)));
    }
}

TEST(ShelfBand, ShapeAndSecondFrequencyLimits)
{
    struct Case
    {
        double mix, ratio, storedMix, secondFrequency;
    };
    const Case cases[] = {
        {0.5, 2.0, 0.5, 200.0},            // within the limits
        {1.5, 0.01, 1.0, 100.0 * 0.03175}, // mix held to 1, ratio raised to 0.03175
        {-0.2, 50.0, 0.0, 100.0 * 31.48},  // mix held to 0, ratio lowered to 31.48
        {0.3, std::nan(""), 0.3, 100.0 * 0.03175},
    };
    for (const Case& c : cases)
    {
        ShelfBand band(176400.0, FilterType::OnePoleLowPass);
        band.frequency = 100.0;
        band.setShape(c.mix, c.ratio);
        EXPECT_EQ(band.mix, c.storedMix);
        EXPECT_EQ(band.second.mix, c.storedMix);
        EXPECT_DOUBLE_EQ(band.second.frequency, c.secondFrequency);
        EXPECT_EQ(band.main.frequency, 100.0);
    }
    // Frequencies are held below 0.499 x rate.
    ShelfBand high(44100.0, FilterType::FirstOrderHighPass);
    high.frequency = 30000.0;
    high.update();
    EXPECT_EQ(high.main.frequency, 0.499 * 44100.0);
}

TEST(BellBand, EdgesAndSkirtFrequencies)
{
    BellBand band(176400.0);
    band.frequency = 1000.0;
    band.q = 1.0;
    band.update();
    // -3 dB edges of a band-pass at 1000 Hz with q 1.
    EXPECT_NEAR(band.highPass.frequency, 618.034, 0.001);
    EXPECT_NEAR(band.lowPass.frequency, 1618.034, 0.001);
    EXPECT_EQ(band.bandPass.frequency, 1000.0);
    EXPECT_EQ(band.bandPass.q, 1.0);

    band.setHighPassShape(0.4, 0.5); // a ratio below 1 is no ratio
    EXPECT_EQ(band.highPassRatio, 1.0);
    EXPECT_EQ(band.highPass.mix, 0.4);
    band.setLowPassShape(1.3, 2.0); // a ratio above 1 is held to 1, the mix to 1
    EXPECT_EQ(band.lowPassRatio, 1.0);
    EXPECT_EQ(band.lowPass.mix, 1.0);

    band.setLowPassShape(0.5, 0.01); // stops at a quarter of the lower edge
    EXPECT_NEAR(band.lowPass.frequency, 0.25 * 618.034, 0.001);
    band.setHighPassShape(0.5, 100.0); // stops at four times the upper edge
    EXPECT_NEAR(band.highPass.frequency, 4.0 * 1618.034, 0.001);

    band.q = 0.0;
    band.update();
    EXPECT_EQ(band.bandPass.q, 0.0001);
    band.q = 5000.0;
    band.update();
    EXPECT_EQ(band.bandPass.q, 1000.0);
}

// The band's output is band-pass, then low-pass mix, then high-pass mix, sample by sample.
TEST(BellBand, OutputChainsItsThreeSections)
{
    BellBand band(176400.0);
    band.frequency = 2000.0;
    band.q = 0.7;
    band.update();
    band.enable();
    band.setHighPassShape(0.3, 1.5);
    band.setLowPassShape(0.6, 0.8);
    FilterSection bp = band.bandPass;
    MixFilterSection lp = band.lowPass, hp = band.highPass;
    for (double v : noise(200, 5))
        ASSERT_EQ(band.processSample(v), hp.processSample(lp.processSample(bp.processSample(v))));
}

TEST(TopRollOffPair, AmountSetsHalfMixes)
{
    TopRollOffPair pair(176400.0);
    EXPECT_EQ(pair.first.enabled, 1);
    EXPECT_EQ(pair.second.enabled, 1);
    struct Case
    {
        float amount;
        double mix;
    };
    const Case cases[] = {
        {0.9f, static_cast<double>(0.9f) * 0.5}, {3.0f, 1.0}, {-1.0f, 0.0}, {0.01f, 0.01f * 0.5}};
    for (const Case& c : cases)
    {
        pair.setAmount(c.amount);
        EXPECT_EQ(pair.first.mix, c.mix) << c.amount;
        EXPECT_EQ(pair.second.mix, c.mix) << c.amount;
    }
    EXPECT_NE(static_cast<double>(0.9f) * 0.5, 0.45); // the mix comes from the 32-bit amount
    pair.setSampleRate(96000.0);
    EXPECT_DOUBLE_EQ(pair.first.frequency, 47904.0);
    EXPECT_DOUBLE_EQ(pair.second.frequency, 47904.0);
}

TEST(CircuitModels, TransformerShape)
{
    struct Case
    {
        double in, out, tol;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {20.37, 13.65177389380577, 1e-12},
        {-1.0, -0.997961477, 1e-12},
        {1.0, 0.997961477, 1e-12},
        {30.37, 13.65177389380577 + 0.0333, 1e-12},
        {-30.37, -(13.65177389380577 + 0.0333), 1e-12},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(transformerShape(c.in), c.out, c.tol) << c.in;
    // The cubic's maximum sits at the joint, so the curve has no step there.
    EXPECT_NEAR(transformerShape(20.37 - 1e-9), transformerShape(20.37 + 1e-9), 1e-9);
    EXPECT_TRUE(std::isnan(transformerShape(std::nan(""))));
}

TEST(CircuitModels, AmplifierIsAsymmetricAndLimited)
{
    const double k = 0.0030506097; // the published amplifier constant
    EXPECT_EQ(amplifierModel(0.0, k, 0.25), 0.0);
    EXPECT_NEAR(amplifierModel(1.0, k, 0.25), 0.996201, 1e-6);
    EXPECT_NEAR(amplifierModel(-1.0, k, 0.25), -0.997717, 1e-6);
    // The limiter: its two pieces meet at 7, and the curve keeps rising.
    const double x7 = 7.0 * (1.0 + 0.25 * k) / (1.0 - 7.0 * k); // gives y = 7 before the limiter
    EXPECT_NEAR(amplifierModel(x7, k, 0.25), 2.8 + std::pow(0.8, 4.2) * 4.2, 1e-9);
    EXPECT_NEAR(amplifierModel(x7, k, 0.25), 4.4452, 1e-3);
    double last = 0.0;
    for (double x = 0.0; x < 40.0; x += 0.01)
    {
        const double y = amplifierModel(x, k, 0.25);
        ASSERT_GE(y, last) << x;
        last = y;
        ASSERT_LE(amplifierModel(-x, k, 0.25), 0.0);
    }
}

namespace
{
// Distance in units in the last place between two finite doubles of the same sign.
int64_t ulpsApart(double a, double b)
{
    int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return ia > ib ? ia - ib : ib - ia;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The limiter as written with the library's pow: the curve below 7, the line from 7 on.
double limitWithPow(double y)
{
    const double m = std::fabs(y);
    if (!(m > 2.8)) return y;
    const double t = m - 2.8;
    const double bent = m < 7.0 ? 2.8 + std::pow(0.8, t) * t : 2.8 + std::pow(0.8, 4.2) * t;
    return y < 0.0 ? -bent : bent;
}
} // namespace

// The limiter's own 0.8^t against the library's pow over the whole range it serves. Worst error
// measured: 1 ulp; 8.5% of a uniform sweep of 4e6 points differ by one ulp, none by more (21%
// without the low part of the scale).
TEST(CircuitModels, PointEightPowerIsWithinAnUlpOfPow)
{
    std::vector<double> ts = {0.0,
                              std::numeric_limits<double>::denorm_min(),
                              1e-300,
                              1e-17,
                              std::nextafter(2.8, 3.0) - 2.8, // the first t above the knee
                              1.05,
                              2.1,
                              std::nextafter(2.1, 0.0),
                              std::nextafter(2.1, 3.0),
                              3.15,
                              std::nextafter(7.0, 0.0) - 2.8}; // the last t of the curve
    for (double t = 4.2; t > 4.199999999999998; t = std::nextafter(t, 0.0))
        ts.push_back(t); // 4.2 and the doubles just below it
    ts.push_back(std::nextafter(4.2, 5.0));
    const int n = 1000000;
    for (int i = 0; i <= n; ++i)
        ts.push_back(4.2 * i / n);
    int differing = 0;
    for (double t : ts)
    {
        const int64_t d = ulpsApart(pointEightPower(t), std::pow(0.8, t));
        ASSERT_LE(d, 1) << "t = " << t;
        differing += d != 0;
    }
    // Mostly the same double as pow: a lost low-order part shows here before it shows as 2 ulp.
    EXPECT_LT(differing, static_cast<int>(ts.size()) / 8);
}

// The whole limiter against the one written with pow: the line from 7 on exactly, the curve
// within an ulp, so its joints at 2.8 and at 7 stay as continuous as before.
TEST(CircuitModels, AmplifierLimitFollowsThePowCurveAndKeepsTheLineExact)
{
    for (double m = 0.0; m < 12.0; m += 0.000123)
    {
        for (double y : {m, -m})
        {
            const double got = amplifierLimit(y), want = limitWithPow(y);
            if (std::fabs(y) <= 2.8 || std::fabs(y) >= 7.0)
                ASSERT_TRUE(sameBits(got, want)) << y;
            else
                ASSERT_LE(ulpsApart(got, want), 1) << y;
        }
    }
    const double joints[] = {2.8, std::nextafter(2.8, 3.0), std::nextafter(7.0, 0.0), 7.0, 1e300};
    for (double y : joints)
    {
        ASSERT_LE(ulpsApart(amplifierLimit(y), limitWithPow(y)), 1) << y;
        ASSERT_LE(ulpsApart(amplifierLimit(-y), limitWithPow(-y)), 1) << y;
    }
    EXPECT_EQ(amplifierLimit(2.8), 2.8);
    EXPECT_LE(ulpsApart(amplifierLimit(std::nextafter(7.0, 0.0)), amplifierLimit(7.0)), 2);
    EXPECT_EQ(amplifierLimit(HUGE_VAL), HUGE_VAL);
    EXPECT_EQ(amplifierLimit(-HUGE_VAL), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(amplifierLimit(std::nan(""))));
}

#ifdef TEV_LANE_PAIR
// Two channels in the lanes of one register give each channel's own result bit for bit, whatever
// side of the knee (2.8) and of the joint (7) each lane is on.
TEST(CircuitModels, AmplifierOnLanePairsEqualsEachLaneBitForBit)
{
    const double k = 0.0030506097, bias = 0.25;
    // Partner lanes: below the knee, on the curve, on the line, and values that are not audio.
    const double partners[] = {0.0,      -0.0,      1.0,         -2.79, 2.8,  std::nextafter(2.8, 3.0),
                               -4.0,     6.99,      7.0,         -7.26, 40.0, -1e6,
                               INFINITY, -INFINITY, std::nan("")};
    for (double x = -15.0; x <= 15.0; x += 0.00731)
    {
        for (double p : partners)
        {
            const LanePair a = amplifierModel(Lanes<LanePair>::of(x, p), LanePair(k), LanePair(bias));
            const LanePair b = amplifierModel(Lanes<LanePair>::of(p, x), LanePair(k), LanePair(bias));
            ASSERT_TRUE(sameBits(Lanes<LanePair>::get(a, 0), amplifierModel(x, k, bias)))
                << x << " with " << p;
            ASSERT_TRUE(sameBits(Lanes<LanePair>::get(a, 1), amplifierModel(p, k, bias)))
                << p << " with " << x;
            ASSERT_TRUE(sameBits(Lanes<LanePair>::get(b, 1), amplifierModel(x, k, bias)))
                << x << " with " << p;
        }
    }
    // The limiter alone at the joints, every pairing.
    const double ys[] = {2.8, std::nextafter(2.8, 3.0), std::nextafter(7.0, 0.0), 7.0,
                         std::nextafter(7.0, 8.0)};
    for (double l : ys)
        for (double r : ys)
            for (double sign : {1.0, -1.0})
            {
                const LanePair y = amplifierLimit(Lanes<LanePair>::of(sign * l, r));
                ASSERT_TRUE(sameBits(Lanes<LanePair>::get(y, 0), amplifierLimit(sign * l))) << l << ", " << r;
                ASSERT_TRUE(sameBits(Lanes<LanePair>::get(y, 1), amplifierLimit(r))) << l << ", " << r;
            }
}

// The amplifier over a block in every form: lane pairs with SSE2 alone and two pairs per 256-bit
// register, lane quads in 256-bit registers and two quads per 512-bit register, wherever the
// processor has them. Each lane of each sample gets the one-sample model bit for bit, and the knee
// is reported exactly when some sample reached it, the odd last sample too.
template <typename V> void checkAmplifierBlocks(int bits)
{
    using L = Lanes<V>;
    constexpr int width = L::width;
    const double k = 0.0030506097, bias = 0.25;
    for (int count : {1, 2, 3, 7, 256})
        for (double peak : {1.5, 12.0})
            for (int peakLane = 0; peakLane < width; ++peakLane)
            {
                // One lane of the last sample alone carries the peak, so a lane or an odd tail
                // that skips its test shows.
                // Aligned as the engine's own blocks of lanes are (a vector of them need not be).
                alignas(64) V x[256];
                for (int i = 0; i < count; ++i)
                {
                    double v[width];
                    for (int lane = 0; lane < width; ++lane)
                        v[lane] =
                            (lane % 2 ? std::cos(0.11 * i + lane) : std::sin(0.37 * i + lane)) * peak * 0.2;
                    if (i == count - 1)
                        for (int lane = 0; lane < width; ++lane)
                            v[lane] = lane == peakLane ? (lane % 2 ? peak : -peak) : 0.1;
                    std::memcpy(&x[i].v, v, sizeof v);
                }
                V in[256];
                std::memcpy(static_cast<void*>(in), x, sizeof x);
                const bool knee = CpuFeatures::dispatch(
                    [&](auto arch)
                    {
                        if constexpr (width == 2)
                            return amplifyLanes(arch, x, count, V(k), V(bias));
                        else
                            return amplifyLanes(Avx{}, x, count, V(k), V(bias));
                    });
                bool anyKnee = false;
                for (int i = 0; i < count; ++i)
                    for (int lane = 0; lane < width; ++lane)
                    {
                        const double v = L::get(in[i], lane);
                        anyKnee = anyKnee || std::fabs(amplifierCompress(v, k, bias)) > 2.8;
                        ASSERT_TRUE(sameBits(L::get(x[i], lane), amplifierModel(v, k, bias)))
                            << bits << " bits, count " << count << " sample " << i << " lane " << lane;
                    }
                EXPECT_EQ(knee, anyKnee) << bits << " bits, count " << count << " lane " << peakLane;
                EXPECT_EQ(anyKnee, peak > 3.0);
            }
}

TEST(CircuitModels, AmplifierOverABlockEqualsEachSampleBitForBit)
{
    for (const int bits : kVectorBits)
    {
        allowVectorBits(bits);
        checkAmplifierBlocks<LanePair>(bits);
#ifdef TEV_WIDE_REGISTERS
        // Lane quads exist only where the processor has AVX.
        if (CpuFeatures::wideVectors()) checkAmplifierBlocks<LaneQuad>(bits);
#endif
    }
    allowVectorBits(512);
}
#endif
