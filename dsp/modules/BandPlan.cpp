/*
 * Turns the settings of up to three equaliser bands into targets and filter shapes. The band
 * switches are packed into a code, the selected bands are voiced, and two or more of them then
 * reshape one another. The output gain and roll-off are combined from the voicings, and the voiced
 * dB values finally become linear gains. The steps must run in this order, because each reads what
 * the one before left in the shared Bands value.
 */
#include "dsp/modules/BandPlan.h"

#include <cmath>

#include "dsp/modules/BandInteraction.h"

namespace
{
// A band's gain target before the voicing, 10^(dB x 0.051): a dB scale stretched by 2 % (not
// dB / 20). Only a band that is not selected keeps it, so its ramp starts from there when the band
// is switched in.
constexpr double kUnvoicedDbExponent = 0.051;

// The switches are multiplied into the bits, so they must be 0 or 1: a low shelf with the mid bell
// gives 1 + 8 = 9. A proc of 0 overrides them all.
int bandCodeOf(const BandSettings& s) noexcept
{
    using namespace BandCode;
    if (s.proc == 0) return ProcOff;
    return (s.lowShelfActive ? s.lowOn * LowShelf : s.lowOn * LowBell) +
           (s.highShelf ? s.highOn * HighShelf : s.highOn * HighBell) + s.midOn * MidBell;
}

// The selected bands' voicings, reshaped by their neighbours where two or three are on.
struct Bands
{
    bool hasLow, hasMid, hasHigh, lowIsShelf, highIsShelf;
    int count;
    Voicing low, mid, high;
    // Skirt shapes; (0, 1) leaves a band as voiced.
    double lowMix = 0.0, lowRatio = 1.0, highMix = 0.0, highRatio = 1.0;
    double midHpMix = 0.0, midHpRatio = 1.0, midLpMix = 0.0, midLpRatio = 1.0;
};

Bands voice(const BandSettings& s, int code) noexcept
{
    using namespace BandCode;
    // Bands that are not selected keep a default Voicing, so the has flags must be tested before
    // low, mid or high is read.
    Bands b;
    b.hasLow = (code & (LowShelf | LowBell)) != 0;
    b.hasMid = (code & MidBell) != 0;
    b.hasHigh = (code & (HighShelf | HighBell)) != 0;
    b.lowIsShelf = (code & LowShelf) != 0;
    b.highIsShelf = (code & HighShelf) != 0;
    b.count = (b.hasLow ? 1 : 0) + (b.hasMid ? 1 : 0) + (b.hasHigh ? 1 : 0);
    const double dLow = s.lowGainDb;
    const double dMid = s.midGainDb;
    const double dHigh = s.highGainDb;
    if (b.hasLow)
        b.low = b.lowIsShelf ? voiceLowShelf(s.lowFrequency, dLow) : voiceLowBell(s.lowFrequency, dLow);
    if (b.hasMid) b.mid = voiceMidBell(s.midFrequency, dMid);
    if (b.hasHigh)
        b.high =
            b.highIsShelf ? voiceHighShelf(s.highFrequency, dHigh) : voiceHighBell(s.highFrequency, dHigh);
    return b;
}

// Two or three bands: each one's skirts, q, gain and (shelves) frequency move with its neighbours.
void interact(const BandSettings& s, int code, Bands& b) noexcept
{
    // The low and high bands against their neighbours: their r and the neighbours' dB.
    double lowR = 0.0, lowOther = 0.0, highR = 0.0, highOther = 0.0;
    // With three bands the mid is the neighbour of both outer ones, and the far band adds a
    // half-weighted term to the ratio. For 100, 1000 and 5000 Hz, lowR is 0.1 + 0.01 = 0.11 and
    // highR is 1050 / 5000 = 0.21.
    if (b.count == 3)
    {
        lowR = s.lowFrequency / s.midFrequency + 0.5 * s.lowFrequency / s.highFrequency;
        highR = (s.midFrequency + 0.5 * s.lowFrequency) / s.highFrequency;
        lowOther = s.midGainDb;
        highOther = s.midGainDb;
    }
    else if (b.hasLow && b.hasHigh)
    {
        lowR = highR = s.lowFrequency / s.highFrequency;
        // Two shelves see each other's voiced gains; a pairing that includes a bell uses the gains
        // as set.
        if (code == (BandCode::LowShelf | BandCode::HighShelf))
        {
            lowOther = b.high.gainDb;
            highOther = b.low.gainDb;
        }
        else
        {
            lowOther = s.highGainDb;
            highOther = s.lowGainDb;
        }
    }
    else if (b.hasLow)
    {
        // There is no high band here and the count is above one, so the partner must be the mid.
        // The last branch relies on the same reasoning, which is why a single band must not reach
        // this function.
        lowR = s.lowFrequency / s.midFrequency;
        lowOther = s.midGainDb;
    }
    else
    {
        highR = s.midFrequency / s.highFrequency;
        highOther = s.midGainDb;
    }

    if (b.hasMid)
    {
        if (b.hasHigh)
        {
            // The high neighbour shapes the mid's low-pass skirt and the low neighbour its
            // high-pass skirt. The order matters: the second call starts from the q and gain that
            // the first one moved.
            const BandInteraction a =
                interactBell(s.midFrequency / s.highFrequency, b.mid.q, b.mid.gainDb, s.highGainDb);
            b.midLpMix = a.mix;
            b.midLpRatio = a.ratio;
        }
        if (b.hasLow)
        {
            const BandInteraction a =
                interactBell(s.lowFrequency / s.midFrequency, b.mid.q, b.mid.gainDb, s.lowGainDb);
            b.midHpMix = a.mix;
            // The fit's ratio is used as it stands for a skirt on the upper side and inverted for
            // one on the lower side, so 0.8 becomes 1.25.
            b.midHpRatio = 1.0 / a.ratio;
        }
    }
    if (b.hasLow)
    {
        if (b.lowIsShelf)
        {
            const BandInteraction a = interactShelf(lowR, b.low.gainDb, lowOther);
            b.low.frequency = b.low.frequency * a.c;
            b.lowMix = a.mix;
            b.lowRatio = a.ratio;
        }
        else
        {
            const BandInteraction a = interactBell(lowR, b.low.q, b.low.gainDb, lowOther);
            b.lowMix = a.mix;
            b.lowRatio = a.ratio;
        }
    }
    if (b.hasHigh)
    {
        if (b.highIsShelf)
        {
            const BandInteraction a = interactShelf(highR, b.high.gainDb, highOther);
            // The mirror of the low shelf, whose frequency is multiplied: with c = 1.1 a low shelf
            // goes from 100 to 110 Hz, a high shelf from 1100 to 1000 Hz.
            b.high.frequency = b.high.frequency / a.c;
            b.highMix = a.mix;
            b.highRatio = 1.0 / a.ratio;
        }
        else
        {
            const BandInteraction a = interactBell(highR, b.high.q, b.high.gainDb, highOther);
            b.highMix = a.mix;
            b.highRatio = 1.0 / a.ratio;
        }
    }
}

// The output gain target and the roll-off amount from the selected bands' voicings.
void outputAndRollOff(int code, const Bands& b, BandPlan& plan) noexcept
{
    if (b.count == 1)
    {
        const Voicing& only = b.hasLow ? b.low : (b.hasMid ? b.mid : b.high);
        plan.outputGainTarget = only.outputGain;
        plan.topRollOffAmount = only.rollOff;
    }
    else if (b.count == 3)
    {
        // The weight is 0.33, not a third: three output gains of 1 give 0.99.
        plan.outputGainTarget = (b.high.outputGain + b.mid.outputGain + b.low.outputGain) * 0.33;
        plan.topRollOffAmount = (b.high.rollOff + b.mid.rollOff + b.low.rollOff) * 0.33;
    }
    else
    {
        // Two bands are on, so the mid stands in for whichever outer band is absent. Apart from
        // the low shelf with mid bell, the output gain is the geometric mean: 2 and 0.5 give 1.
        const Voicing& upper = b.hasHigh ? b.high : b.mid;
        const Voicing& lower = b.hasLow ? b.low : b.mid;
        if (code == (BandCode::LowShelf | BandCode::MidBell))
            plan.outputGainTarget = 0.2 * b.mid.outputGain + 0.8 * b.low.outputGain;
        else
            plan.outputGainTarget = std::sqrt(upper.outputGain * lower.outputGain);
        plan.topRollOffAmount = 0.4 * upper.rollOff + 0.7 * lower.rollOff;
    }
}
} // namespace

BandPlan planBands(const BandSettings& s) noexcept
{
    BandPlan plan;
    plan.bandCode = bandCodeOf(s);
    // The selected bands' targets are replaced by their voiced gains below.
    plan.lowGainTarget = std::pow(10.0, s.lowGainDb * kUnvoicedDbExponent);
    plan.midGainTarget = std::pow(10.0, s.midGainDb * kUnvoicedDbExponent);
    plan.highGainTarget = std::pow(10.0, s.highGainDb * kUnvoicedDbExponent);
    // With no band to voice, the plan keeps the unvoiced gain targets and the default filter
    // shapes.
    if (plan.bandCode == BandCode::None || plan.bandCode == BandCode::ProcOff)
    {
        plan.topRollOffAmount = plan.bandCode == BandCode::None ? 0.6 : 0.9;
        plan.outputGainTarget = 1.0;
        return plan;
    }

    Bands b = voice(s, plan.bandCode);
    if (b.count > 1) interact(s, plan.bandCode, b);
    outputAndRollOff(plan.bandCode, b, plan);

    if (b.hasHigh)
    {
        // Voiced gains use the true dB scale, so 20 dB becomes 10; the unvoiced target above would
        // be 10^1.02.
        plan.highGainTarget = std::pow(10.0, b.high.gainDb / 20.0);
        if (b.highIsShelf)
            plan.highShelf = ShelfPlan{b.high.frequency, b.highMix, b.highRatio};
        else
            plan.highBell = BellPlan{b.high, b.highMix, b.highRatio, 0.0, 1.0};
    }
    if (b.hasMid)
    {
        plan.midGainTarget = std::pow(10.0, b.mid.gainDb / 20.0);
        // The mid can have neighbours on both sides and fills in both skirts. An outer bell has
        // them on one side, so its other skirt gets the neutral (0, 1).
        plan.midBell = BellPlan{b.mid, b.midHpMix, b.midHpRatio, b.midLpMix, b.midLpRatio};
    }
    if (b.hasLow)
    {
        plan.lowGainTarget = std::pow(10.0, b.low.gainDb / 20.0);
        if (b.lowIsShelf)
            plan.lowShelf = ShelfPlan{b.low.frequency, b.lowMix, b.lowRatio};
        else
            plan.lowBell = BellPlan{b.low, 0.0, 1.0, b.lowMix, b.lowRatio};
    }
    return plan;
}
