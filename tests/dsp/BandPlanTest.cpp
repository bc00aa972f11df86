// The equaliser module's band plan on its own: which bands run, their gain targets, how the
// neighbours shape their skirts and how the output gain and roll-off amount combine.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/modules/BandPlan.h"
#include "dsp/modules/OroModule.h"
#include "tests/dsp/ModuleControls.h"

using namespace dsptest;

namespace
{
// Settings with the three bands at their steps and normalised gains (raw gains as the setters make
// them).
BandSettings bands(int low, int mid, int high, double fl, double fm, double fh, double gl, double gm,
                   double gh)
{
    BandSettings s;
    s.lowOn = low;
    s.midOn = mid;
    s.highOn = high;
    s.lowFrequency = fl;
    s.midFrequency = fm;
    s.highFrequency = fh;
    s.lowGainDb = gainDbFrom(gl);
    s.midGainDb = gainDbFrom(gm);
    s.highGainDb = gainDbFrom(gh);
    return s;
}

TEST(BandPlan, BandCodesFromTheSwitches)
{
    using namespace BandCode;
    const struct
    {
        int proc, lowOn, lowShelfActive, midOn, highOn, highShelf, code;
    } cases[] = {
        {1, 0, 0, 0, 0, 0, None},
        {1, 1, 1, 0, 0, 0, LowShelf},
        {1, 1, 0, 0, 0, 0, LowBell},
        {1, 0, 1, 0, 0, 0, None}, // the shelf switch alone selects nothing
        {1, 0, 0, 0, 1, 1, HighShelf},
        {1, 0, 0, 0, 1, 0, HighBell},
        {1, 1, 1, 1, 1, 1, LowShelf | MidBell | HighShelf},
        {1, 1, 0, 1, 1, 0, LowBell | MidBell | HighBell},
        {0, 1, 1, 1, 1, 1, ProcOff},
    };
    for (const auto& c : cases)
    {
        BandSettings s;
        s.proc = c.proc;
        s.lowOn = c.lowOn;
        s.lowShelfActive = c.lowShelfActive;
        s.midOn = c.midOn;
        s.highOn = c.highOn;
        s.highShelf = c.highShelf;
        EXPECT_EQ(planBands(s).bandCode, c.code)
            << c.proc << c.lowOn << c.lowShelfActive << c.midOn << c.highOn << c.highShelf;
    }
}

// Bands not selected keep 10^(dB x 0.051); with no band, or proc off, the output gain is 1 and the
// roll-off amount 0.6 or 0.9.
TEST(BandPlan, UnselectedBandsKeepTheStretchedRawGain)
{
    BandSettings s = bands(0, 1, 0, 200.0, 1800.0, 10000.0, 0.0, 0.5, 0.75);
    const BandPlan one = planBands(s);
    EXPECT_EQ(one.bandCode, BandCode::MidBell);
    EXPECT_NEAR(one.lowGainTarget, 0.1527566058238073, 1e-15);  // -16 dB
    EXPECT_NEAR(one.highGainTarget, 2.5585858869056457, 1e-15); // +8 dB
    const Voicing mid = voiceMidBell(1800.0, 0.0);
    EXPECT_EQ(one.midGainTarget, std::pow(10.0, mid.gainDb / 20.0));
    EXPECT_EQ(one.outputGainTarget, mid.outputGain);
    EXPECT_EQ(one.topRollOffAmount, mid.rollOff);

    s.midOn = 0;
    const BandPlan none = planBands(s);
    EXPECT_EQ(none.bandCode, BandCode::None);
    EXPECT_EQ(none.outputGainTarget, 1.0);
    EXPECT_EQ(none.topRollOffAmount, 0.6);
    EXPECT_NEAR(none.highGainTarget, 2.5585858869056457, 1e-15);
    s.proc = 0;
    s.midOn = 1;
    const BandPlan off = planBands(s);
    EXPECT_EQ(off.bandCode, BandCode::ProcOff);
    EXPECT_EQ(off.outputGainTarget, 1.0);
    EXPECT_EQ(off.topRollOffAmount, 0.9);
    EXPECT_EQ(off.midGainTarget, 1.0); // 0 dB, not voiced
}

// A band alone keeps its voiced skirts; between neighbours the low bell's upper skirt, the high
// bell's lower skirt and both of the mid bell's are shaped, and the other skirts stay as voiced.
TEST(BandPlan, NeighboursShapeTheFacingSkirts)
{
    const BandPlan alone = planBands(bands(1, 0, 0, 200.0, 1800.0, 10000.0, 0.75, 0.3, 0.8));
    EXPECT_EQ(alone.lowBell.lowPassMix, 0.0);
    EXPECT_EQ(alone.lowBell.lowPassRatio, 1.0);

    const BandPlan three = planBands(bands(1, 1, 1, 200.0, 1800.0, 10000.0, 0.75, 0.3, 0.8));
    EXPECT_EQ(three.bandCode, BandCode::LowBell | BandCode::MidBell | BandCode::HighBell);
    EXPECT_EQ(three.lowBell.highPassMix, 0.0);
    EXPECT_EQ(three.lowBell.highPassRatio, 1.0);
    EXPECT_GT(three.lowBell.lowPassMix, 0.0);
    EXPECT_LT(three.lowBell.lowPassRatio, 1.0);
    EXPECT_GT(three.midBell.highPassMix, 0.0);
    EXPECT_GT(three.midBell.highPassRatio, 1.0);
    EXPECT_GT(three.midBell.lowPassMix, 0.0);
    EXPECT_LT(three.midBell.lowPassRatio, 1.0);
    EXPECT_GT(three.highBell.highPassMix, 0.0);
    EXPECT_GT(three.highBell.highPassRatio, 1.0);
    EXPECT_EQ(three.highBell.lowPassMix, 0.0);
    EXPECT_EQ(three.highBell.lowPassRatio, 1.0);
}

// The output gain and roll-off amount of several bands from their voicings: three average (x 0.33),
// two take the geometric mean and 0.4 upper + 0.7 lower, a low shelf with the mid bell 0.2 mid +
// 0.8 low.
TEST(BandPlan, OutputGainAndRollOffOfSeveralBands)
{
    const double dl = gainDbFrom(0.75), dm = gainDbFrom(0.3), dh = gainDbFrom(0.8);
    const Voicing lowBell = voiceLowBell(200.0, dl), lowShelf = voiceLowShelf(200.0, dl),
                  mid = voiceMidBell(1800.0, dm), high = voiceHighBell(10000.0, dh);

    const BandPlan three = planBands(bands(1, 1, 1, 200.0, 1800.0, 10000.0, 0.75, 0.3, 0.8));
    EXPECT_EQ(three.outputGainTarget, (high.outputGain + mid.outputGain + lowBell.outputGain) * 0.33);
    EXPECT_EQ(three.topRollOffAmount, (high.rollOff + mid.rollOff + lowBell.rollOff) * 0.33);

    const BandPlan outer = planBands(bands(1, 0, 1, 200.0, 1800.0, 10000.0, 0.75, 0.3, 0.8));
    EXPECT_EQ(outer.outputGainTarget, std::sqrt(high.outputGain * lowBell.outputGain));
    EXPECT_EQ(outer.topRollOffAmount, 0.4 * high.rollOff + 0.7 * lowBell.rollOff);

    BandSettings shelfAndMid = bands(1, 1, 0, 200.0, 1800.0, 10000.0, 0.75, 0.3, 0.8);
    shelfAndMid.lowShelfActive = 1;
    const BandPlan lowShelfMid = planBands(shelfAndMid);
    EXPECT_EQ(lowShelfMid.bandCode, BandCode::LowShelf | BandCode::MidBell);
    EXPECT_EQ(lowShelfMid.outputGainTarget, 0.2 * mid.outputGain + 0.8 * lowShelf.outputGain);
    EXPECT_EQ(lowShelfMid.topRollOffAmount, 0.4 * mid.rollOff + 0.7 * lowShelf.rollOff);
}

// The module takes its plan as it stands: band code, targets, output gain, roll-off, band filters.
TEST(BandPlan, TheModuleAppliesItsPlan)
{
    OroModule m;
    m.prepare(176400.0);
    setLowShelf(m, 1.0);
    setLowFrequency(m, 5.0 / 9.0); // 200 Hz: a shelf
    setLowGain(m, 0.75);
    setMidFrequency(m, 6.0 / 9.0); // 1800 Hz
    setMidGain(m, 0.3);
    setHighFrequency(m, 7.0 / 9.0); // 10000 Hz, a bell
    setHighGain(m, 0.8);
    BandSettings s = bands(1, 1, 1, 200.0, 1800.0, 10000.0, 0.75, 0.3, 0.8);
    s.lowShelfActive = 1;
    const BandPlan plan = planBands(s);
    EXPECT_EQ(m.state().bandCode, plan.bandCode);
    EXPECT_EQ(m.state().lowGainTarget, plan.lowGainTarget);
    EXPECT_EQ(m.state().midGainTarget, plan.midGainTarget);
    EXPECT_EQ(m.state().highGainTarget, plan.highGainTarget);
    EXPECT_EQ(m.state().outputGainTarget, plan.outputGainTarget);
    EXPECT_EQ(m.state().topRollOffAmount, plan.topRollOffAmount);
    EXPECT_EQ(m.state().lowShelfBand.frequency, plan.lowShelf.frequency);
    EXPECT_EQ(m.state().lowShelfBand.mix, plan.lowShelf.mix);
    EXPECT_EQ(m.state().midBell.frequency, plan.midBell.voicing.frequency);
    EXPECT_EQ(m.state().midBell.q, plan.midBell.voicing.q);
    EXPECT_EQ(m.state().midBell.lowPassMix, plan.midBell.lowPassMix);
    EXPECT_EQ(m.state().highBell.highPassMix, plan.highBell.highPassMix);
}
} // namespace
