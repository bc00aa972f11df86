#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/modules/KeloModule.h"
#include "tests/dsp/DspTestUtil.h"
#include "tests/dsp/ModuleControls.h"

using namespace dsptest;

namespace
{
// Runs processPre then processPost over a signal in blocks of 64, as the processor does with
// nothing in between.
std::vector<double> throughBothStages(KeloModule& m, std::vector<double> x)
{
    for (size_t at = 0; at < x.size(); at += 64)
    {
        const int n = static_cast<int>(std::min<size_t>(64, x.size() - at));
        m.processPre(x.data() + at, n);
        m.processPost(x.data() + at, n);
    }
    return x;
}

std::vector<double> sine(double f, double rate, int n)
{
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = std::sin(2.0 * pi * f * i / rate);
    return x;
}

// The two sections hold the same memory, bit for bit.
void expectSameMemory(const FilterSection& a, const FilterSection& b)
{
    const double ma[] = {a.x1, a.x2, a.y1, a.y2}, mb[] = {b.x1, b.x2, b.y1, b.y2};
    EXPECT_EQ(std::memcmp(ma, mb, sizeof ma), 0);
}

// A module with a polarity switch pending: from normal to inverted (inverted 0), or back (1).
KeloModule switchPending(int inverted)
{
    KeloModule m;
    if (inverted)
    {
        setPolarity(m, true);
        m.prepare(44100.0);
    }
    setPolarity(m, inverted == 0);
    return m;
}

double peak(const std::vector<double>& x, size_t from)
{
    double p = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}
} // namespace

TEST(KeloModule, DriveAndMakeUpGains)
{
    struct Case
    {
        double v, driveDb, makeUpDb;
    };
    const Case cases[] = {
        {0.5, 0.0, 0.0},      {1.0, 16.0, 0.496},
        {0.0, -16.0, -0.496}, {0.50016, 0.01, 0.00031}, // the smallest step above 0 dB
        {0.75, 8.0, 0.248},
    };
    for (const Case& c : cases)
    {
        KeloModule m;
        setDrive(m, c.v);
        EXPECT_NEAR(toDb(m.state().driveGain), c.driveDb, 1e-9) << c.v;
        EXPECT_NEAR(toDb(m.state().makeUp), c.makeUpDb, 1e-9) << c.v;
    }
    KeloModule m;
    setDrive(m, 0.5);
    EXPECT_EQ(m.state().driveGain, 1.0);
    EXPECT_EQ(m.state().makeUp, 1.0);
}

TEST(KeloModule, HighPassSteps)
{
    struct Case
    {
        double v;
        double frequency; // 0: off
    };
    const Case cases[] = {{0.0, 0.0},           {-3.0, 0.0},  {1.0 / 11.0, 20.0}, {0.5, 140.0},
                          {10.0 / 11.0, 560.0}, {1.0, 800.0}, {7.0, 800.0}};
    for (const Case& c : cases)
    {
        KeloModule m;
        m.prepare(176400.0);
        setHighPass(m, 1.0); // start from an enabled filter so that "off" has something to switch off
        setHighPass(m, c.v);
        if (c.frequency == 0.0)
        {
            EXPECT_EQ(m.state().highPass.enabled, 0) << c.v;
        }
        else
        {
            EXPECT_EQ(m.state().highPass.enabled, 1) << c.v;
            EXPECT_EQ(m.state().highPass.frequency, c.frequency) << c.v;
            EXPECT_EQ(m.state().highPass.q, 0.5) << c.v;
            EXPECT_EQ(m.state().highPass.type, FilterType::SecondOrderHighPass);
        }
    }
    // In the signal: 800 Hz takes out 50 Hz and leaves 10 kHz alone.
    KeloModule m;
    m.prepare(176400.0);
    setHighPass(m, 1.0);
    const auto low = throughBothStages(m, sine(50.0, 176400.0, 40000));
    EXPECT_LT(peak(low, 20000), 0.01);
    KeloModule m2;
    m2.prepare(176400.0);
    setHighPass(m2, 1.0);
    const auto high = throughBothStages(m2, sine(10000.0, 176400.0, 20000));
    EXPECT_NEAR(peak(high, 10000), 1.0, 0.01);
}

TEST(KeloModule, AirBandFrequencyFollowsTheRate)
{
    struct Case
    {
        double rate, frequency;
    };
    const Case cases[] = {
        {44100.0, 0.499 * 44100.0}, {88200.0, 28000.0}, {176400.0, 28000.0}, {384000.0, 28000.0}};
    for (const Case& c : cases)
    {
        KeloModule m;
        m.prepare(c.rate);
        set28k(m, 1.0);
        EXPECT_EQ(m.state().airOn, 1);
        EXPECT_DOUBLE_EQ(m.state().airBand.frequency, c.frequency) << c.rate;
        EXPECT_EQ(m.state().airBand.q, 0.6);
        EXPECT_EQ(m.state().airBand.enabled, 1);
        EXPECT_EQ(m.state().airBoost, std::pow(10.0, 0.325));
    }
    KeloModule m;
    m.prepare(44100.0);
    set28k(m, 1.0);
    EXPECT_NEAR(m.state().airBand.frequency, 22005.9, 1e-9);
}

// +6.5 dB at the air frequency on top of the unchanged signal; low frequencies pass.
TEST(KeloModule, AirBoostInTheSignal)
{
    struct Case
    {
        double f, gainDb, tolDb;
    };
    const Case cases[] = {{28000.0, 6.5, 0.02}, {100.0, 0.0, 0.05}};
    for (const Case& c : cases)
    {
        KeloModule m;
        m.prepare(176400.0);
        set28k(m, 1.0);
        const auto y = throughBothStages(m, sine(c.f, 176400.0, 60000));
        EXPECT_NEAR(toDb(peak(y, 30000)), c.gainDb, c.tolDb) << c.f;
    }
}

TEST(KeloModule, AirSwitchKeepsItsMemory)
{
    KeloModule m;
    m.prepare(176400.0);
    set28k(m, 1.0);
    const FilterSection once = m.state().airBand;
    set28k(m, 1.0); // twice: nothing changes
    EXPECT_EQ(m.state().airBand.b0, once.b0);
    std::vector<double> x = noise(64);
    m.processPre(x.data(), 64);
    const double y1 = m.state().airBand.y1;
    ASSERT_NE(y1, 0.0);
    set28k(m, 0.0);
    EXPECT_EQ(m.state().airOn, 0);
    EXPECT_EQ(m.state().airBand.enabled, 1); // switched off only by not being called
    std::vector<double> z = noise(64, 9);
    m.processPre(z.data(), 64);
    EXPECT_EQ(m.state().airBand.y1, y1);
    set28k(m, 1.0);
    EXPECT_EQ(m.state().airBand.y1, y1);
}

// The output stage removes exactly the drive gain that the input stage applied, sample by
// sample, also while the drive moves; what remains is the make-up and the output gain. The same
// module on noise and on a constant 1: the gain left after both stages is the same for any input,
// and it is the make-up gliding from 1 to its target (+16 x 0.0155 dB), never the drive's +16 dB.
TEST(KeloModule, OutputStageUndoesTheDriveWhileItMoves)
{
    KeloModule m, unit;
    for (KeloModule* k : {&m, &unit})
    {
        k->prepare(176400.0);
        setDrive(*k, 1.0); // +16 dB, now gliding from 0 dB
    }
    const double makeUpTarget = std::pow(10.0, 16.0 * 0.0015500000000000002);
    EXPECT_DOUBLE_EQ(m.state().makeUp, makeUpTarget);
    const std::vector<double> x = noise(4096, 11);
    std::vector<double> y = x, gain(x.size(), 1.0);
    double previous = 1.0;
    for (size_t at = 0; at < y.size(); at += 64)
    {
        m.processPre(y.data() + at, 64);
        unit.processPre(gain.data() + at, 64);
        // Between the stages the signal carries the moving drive gain.
        if (at == 0)
        {
            EXPECT_GT(std::fabs(y[63] / x[63]), 1.0 + 1e-3);
        }
        m.processPost(y.data() + at, 64);
        unit.processPost(gain.data() + at, 64);
        for (size_t i = at; i < at + 64; ++i)
        {
            ASSERT_NEAR(y[i] / x[i], gain[i], 1e-12) << i;
            ASSERT_GE(gain[i], previous - 1e-15) << i;
            ASSERT_LE(gain[i], makeUpTarget + 1e-15) << i;
            previous = gain[i];
        }
    }
    EXPECT_GT(gain.back() - 1.0, 0.3 * (makeUpTarget - 1.0)); // 23 ms into the glide
}

// One-pole smoothing with a time constant of about 45.35 ms at any rate: each gain covers 63.2% of
// a step in that time and 99% in ln(100) times it.
TEST(KeloModule, GainSmoothingTimeConstant)
{
    const struct
    {
        const char* name;
        void (*set)(KeloModule&);
        double KeloState::*target;
        double KeloState::*smoothed;
    } gains[] = {
        {"output", [](KeloModule& m) { setOutputDb(m, toDb(2.0)); }, &KeloState::outputGain,
         &KeloState::outputGainSmoothed},
        {"drive", [](KeloModule& m) { setDrive(m, 1.0); }, &KeloState::driveGain,
         &KeloState::driveGainSmoothed},
        {"make-up", [](KeloModule& m) { setDrive(m, 1.0); }, &KeloState::makeUp, &KeloState::makeUpSmoothed},
    };
    for (double rate : {44100.0, 176400.0, 384000.0})
        for (const auto& g : gains)
        {
            SCOPED_TRACE(testing::Message() << g.name << " at " << rate);
            KeloModule m;
            m.prepare(rate);
            const double start = m.state().*g.smoothed;
            g.set(m);
            const double step = m.state().*g.target - start;
            ASSERT_GT(std::fabs(step), 0.05);
            const auto covered = [&] { return (m.state().*g.smoothed - start) / step; };
            const double tau = 0.04535 * rate;
            std::vector<double> x(static_cast<size_t>(std::lround(tau)), 1.0);
            throughBothStages(m, x);
            EXPECT_NEAR(covered(), 1.0 - std::exp(-1.0), 2e-3);
            x.assign(static_cast<size_t>(std::lround(tau * std::log(100.0))) - x.size(), 1.0);
            throughBothStages(m, x);
            EXPECT_NEAR(covered(), 0.99, 1e-3);
        }
    // A rate change makes the gains jump to their targets.
    KeloModule m;
    m.prepare(96000.0);
    setOutputDb(m, toDb(2.0));
    setDrive(m, 0.0);
    m.prepare(96000.0);
    EXPECT_EQ(m.state().outputGainSmoothed, m.state().outputGain);
    EXPECT_EQ(m.state().driveGainSmoothed, m.state().driveGain);
    EXPECT_EQ(m.state().compensation[0], 1.0 / m.state().driveGain);
    EXPECT_EQ(m.state().compensation[KeloModule::maxBlock - 1], 1.0 / m.state().driveGain);
}

TEST(KeloModule, RateChangeCarriesOutAPendingPolaritySwitch)
{
    KeloModule m;
    setPolarity(m, true);
    EXPECT_EQ(m.state().polarityFlipPending, 1);
    m.prepare(96000.0);
    EXPECT_EQ(m.state().polarityFlipPending, 0);
    EXPECT_EQ(m.state().polarityInverted, 1);
    m.prepare(96000.0);
    EXPECT_EQ(m.state().polarityInverted, 1);
}

TEST(KeloModule, PolaritySwitchAtTheQuietestSample)
{
    struct Case
    {
        std::vector<double> x;
        int inverted;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{0.5, -0.2, 0.1, -0.1, 0.3}, 0, {0.5, -0.2, -0.1, 0.1, -0.3}}, // earliest of the tie wins
        {{0.5, -0.2, 0.1, -0.1, 0.3}, 1, {-0.5, 0.2, 0.1, -0.1, 0.3}},  // back to normal polarity
        {{0.0, 0.0, 0.0}, 0, {-0.0, -0.0, -0.0}},                       // zeros: from the first sample
        {{0.4, 0.3, 0.0}, 0, {0.4, 0.3, -0.0}},
    };
    for (const Case& c : cases)
    {
        KeloModule m = switchPending(c.inverted);
        std::vector<double> d = c.x;
        m.applyPolarity(d.data(), static_cast<int>(d.size()));
        EXPECT_EQ(d, c.expected);
        EXPECT_EQ(m.state().polarityInverted, 1 - c.inverted);
        EXPECT_EQ(m.state().polarityFlipPending, 0);
        // The float variant does the same.
        KeloModule f = switchPending(c.inverted);
        std::vector<float> s(c.x.begin(), c.x.end());
        f.applyPolarity(s.data(), static_cast<int>(s.size()));
        for (size_t i = 0; i < s.size(); ++i)
            EXPECT_EQ(s[i], static_cast<float>(c.expected[i]));
    }
    // Without a pending switch an inverted module negates, a normal one leaves the block.
    KeloModule m;
    std::vector<double> x = {0.1, -0.2};
    m.applyPolarity(x.data(), 2);
    EXPECT_EQ(x, (std::vector<double>{0.1, -0.2}));
    KeloModule inverted;
    setPolarity(inverted, true);
    inverted.prepare(44100.0);
    ASSERT_EQ(inverted.state().polarityInverted, 1);
    ASSERT_EQ(inverted.state().polarityFlipPending, 0);
    inverted.applyPolarity(x.data(), 2);
    EXPECT_EQ(x, (std::vector<double>{-0.1, 0.2}));
}

TEST(KeloModule, PairSwitchesBothChannelsAtOneSample)
{
    KeloModule left = switchPending(0), right = switchPending(1);
    // |L| + |R|: 0.6, 0.3, 0.5, 0.3 -> the switch falls on index 1.
    std::vector<float> l = {0.5f, 0.1f, -0.4f, 0.3f};
    std::vector<float> r = {0.1f, -0.2f, 0.1f, 0.0f};
    left.applyPolarityPair(l.data(), r.data(), 4, right);
    EXPECT_EQ(l, (std::vector<float>{0.5f, -0.1f, 0.4f, -0.3f}));
    EXPECT_EQ(r, (std::vector<float>{-0.1f, -0.2f, 0.1f, 0.0f}));
    EXPECT_EQ(left.state().polarityInverted, 1);
    EXPECT_EQ(right.state().polarityInverted, 0);
    EXPECT_EQ(left.state().polarityFlipPending, 0);
    EXPECT_EQ(right.state().polarityFlipPending, 0);

    std::vector<double> dl = {0.2, 0.0}, dr = {0.2, 0.0};
    left.applyPolarityPair(dl.data(), dr.data(), 2, right);
    EXPECT_EQ(dl, (std::vector<double>{-0.2, 0.0}));
    EXPECT_EQ(dr, (std::vector<double>{0.2, -0.0}));
}

// Both stages against the documented per-sample arithmetic, on copies of the module's sections,
// bit for bit, in blocks of 1 to 64 samples: with the high-pass and the air band on, one of them
// off, each while the drive and output gains glide and once they have settled after a rate change.
TEST(KeloModule, StagesMatchTheSampleArithmeticBitForBit)
{
    const struct
    {
        double highPass, air;
    } filters[] = {{0.3, 1.0}, {0.0, 1.0}, {0.3, 0.0}};
    for (const auto& f : filters)
        for (bool settled : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "high-pass " << f.highPass << " air " << f.air
                                            << (settled ? " settled" : " gliding"));
            KeloModule m;
            m.prepare(176400.0);
            setHighPass(m, f.highPass);
            set28k(m, f.air);
            setDrive(m, 0.9);
            setOutputDb(m, toDb(0.7));
            if (settled) m.prepare(176400.0);
            FilterSection hp = m.state().highPass, air = m.state().airBand;
            double drive = m.state().driveGainSmoothed, makeUp = m.state().makeUpSmoothed,
                   out = m.state().outputGainSmoothed;
            // The smoothing step the module documents (its time constant is tested above).
            const auto smooth = [&m](double v, double t) { return smoothingStep(v, t, m.state().smoothing); };

            const std::vector<double> x = noise(3000, 17);
            std::vector<double> y = x;
            for (size_t at = 0, n = 1; at < y.size(); at += n, n = n % 64 + 1)
            {
                const int count = static_cast<int>(std::min(n, y.size() - at));
                m.processPre(y.data() + at, count);
                m.processPost(y.data() + at, count);
                for (int i = 0; i < count; ++i)
                {
                    double v = x[at + i];
                    drive = smooth(drive, m.state().driveGain);
                    v = v * drive;
                    double c = 1.0 / drive;
                    makeUp = smooth(makeUp, m.state().makeUp);
                    c = c * makeUp;
                    v = hp.processSample(v);
                    if (m.state().airOn) v = v - (1.0 - m.state().airBoost) * air.processSample(v);
                    v = v * c;
                    out = smooth(out, m.state().outputGain);
                    v = v * out;
                    ASSERT_EQ(y[at + i], v) << at + i;
                }
            }
            EXPECT_EQ(m.state().driveGainSmoothed, drive);
            EXPECT_EQ(m.state().outputGainSmoothed, out);
            expectSameMemory(m.state().highPass, hp);
            expectSameMemory(m.state().airBand, air);
        }
}

// Both channels' stages in one pass give what each gives on its own, bit for bit, in blocks of 1
// to 64 samples: with the gains gliding or settled (on one side or both), the high-pass and the
// air band on one side or both, switched midway, and tiny levels in the denormal guards' range.
TEST(KeloModule, PairEqualsTwoSingleChannelsBitForBit)
{
    struct Side
    {
        double drive, highPass, air, output;
    };
    const struct
    {
        const char* name;
        bool settled; // gains on their targets before the first sample
        double level;
        Side left, right;
        Side leftMidway; // applied to the left after half the samples
    } cases[] = {
        {"different settings", false, 1.0, {0.8, 0.3, 1, 0.7}, {0.2, 0.7, 1, 1.4}, {0.8, 0.3, 1, 0.7}},
        {"high-pass on one side", false, 1.0, {0.6, 0.0, 0, 1.0}, {0.5, 1.0, 0, 1.0}, {0.6, 0.0, 0, 1.0}},
        {"high-pass off, air on", false, 1.0, {0.6, 0.0, 1, 0.9}, {0.3, 0.0, 1, 1.1}, {0.6, 0.0, 1, 0.9}},
        {"air on one side", false, 1.0, {0.6, 0.5, 1, 1.0}, {0.6, 0.5, 0, 1.0}, {0.6, 0.5, 1, 1.0}},
        {"all changed midway", false, 1.0, {0.5, 0.2, 0, 1.0}, {0.5, 0.2, 0, 1.0}, {0.9, 0.9, 1, 0.5}},
        {"settled gains", true, 1.0, {0.8, 0.3, 1, 0.7}, {0.2, 0.7, 1, 1.4}, {0.8, 0.3, 1, 0.7}},
        {"one side glides later", true, 1.0, {0.8, 0.3, 1, 0.7}, {0.2, 0.7, 1, 1.4}, {0.4, 0.3, 1, 1.2}},
        {"denormal guards' range", false, 1e-300, {0.7, 0.4, 1, 1.0}, {0.3, 0.8, 1, 1.0}, {0.7, 0.4, 1, 1.0}},
    };
    auto apply = [](KeloModule& m, const Side& s)
    {
        setDrive(m, s.drive);
        setHighPass(m, s.highPass);
        set28k(m, 1.0); // switched on once, so that an air band switched off is still set up
        set28k(m, s.air);
        setOutputDb(m, toDb(s.output));
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KeloModule left, right;
        left.prepare(176400.0);
        right.prepare(176400.0);
        apply(left, c.left);
        apply(right, c.right);
        if (c.settled)
        {
            left.prepare(176400.0);
            right.prepare(176400.0);
        }
        KeloModule refLeft = left, refRight = right;
        const int n = 3000;
        std::vector<double> l = noise(n, 5), r = noise(n, 6);
        for (int i = 0; i < n; ++i)
        {
            l[i] *= c.level;
            r[i] *= c.level;
        }
        std::vector<double> refL = l, refR = r;
        for (int at = 0, size = 1; at < n; at += size, size = size % 64 + 1)
        {
            const int count = std::min(size, n - at);
            if (at >= n / 2 && at - size < n / 2)
            {
                apply(left, c.leftMidway);
                apply(refLeft, c.leftMidway);
            }
            KeloModule::processPrePair(left, right, l.data() + at, r.data() + at, count);
            KeloModule::processPostPair(left, right, l.data() + at, r.data() + at, count);
            refLeft.processPre(refL.data() + at, count);
            refLeft.processPost(refL.data() + at, count);
            refRight.processPre(refR.data() + at, count);
            refRight.processPost(refR.data() + at, count);
        }
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ(std::memcmp(&l[i], &refL[i], sizeof(double)), 0) << "left sample " << i;
            ASSERT_EQ(std::memcmp(&r[i], &refR[i], sizeof(double)), 0) << "right sample " << i;
        }
        for (auto [m, ref] : {std::pair{&left, &refLeft}, std::pair{&right, &refRight}})
        {
            expectSameMemory(m->state().highPass, ref->state().highPass);
            expectSameMemory(m->state().airBand, ref->state().airBand);
            EXPECT_EQ(m->state().driveGainSmoothed, ref->state().driveGainSmoothed);
            EXPECT_EQ(m->state().makeUpSmoothed, ref->state().makeUpSmoothed);
            EXPECT_EQ(m->state().outputGainSmoothed, ref->state().outputGainSmoothed);
        }
    }
}
