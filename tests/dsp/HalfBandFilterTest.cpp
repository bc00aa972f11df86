/*
 * Checks the half-band tap tables against expected values and for symmetry, then runs noise
 * through two interpolators and two decimators and demands exactly the output of a plain
 * ring-buffer model. The model takes its taps from the design call that the first test checks,
 * which leaves the second test to compare arithmetic and histories. Both chains carry their state
 * from block to block, so they must be fed the same samples in the same order.
 */
#include "dsp/lanes/CpuFeatures.h"
#include "dsp/filters/HalfBandFilter.h"
#include "dsp/TemplateProcessor.h"
#include "tests/dsp/DspTestUtil.h"
#include "tests/dsp/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// The argument sets the length, not the template's 128: the tests also ask for 64 and 256 taps.
std::vector<double> designed(int n)
{
    std::vector<double> t(n, 0.0);
    HalfBandFilter<128>::design(t.data(), n);
    return t;
}

TEST(HalfBandDesign, PublishedTapValuesAndSums)
{
    const struct
    {
        int n, index;
        double expected;
    } taps[] = {
        {128, 63, 1.0},         {128, 62, 0.6310769},  {128, 60, -0.2088463},   {128, 0, -8.607638e-07},
        {128, 2, 2.167261e-05}, {64, 31, 1.0},         {64, 30, 0.6243803},     {64, 0, -7.002221e-06},
        {256, 127, 1.0},        {256, 126, 0.6339912}, {256, 0, -1.067294e-07},
    };
    // The tolerance is relative because the taps span seven decades; a fixed 1e-6 would accept any
    // tiny value for the outermost ones.
    for (const auto& c : taps)
        EXPECT_NEAR(designed(c.n)[c.index], c.expected, std::fabs(c.expected) * 1e-6)
            << c.n << "[" << c.index << "]";

    const struct
    {
        int n;
        double sum;
    } sums[] = {{128, 1.9921901}, {64, 1.9843955}, {256, 1.9960941}};
    for (const auto& c : sums)
    {
        const std::vector<double> t = designed(c.n);
        double sum = 0.0;
        // The last slot, n - 1, has no mirror image and stays out of the sum: with n = 128 the
        // centre is 63 and the taps run from 0 to 126.
        for (int i = 0; i <= c.n - 2; ++i)
            sum += t[i];
        EXPECT_NEAR(sum, c.sum, 1e-7) << c.n;
        EXPECT_EQ(t[c.n / 2 - 1], 1.0) << c.n;
        // Even distance from the centre is exactly zero, and the table is symmetric.
        for (int d = 2; d <= c.n / 2 - 1; d += 2)
            EXPECT_EQ(t[c.n / 2 - 1 - d], 0.0) << c.n << " distance " << d;
        for (int d = 1; d <= c.n / 2 - 1; ++d)
            EXPECT_EQ(t[c.n / 2 - 1 - d], t[c.n / 2 - 1 + d]) << c.n << " distance " << d;
    }
}

// The stages written as the ring buffers they are defined as: a 128-slot zero-stuffed ring with a
// downward write index for the interpolators, an N-slot ring with an upward one for the decimators,
// every output formed. The processor's stages keep flat histories and skip discarded outputs; both
// must give the same bits.
struct RingInterpolator
{
    std::vector<double> t = designed(128), h[2] = {std::vector<double>(128), std::vector<double>(128)};
    int w = 127;
    // The remainder of a negative index is negative in C++, hence the second wrap: at(-63) gives
    // 65.
    static int at(int i) { return ((i % 128) + 128) % 128; }
    void step(const double* x, double* first, double* second, int channels)
    {
        for (int c = 0; c < channels; ++c)
        {
            // Stored before the sum, which reads this slot at k = 0. The index starts odd and
            // moves by 2, so inputs fill the odd slots and the stuffed zeros the even ones.
            h[c][at(w)] = x[c];
            double s = 0.0;
            for (int k = 0; k < 32; ++k)
                s += t[2 * k] * (h[c][at(w - 2 * k)] + h[c][at(w + 2 + 2 * k)]);
            first[c] = s;
            h[c][at(w - 1)] = 0.0;
            // All other taps would meet stuffed zeros here, so the centre tap alone remains: the
            // output is the input from 32 steps earlier, times t[63].
            second[c] = t[63] * h[c][at(w - 1 - 63)];
        }
        w = at(w - 2);
    }
};

struct RingDecimator
{
    int n;
    double gain;
    // These initialisers read n, so n must stay declared before them.
    std::vector<double> t = designed(n), h[2] = {std::vector<double>(n), std::vector<double>(n)};
    int w = n - 1;
    int at(int i) const { return ((i % n) + n) % n; }
    void step(const double* x, double* y, int channels)
    {
        for (int c = 0; c < channels; ++c)
        {
            h[c][at(w)] = x[c];
            // The oldest slot. Tap i meets slot r + i up to i = n - 2, so the input just stored,
            // at r + n - 1, first counts in the next step.
            const int r = at(w + 1);
            double s = 0.0;
            for (int k = 0; k < n / 4; ++k)
                s += t[2 * k] * (h[c][at(r + 2 * k)] + h[c][at(r - 2 - 2 * k)]);
            s += t[n / 2 - 1] * h[c][at(r + n / 2 - 1)];
            y[c] = s * gain;
        }
        w = at(w + 1);
    }
};

// Every arithmetic width (512 and 256 bits where the processor has them, 128), mono and stereo, on
// blocks from one sample to 64 (so 256 inputs to the first decimator): each width's full vector
// groups, its remainders and the histories' move back to the front.
TEST(HalfBandStages, FlatHistoriesGiveTheBitsOfTheRingDefinition)
{
    for (const int bits : dsptest::kVectorBits)
        for (const int channels : {1, 2})
        {
            dsptest::allowVectorBits(bits);
            HalfBandFilter<128> up1, up2;
            HalfBandFilter<64> down4;
            HalfBandFilter<256> down2;
            RingInterpolator rUp1, rUp2;
            RingDecimator rDown4{64, 0.5058975}, rDown2{256, 0.50293942};

            const int total = 1500;
            const std::vector<double> inL = proctest::noise(total, 1.0, 11),
                                      inR = proctest::noise(total, 0.5, 12);
            const int blocks[] = {1, 16, 7, 3, 64, 13, 2, 5, 29, 48, 64, 31};
            const bool st = channels == 2;
            int pos = 0;
            for (int b = 0; pos < total; ++b)
            {
                int m = blocks[b % 12];
                // The twelve lengths add up to 283, so five rounds cover 1415 samples and the
                // final block is cut from 64 to 58.
                if (pos + m > total) m = total - pos;
                double l2[128], r2[128], l4[256], r4[256], l1[64], r1[64];
                up1.interpolate(&inL[pos], st ? &inR[pos] : nullptr, l2, st ? r2 : nullptr, m);
                up2.interpolate(l2, st ? r2 : nullptr, l4, st ? r4 : nullptr, 2 * m);
                // Reuses l2 and r2, which the second interpolator has already consumed.
                down4.decimate(l4, st ? r4 : nullptr, l2, st ? r2 : nullptr, 4 * m);
                down2.decimate(l2, st ? r2 : nullptr, l1, st ? r1 : nullptr, 2 * m);

                for (int i = 0; i < m; ++i)
                {
                    const double x[2] = {inL[pos + i], inR[pos + i]};
                    double a[2], b2[2], q[4][2], d[4][2], y[2][2];
                    rUp1.step(x, a, b2, channels);
                    rUp2.step(a, q[0], q[1], channels);
                    rUp2.step(b2, q[2], q[3], channels);
                    // All four steps must run, even those whose output is dropped, because each
                    // one stores an input in the ring.
                    for (int k = 0; k < 4; ++k)
                        rDown4.step(q[k], d[k], channels);
                    // A decimator keeps the second output of each pair: d[1] and d[3] here, then
                    // y[1] below.
                    rDown2.step(d[1], y[0], channels);
                    rDown2.step(d[3], y[1], channels);
                    ASSERT_EQ(l1[i], y[1][0])
                        << bits << "-bit, " << channels << " channels, sample " << pos + i;
                    // In mono the model leaves the second column unset, so there is nothing to
                    // compare.
                    if (st)
                    {
                        ASSERT_EQ(r1[i], y[1][1]) << bits << "-bit, " << "sample " << pos + i;
                    }
                }
                pos += m;
            }
        }
    // The last pass left the limit at 128 bits.
    dsptest::allowVectorBits(512);
}

} // namespace
