#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dsp/modules/OroModule.h"
#include "tests/dsp/ModuleControls.h"
#include "tests/dsp/VoicingReference.h"

using namespace voicingref;

using namespace dsptest;

namespace
{
enum Band
{
    LowShelf,
    LowBell,
    Mid,
    HighShelf,
    HighBell
};

// A module with one band on at frequency step s and gain d dB.
OroModule oneBand(Band band, int s, double d)
{
    OroModule m;
    m.prepare(176400.0);
    switch (band)
    {
    case LowShelf:
    case LowBell:
        setLowShelf(m, band == LowShelf ? 1.0 : 0.0);
        setLowFrequency(m, step(s));
        setLowGain(m, gainValue(d));
        break;
    case Mid:
        setMidFrequency(m, step(s));
        setMidGain(m, gainValue(d));
        break;
    case HighShelf:
    case HighBell:
        setHighShelf(m, band == HighShelf);
        setHighFrequency(m, step(s));
        setHighGain(m, gainValue(d));
        break;
    }
    return m;
}

// What a lone band was set up with: its frequency, q (bells; 0 for shelves) and gain target.
struct Voiced
{
    double frequency, q, gain;
};
Voiced voiced(const OroModule& m, Band band)
{
    const OroState& s = m.state();
    switch (band)
    {
    case LowShelf: return {s.lowShelfBand.frequency, 0.0, s.lowGainTarget};
    case LowBell: return {s.lowBell.frequency, s.lowBell.q, s.lowGainTarget};
    case Mid: return {s.midBell.frequency, s.midBell.q, s.midGainTarget};
    case HighShelf: return {s.highShelfBand.frequency, 0.0, s.highGainTarget};
    case HighBell: return {s.highBell.frequency, s.highBell.q, s.highGainTarget};
    }
    return {};
}
} // namespace

// One band alone, at the values its voicing is known by (NaN: not checked here): the low shelf at
// 63 Hz flat and fully boosted, the mid bell at 1200 Hz fully cut and half boosted.
TEST(Voicing, SingleBands)
{
    const double none = std::nan("");
    const struct
    {
        const char* name;
        Band band;
        int step;
        double d;
        double frequency, gainDb, q, outputGainDb, rollOff;
        int bandCode;
    } cases[] = {
        {"low shelf 63 Hz at 0 dB", LowShelf, 8, 0.0, 391.23, 0.0, none, 0.0, 0.8, 1},
        {"low shelf 63 Hz at +16 dB", LowShelf, 8, 16.0, 58.15, 16.0, none, 1.85, 0.01, 1},
        {"mid 1200 Hz at -16 dB", Mid, 7, -16.0, 1056.0, -16.9728, 0.132288, 0.0, 1.82, 8},
        {"mid 1200 Hz at +8 dB", Mid, 7, 8.0, none, none, 0.3072, none, none, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OroModule m = oneBand(c.band, c.step, c.d);
        ASSERT_EQ(m.state().bandCode, c.bandCode);
        const Voiced v = voiced(m, c.band);
        // A field given as none is not checked.
        const auto expectNear = [](const char* field, double got, double want, double tolerance)
        {
            if (std::isnan(want)) return;
            EXPECT_NEAR(got, want, tolerance) << field;
        };
        expectNear("frequency", v.frequency, c.frequency, 0.005);
        expectNear("gain", 20.0 * std::log10(v.gain), c.gainDb, 1e-9);
        expectNear("q", v.q, c.q, 1e-12);
        expectNear("output gain", 20.0 * std::log10(m.state().outputGainTarget), c.outputGainDb, 1e-9);
        expectNear("roll-off", m.state().topRollOffAmount, c.rollOff, 1e-12);
        // A lone band has neutral shapes.
        EXPECT_EQ(m.state().lowShelfBand.mix + m.state().highShelfBand.mix, 0.0);
        EXPECT_EQ(m.state().midBell.highPassMix + m.state().midBell.lowPassMix, 0.0);
    }
}

// Every lone band at every step and a cut and boost of each depth: the band's gain follows its
// knob (the voicing stretches or shrinks the dB by at most 7.5%), a bell sits at or a little below
// its step's frequency, and the make-up gain and roll-off stay in their ranges.
TEST(Voicing, LoneBandsFollowTheirKnobs)
{
    for (Band band : {LowShelf, LowBell, Mid, HighShelf, HighBell})
        for (int s = 1; s <= 9; ++s) // step 0 is "Off"
            for (double d : {-16.0, -6.0, -0.5, 0.5, 6.0, 16.0})
            {
                SCOPED_TRACE(testing::Message() << "band " << band << " step " << s << " at " << d << " dB");
                const OroModule m = oneBand(band, s, d);
                const OroState& st = m.state();
                const Voiced v = voiced(m, band);
                const double gainDb = 20.0 * std::log10(v.gain);
                EXPECT_GT(gainDb / d, 0.925);
                EXPECT_LT(gainDb / d, 1.075);
                const double knob = band == Mid ? st.midFrequency
                                    : band == LowShelf || band == LowBell ? st.lowFrequency
                                                                          : st.highFrequency;
                if (band == LowBell || band == Mid || band == HighBell)
                {
                    EXPECT_GE(v.frequency, 0.69 * knob);
                    EXPECT_LE(v.frequency, 1.05 * knob);
                    EXPECT_GT(v.q, 0.1);
                    EXPECT_LT(v.q, 1.1);
                }
                EXPECT_LE(std::fabs(20.0 * std::log10(st.outputGainTarget)), 1.85 + 1e-9);
                EXPECT_GE(st.topRollOffAmount, 0.0);
                EXPECT_LE(st.topRollOffAmount, 1.9);
            }
}

TEST(Voicing, TwoBellsAtZeroDbInteractWithWeightPointTwo)
{
    OroModule m;
    m.prepare(176400.0);
    setLowFrequency(m, step(6)); // 120 Hz bell
    setMidFrequency(m, step(7)); // 1200 Hz
    ASSERT_EQ(m.state().bandCode, 12);
    const double r = 0.1;
    const double mix = 0.2 * ((1.14277 - 2.93607 * r) * r + 0.238889);
    const double ratio = (3.82966 * r * r - 4.09926 * r + 1.24667 - 1.0) * 0.2 + 1.0;
    // The low bell's upper skirt and the mid bell's lower skirt.
    EXPECT_NEAR(m.state().lowBell.lowPassMix, mix, 1e-12);
    EXPECT_NEAR(m.state().lowBell.lowPassRatio, ratio, 1e-12);
    EXPECT_EQ(m.state().lowBell.highPassMix, 0.0);
    EXPECT_NEAR(m.state().midBell.highPassMix, mix, 1e-12);
    EXPECT_NEAR(m.state().midBell.highPassRatio, 1.0 / ratio, 1e-12);
    EXPECT_EQ(m.state().midBell.lowPassMix, 0.0);
    EXPECT_NEAR(m.state().outputGainTarget, 1.0, 1e-12);
    EXPECT_NEAR(m.state().topRollOffAmount, 0.4 * 0.75 + 0.7 * 0.8, 1e-12);
}

TEST(Voicing, TwoShelvesAtZeroDbInteractWithWeightPointOne)
{
    OroModule m;
    m.prepare(176400.0);
    setLowShelf(m, 1.0);
    setLowFrequency(m, step(6)); // 120 Hz shelf
    setHighShelf(m, true);
    setHighFrequency(m, step(6)); // 12 kHz shelf
    ASSERT_EQ(m.state().bandCode, 3);
    const double r = 0.01; // below 0.025, gain >= 0
    const double a = 0.2 * (20.8716 * r - 0.0240826);
    const double b = (238.095 * r * r - 22.8571 * r + 2.02262 - 1.0) * 0.1 + 1.0;
    const double c = ((22.8571 - 238.095 * r) * r + 0.977381 - 1.0) * 0.1 + 1.0;
    EXPECT_NEAR(m.state().lowShelfBand.frequency, 120 * 6.75 * 0.81 * c, 1e-9);
    EXPECT_NEAR(m.state().lowShelfBand.mix, a, 1e-12);
    EXPECT_NEAR(m.state().lowShelfBand.ratio, b, 1e-12);
    EXPECT_NEAR(m.state().highShelfBand.frequency, 12000 / 6.75 * 0.94 / c, 1e-9);
    EXPECT_NEAR(m.state().highShelfBand.mix, a, 1e-12);
    EXPECT_NEAR(m.state().highShelfBand.ratio, 1.0 / b, 1e-12);
}

// Two boosted bells far apart: the summed depth is above 1, so the mix scale comes from the
// second branch; output gain is the geometric mean and the roll-off 0.4 / 0.7.
TEST(Voicing, DeepNeighboursUseTheSecondBranch)
{
    OroModule m;
    m.prepare(176400.0);
    setLowFrequency(m, step(9)); // 33 Hz bell
    setLowGain(m, 1.0);
    setHighFrequency(m, step(9)); // 6800 Hz bell
    setHighGain(m, 1.0);
    ASSERT_EQ(m.state().bandCode, 20);
    const double r = 33.0 / 6800.0;
    const Fit low = bellInteraction(r, 1.01 * 0.96, 0.97 * 16, 16.0);
    const Fit high = bellInteraction(r, 1.01 * 0.96, 1.0611 * 16, 16.0);
    EXPECT_NEAR(m.state().lowBell.lowPassMix, low.mix, 1e-12);
    EXPECT_EQ(m.state().lowBell.lowPassRatio, 1.0);
    EXPECT_NEAR(m.state().highBell.highPassMix, high.mix, 1e-12);
    EXPECT_NEAR(m.state().lowGainTarget, lin(0.97 * 16), 1e-12);
    EXPECT_NEAR(m.state().highGainTarget, lin(1.0611 * 16), 1e-12);
    EXPECT_NEAR(m.state().outputGainTarget, std::sqrt(1.0 * lin(1.55)), 1e-12);
    EXPECT_NEAR(m.state().topRollOffAmount, 0.4 * (0.8 + 0.2) + 0.7 * (0.8 - 0.79), 1e-12);
}

// A high bell at 6800 Hz over a mid bell at 5600 Hz, one boosted and one cut: the fits' upper
// rows, with q and gain moved by the weighted factors.
TEST(Voicing, CloseBellsMoveQAndGain)
{
    OroModule m;
    m.prepare(176400.0);
    setMidFrequency(m, step(1)); // 5600 Hz
    setMidGain(m, gainValue(-8.0));
    setHighFrequency(m, step(9)); // 6800 Hz bell
    setHighGain(m, gainValue(8.0));
    ASSERT_EQ(m.state().bandCode, 24);
    const double r = 5600.0 / 6800.0;
    const double qBoost = (1.36 * 0.25 - 0.66 * 0.5 + 0.31) * 0.96;
    const Fit mid = bellInteraction(r, 0.1378 * 0.96, 1.01 * -8, 8.0);
    const Fit high = bellInteraction(r, qBoost * 1.0, 1.0611 * 8, -8.0);
    EXPECT_NEAR(m.state().midBell.q, mid.qf, 1e-12);
    EXPECT_NEAR(m.state().midGainTarget, lin(mid.gf), 1e-12);
    EXPECT_NEAR(m.state().midBell.lowPassMix, mid.mix, 1e-12);
    EXPECT_NEAR(m.state().midBell.lowPassRatio, mid.ratio, 1e-12);
    EXPECT_NEAR(m.state().highBell.q, high.qf, 1e-12);
    EXPECT_NEAR(m.state().highGainTarget, lin(high.gf), 1e-12);
    EXPECT_NEAR(m.state().highBell.highPassMix, high.mix, 1e-12);
    EXPECT_NEAR(m.state().highBell.highPassRatio, std::fmax(1.0, 1.0 / high.ratio), 1e-12);
    EXPECT_NE(mid.qf, 0.1378 * 0.96); // the interaction really moved the q
}

// Mid bell over a low shelf: the output gain is 0.2 x mid + 0.8 x shelf.
TEST(Voicing, MidOverLowShelfWeightsTheOutputGain)
{
    OroModule m;
    m.prepare(176400.0);
    setLowShelf(m, 1.0);
    setLowFrequency(m, step(8)); // 63 Hz shelf
    setLowGain(m, 1.0);
    setMidFrequency(m, step(7)); // 1200 Hz
    setMidGain(m, 0.0);
    ASSERT_EQ(m.state().bandCode, 9);
    EXPECT_NEAR(m.state().outputGainTarget, 0.2 * 1.0 + 0.8 * lin(1.85), 1e-12);
    EXPECT_NEAR(m.state().topRollOffAmount, 0.4 * 1.82 + 0.7 * 0.01, 1e-12);
    // The shelf: r = 63 / 1200 in the middle row, summed depth 0 (weight 0.1, scale 0.2).
    const double r = 63.0 / 1200.0;
    const double a = 0.2 * (0.0286114 * std::log(r) + 0.615374);
    const double b = (-0.512777 * std::log(1.92941 * r) - 1.0) * 0.1 + 1.0;
    const double c = (1.41891 - 0.833567 * r - 1.0) * 0.1 + 1.0;
    EXPECT_NEAR(m.state().lowShelfBand.mix, a, 1e-12);
    EXPECT_NEAR(m.state().lowShelfBand.ratio, b, 1e-12);
    EXPECT_NEAR(m.state().lowShelfBand.frequency, 63 * (6.54894 - 2.00016 * std::log(16.0)) * 0.92 * c, 1e-9);
    // The mid bell's lower skirt, from the first row of the bell fit.
    EXPECT_NEAR(m.state().midBell.highPassMix, 0.2 * 0.100494 * std::log(373.844 * r), 1e-12);
}

TEST(Voicing, ThreeBandsAverageAndInteractThroughTheMidBell)
{
    OroModule m;
    m.prepare(176400.0);
    setLowFrequency(m, step(6));  // 120 Hz bell
    setMidFrequency(m, step(7));  // 1200 Hz
    setHighFrequency(m, step(6)); // 12 kHz bell
    setLowGain(m, gainValue(6.0));
    setMidGain(m, gainValue(-6.0));
    setHighGain(m, gainValue(4.0));
    ASSERT_EQ(m.state().bandCode, 28);
    const double qMidCut = 0.1378 * 0.96;
    // The mid bell meets the high band first, then the low band from where that left it.
    const Fit a = bellInteraction(0.1, qMidCut, 1.0608 * -6, 4.0);
    const Fit b = bellInteraction(0.1, a.qf, a.gf, 6.0);
    EXPECT_NEAR(m.state().midBell.lowPassMix, a.mix, 1e-12);
    EXPECT_NEAR(m.state().midBell.lowPassRatio, a.ratio, 1e-12);
    EXPECT_NEAR(m.state().midBell.highPassMix, b.mix, 1e-12);
    EXPECT_NEAR(m.state().midBell.highPassRatio, 1.0 / b.ratio, 1e-12);
    EXPECT_NEAR(m.state().midBell.q, b.qf, 1e-12);
    EXPECT_NEAR(m.state().midGainTarget, lin(b.gf), 1e-12);
    // Low and high bands against the mid gain, with the three-band ratios.
    const double u6 = 6.0 / 16, u4 = 4.0 / 16;
    const Fit low = bellInteraction(120.0 / 1200 + 0.5 * 120 / 12000,
                                    (1.36 * u6 * u6 - 0.66 * u6 + 0.31) * 0.96, 0.97 * 6, -6.0);
    const Fit high = bellInteraction((1200 + 0.5 * 120) / 12000.0,
                                     (1.36 * u4 * u4 - 0.66 * u4 + 0.31) * 0.96 * 0.999, 1.0544 * 4, -6.0);
    EXPECT_NEAR(m.state().lowBell.lowPassMix, low.mix, 1e-12);
    EXPECT_NEAR(m.state().lowBell.q, low.qf, 1e-12);
    EXPECT_NEAR(m.state().lowGainTarget, lin(low.gf), 1e-12);
    EXPECT_NEAR(m.state().highBell.highPassMix, high.mix, 1e-12);
    EXPECT_NEAR(m.state().highGainTarget, lin(high.gf), 1e-12);
    const double l6 = depth(6.0), l4 = depth(4.0);
    const double outputs = lin(1.55 * l6) + 1.0 + 1.0;
    const double rollOffs = (0.8 - 0.76 * l6) + (0.75 + 0.066875 * 6) + (0.8 - 0.07 * l4);
    EXPECT_NEAR(m.state().outputGainTarget, outputs * 0.33, 1e-12);
    EXPECT_NEAR(m.state().topRollOffAmount, rollOffs * 0.33, 1e-12);
}
