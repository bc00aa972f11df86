/*
 * Turns a band's frequency step and gain in dB into the numbers its filter runs on. A voicing
 * function finds the row for its step in a constant table, reduces the gain to a depth L on a
 * logarithmic scale, then fills a Voicing from one set of formulas for boosts and another for
 * cuts. Nothing is kept between calls, so the two arguments alone decide the result. Shelves shift
 * their frequency strongly with the size of a boost; bells stay near the step and also get a q.
 */
#include "dsp/modules/Voicing.h"

#include <cmath>

namespace
{
// 10^(x dB) as a linear factor.
double fromDb(double x) noexcept
{
    return std::pow(10.0, x / 20.0);
}

// Gain depth: 0 at 0 dB, 1 at plus or minus 16 dB.
double depthOf(double d) noexcept
{
    // The logarithm gives small gains more than their share: 3 dB yields log 4 / log 17 = 0.489,
    // not 3/16. The sign is lost here, so callers choose boost or cut coefficients themselves.
    return std::log10(std::fabs(d) + 1.0) / std::log10(17.0);
}

struct LowShelfRow
{
    double f, factor, boostOut, boostRoll, cutOut, cutRoll;
};

// Output gains are dB per unit of depth; roll-offs 0.8 - boostRoll L (boost), 0.8 + cutRoll L (cut).
constexpr LowShelfRow lowShelfRows[] = {
    {63.0, 0.92, 1.85, 0.79, -1.0, 0.88},   {82.0, 1.0, 1.55, 0.79, -1.1, 0.92},
    {120.0, 0.81, 1.55, 0.76, -1.41, 0.75}, {200.0, 0.98, 1.55, 0.79, -0.95, 0.92},
    {300.0, 1.0, 1.21, 0.79, -0.79, 0.85},
};

// The roll-off signs are the reverse of the low shelf's: boostRoll is added and cutRoll
// subtracted, so entries cannot move between the two tables unchanged.
struct HighShelfRow
{
    double f, factor, boostGain, boostOutCube, boostRoll, cutGain, cutOut, cutRoll;
};

// Boost output gain 10^(boostOutCube L^3 dB), roll-off 0.8 + boostRoll L; cut output gain
// 10^(cutOut L dB), roll-off 0.8 - cutRoll L.
constexpr HighShelfRow highShelfRows[] = {
    {6800.0, 1.0, 1.0611, 0.0, 0.23, 1.0, 0.2, 0.23},
    {8200.0, 0.94, 1.07, 0.0, 0.23, 1.0, 0.2, 0.23},
    {10000.0, 1.0, 1.0544, 0.32, 0.33, 0.978, 0.1, 0.33},
    {12000.0, 0.94, 1.0544, 0.0, 0.23, 0.978, 0.0, 0.23},
    {14000.0, 1.0, 1.06, 0.0, 0.23, 0.978, 0.0, 0.23},
    {17500.0, 0.92, 1.06, 0.0, 0.27, 0.955, 0.0, 0.23},
    {20000.0, 0.96, 1.06, 0.0, 0.33, 0.94, 0.0, 0.23},
    {24000.0, 0.96, 1.06, 0.0, 0.33, 0.958, 0.0, 0.23},
    {28000.0, 0.96, 1.04, 0.0, 0.33, 0.93, 0.0, 0.23},
};

struct LowBellRow
{
    double f, cutFreq, boostFreqA, boostFreqB, cutOut, boostOut, cutRoll, boostRoll;
};

// Boost frequency (A + B L) F; output gains in dB per unit depth; roll-offs 0.8 + cutRoll L and
// 0.8 - boostRoll L. The 120 Hz row's boost frequency is special-cased.
constexpr LowBellRow lowBellRows[] = {
    {33.0, 0.7, 0.74, 0.08, -1.18, 1.55, 1.02, 0.79},   {63.0, 0.74, 0.78, 0.12, -1.0, 1.85, 0.88, 0.79},
    {82.0, 0.82, 0.84, 0.12, -1.1, 1.55, 0.92, 0.79},   {120.0, 0.7, 0.7, 0.0, -1.41, 1.55, 0.75, 0.76},
    {200.0, 0.82, 0.9, 0.1, -0.95, 1.55, 0.92, 0.79},   {300.0, 0.84, 0.9, 0.08, -0.79, 1.21, 1.02, 0.79},
    {370.0, 0.84, 0.9, 0.08, -0.79, 1.12, 1.02, 0.79},  {430.0, 0.901, 0.901, 0.14, -0.79, 1.12, 0.83, 0.79},
    {550.0, 0.834, 0.83, 0.13, -1.1, 1.12, 0.75, 0.79},
};

// cutRoll multiplies the gain in dB, not the depth, hence its small values: 680 Hz at -16 dB gives
// 0.75 + 0.05625 * 16 = 1.65. boostRoll is added, so a negative entry lowers the roll-off: 0.75 -
// 0.74 = 0.01 at +16 dB.
struct MidBellRow
{
    double f, cutFreq, boostFreqA, boostFreqB, cutGain, boostGain, cutOut, boostOutCube, rollBase, cutRoll,
        boostRoll;
};

// Cut roll-off rollBase - cutRoll d, boost roll-off rollBase + boostRoll L; cut output gain
// 10^(cutOut L dB), boost 10^(boostOutCube L^3 dB).
constexpr MidBellRow midBellRows[] = {
    {680.0, 0.88, 0.89, 0.08, 1.0608, 0.98, -0.54, 1.09, 0.75, 0.05625, -0.74},
    {800.0, 0.88, 0.91, 0.08, 1.0608, 0.98, -0.54, 1.09, 0.75, 0.05625, -0.74},
    {1200.0, 0.88, 0.88, 0.08, 1.0608, 1.02, 0.0, 0.52, 0.75, 0.066875, -0.69},
    {1800.0, 0.88, 0.88, 0.08, 1.0608, 1.02, 0.0, 0.52, 0.75, 0.066875, -0.49},
    {2500.0, 0.94, 0.94, 0.08, 1.0608, 1.02, 0.0, 1.2, 0.75, 0.044375, -0.09},
    {3000.0, 0.96, 0.96, 0.04, 1.02, 0.97, 0.0, 1.66, 0.75, 0.02875, -0.09},
    {3800.0, 0.9, 0.92, 0.04, 1.01, 0.993, 0.0, 0.53, 0.8, 0.01, -0.01},
    {4600.0, 0.9, 0.92, 0.04, 1.01, 0.986, 0.2, 0.52, 0.8, 0.01625, 0.1},
    {5600.0, 0.9, 0.92, 0.04, 1.01, 0.986, 0.2, 0.92, 0.8, 0.01625, 0.9},
};

struct HighBellRow
{
    double f, cutFreq, boostFreqA, boostFreqB, cutGain, boostGain, cutOut, boostOutCube, cutRoll, boostRoll,
        qCut, qBoost;
    bool qCutStrict; // the cut q factor applies only below 0 dB
};

// Cut roll-off 0.8 - cutRoll d, boost roll-off 0.8 + boostRoll L.
constexpr HighBellRow highBellRows[] = {
    {6800.0, 0.925, 0.925, 0.041, 1.02, 1.0611, 0.2, 0.0, 0.015, 0.2, 1.1, 1.0, true},
    {8200.0, 0.9, 0.92, 0.04, 1.04, 0.99, 0.2, 0.52, 0.01625, 0.65, 1.1, 0.97, true},
    {10000.0, 0.9, 0.92, 0.04, 0.998, 0.99, 0.2, 0.52, 0.01625, 0.65, 1.1, 0.97, true},
    {12000.0, 0.876, 0.876, 0.04, 0.978, 1.0544, 0.0, 0.0, 0.01625, -0.07, 1.1, 0.999, false},
    {14000.0, 0.92, 0.92, 0.04, 0.978, 1.039, 0.0, 0.0, 0.01625, -0.08, 1.1, 1.05, false},
    {17500.0, 0.88, 0.88, 0.04, 0.955, 1.02, 0.0, 0.0, 0.01625, -0.08, 1.1, 1.0, false},
    {20000.0, 0.92, 0.92, 0.04, 0.94, 1.02, 0.0, 0.0, 0.01625, -0.08, 1.1, 1.0, false},
    {24000.0, 0.93, 0.93, 0.018, 0.958, 1.02, 0.0, 0.0, 0.01625, -0.08, 1.1, 0.99, false},
    {28000.0, 0.96, 0.96, 0.0, 0.93, 1.0, 0.0, 0.0, 0.01625, -0.08, 1.1, 0.99, false},
};

// The row for step f; an unknown step (never passed by the module) takes the last row.
template <typename Row, int N> const Row& rowFor(const Row (&rows)[N], double f) noexcept
{
    // Steps are compared exactly, so callers must pass the table's own values. A near miss such as
    // 64 Hz would take the last row's coefficients while the voicing function still scales by 64.
    for (const Row& row : rows)
        if (row.f == f) return row;
    return rows[N - 1];
}

// Raw bell q before the 0.96 factor: fixed for cuts, a parabola in u = d / 16 otherwise.
double bellQ(double d, double cutQ) noexcept
{
    const double u = d * 0.0625;
    // The parabola starts at 0.31 for 0 dB, dips to about 0.23 near 3.9 dB and climbs to 1.01 at
    // 16 dB. Zero takes the parabola, not cutQ.
    return d < 0.0 ? cutQ : 1.36 * u * u - 0.66 * u + 0.31;
}
} // namespace

Voicing voiceLowShelf(double fl, double d) noexcept
{
    const LowShelfRow& row = rowFor(lowShelfRows, fl);
    const double l = depthOf(d);
    Voicing v;
    v.gainDb = d;
    // Zero must go with the cuts, because the boost branch takes log(d), which has no finite value
    // at 0. The output gain (1) and roll-off (0.8) meet there from both sides, as L is 0.
    if (d <= 0.0)
    {
        v.frequency = fl * 6.75 * row.factor;
        v.outputGain = fromDb(row.cutOut * l);
        v.rollOff = 0.8 + row.cutRoll * l;
    }
    else
    {
        // The multiplier falls as the boost grows, from 6.55 at 1 dB to 1.003 at 16 dB, where the
        // 63 Hz step gives 63 * 1.003 * 0.92 = 58 Hz. It reaches zero near 26.4 dB, so d must stay
        // below that.
        v.frequency = fl * (6.54894 - 2.00016 * std::log(d)) * row.factor;
        v.outputGain = fromDb(row.boostOut * l);
        v.rollOff = 0.8 - row.boostRoll * l;
    }
    return v;
}

Voicing voiceHighShelf(double fh, double d) noexcept
{
    const HighShelfRow& row = rowFor(highShelfRows, fh);
    const double l = depthOf(d);
    Voicing v;
    if (d <= 0.0)
    {
        v.frequency = fh / 6.75 * row.factor;
        v.gainDb = d * row.cutGain;
        v.outputGain = fromDb(row.cutOut * l);
        v.rollOff = 0.8 - row.cutRoll * l;
    }
    else
    {
        // Divides where the low shelf multiplies, so the frequency climbs towards the step as the
        // boost grows: the 10000 Hz step gives 1527 Hz at 1 dB and 9967 Hz at 16 dB.
        v.frequency = fh / (6.54894 - 2.00016 * std::log(d)) * row.factor;
        v.gainDb = d * row.boostGain;
        // The cube keeps this gain tiny for small boosts: at 10000 Hz, 3 dB gives 0.32 * 0.117 =
        // 0.04 dB, against 0.32 dB at 16 dB.
        v.outputGain = fromDb(row.boostOutCube * (l * l * l));
        v.rollOff = 0.8 + row.boostRoll * l;
    }
    return v;
}

Voicing voiceLowBell(double fl, double d) noexcept
{
    const LowBellRow& row = rowFor(lowBellRows, fl);
    const double l = depthOf(d);
    const double u = d * 0.0625;
    Voicing v;
    // Zero counts as a boost here but as a cut in the test below. That matters only for the
    // frequency: at 0 dB the 33 Hz step sits at 0.74 * 33 = 24.4 Hz, while cuts use 0.7 * 33 =
    // 23.1 Hz.
    if (d < 0.0)
        v.frequency = row.cutFreq * fl;
    else if (fl == 120.0)
        v.frequency = (0.7 + (0.16 * u + 0.0000001) * u) * fl;
    else
        v.frequency = (row.boostFreqA + row.boostFreqB * l) * fl;
    if (d <= 0.0)
    {
        v.gainDb = 1.02 * d;
        v.outputGain = fromDb(row.cutOut * l);
        v.rollOff = 0.8 + row.cutRoll * l;
    }
    else
    {
        v.gainDb = 0.97 * d;
        v.outputGain = fromDb(row.boostOut * l);
        v.rollOff = 0.8 - row.boostRoll * l;
    }
    v.q = bellQ(d, 0.13) * 0.96;
    return v;
}

Voicing voiceMidBell(double fm, double d) noexcept
{
    const MidBellRow& row = rowFor(midBellRows, fm);
    const double l = depthOf(d);
    Voicing v;
    v.frequency = d < 0.0 ? row.cutFreq * fm : (row.boostFreqA + row.boostFreqB * l) * fm;
    if (d <= 0.0)
    {
        v.gainDb = row.cutGain * d;
        v.outputGain = fromDb(row.cutOut * l);
        v.rollOff = row.rollBase - row.cutRoll * d;
    }
    else
    {
        v.gainDb = row.boostGain * d;
        v.outputGain = fromDb(row.boostOutCube * (l * l * l));
        v.rollOff = row.rollBase + row.boostRoll * l;
    }
    v.q = bellQ(d, 0.1378) * 0.96;
    return v;
}

Voicing voiceHighBell(double fh, double d) noexcept
{
    const HighBellRow& row = rowFor(highBellRows, fh);
    const double l = depthOf(d);
    Voicing v;
    v.frequency = d < 0.0 ? row.cutFreq * fh : (row.boostFreqA + row.boostFreqB * l) * fh;
    if (d <= 0.0)
    {
        v.gainDb = row.cutGain * d;
        v.outputGain = fromDb(row.cutOut * l);
        v.rollOff = 0.8 - row.cutRoll * d;
    }
    else
    {
        v.gainDb = row.boostGain * d;
        v.outputGain = fromDb(row.boostOutCube * (l * l * l));
        v.rollOff = 0.8 + row.boostRoll * l;
    }
    // At exactly 0 dB this choice alone separates the rows: 6800 Hz takes qBoost, 0.31 * 0.96 *
    // 1.0 = 0.298, and 12000 Hz takes qCut, 0.31 * 0.96 * 1.1 = 0.327.
    const bool cutQ = row.qCutStrict ? d < 0.0 : d <= 0.0;
    v.q = bellQ(d, 0.1378) * 0.96 * (cutQ ? row.qCut : row.qBoost);
    return v;
}
