/*
 * Drives the equaliser module through its control setters and audio blocks, then checks its
 * exposed state or its output. The table tests build a fresh module for each row, so no setting
 * leaks into the next one. The ramp tests depend on exact sample counts, since gains and the ramp
 * counter move as audio is processed. The others compare output with stages run by hand or with a
 * scaled input, or look for subnormal numbers after a long silence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/circuits/CircuitModels.h"
#include "dsp/modules/KeloModule.h"
#include "dsp/modules/OroModule.h"
#include "tests/dsp/DspTestUtil.h"
#include "tests/dsp/ModuleControls.h"

using namespace dsptest;

namespace
{
// Normalised value of frequency-table index i.
double step(int i)
{
    // Spreads the ten table indices 0 to 9 evenly over 0..1, so index 4 becomes 0.444; scaling by
    // 9 and rounding gives 4 again.
    return i / 9.0;
}

void run(OroModule& m, std::vector<double>& x)
{
    // Processes in place in blocks of up to 64 samples. The last block is cut to what is left:
    // 13230 samples give 206 blocks of 64 and one of 46, so a ramp advances by exactly the number
    // of samples asked for.
    for (size_t at = 0; at < x.size(); at += 64)
        m.process(x.data() + at, static_cast<int>(std::min<size_t>(64, x.size() - at)));
}

void runSilence(OroModule& m, int samples)
{
    std::vector<double> x(samples, 0.0);
    run(m, x);
}
} // namespace

TEST(OroModule, FrequencySteps)
{
    struct Case
    {
        double v;
        double low, mid, high; // 0: the band is off
    };
    // -1.0 and 3.0 lie outside the normalised range and must act as the end steps, index 0 and
    // index 9. From index 1 upwards the frequencies fall.
    const Case cases[] = {
        {0.0, 0, 0, 0},
        {-1.0, 0, 0, 0},
        {step(1), 550, 5600, 28000},
        {step(4), 300, 3000, 17500},
        {step(6), 120, 1800, 12000},
        {0.5, 200, 2500, 14000}, // 4.5 + 0.5 gives index 5
        {step(9), 33, 680, 6800},
        {3.0, 33, 680, 6800},
    };
    for (const Case& c : cases)
    {
        OroModule m;
        // Parks the bands on index 5 first, which gives the off rows a known frequency to keep:
        // the 200, 2500 and 14000 Hz listed in previous.
        setLowFrequency(m, step(5));
        setMidFrequency(m, step(5));
        setHighFrequency(m, step(5));
        setLowFrequency(m, c.v);
        setMidFrequency(m, c.v);
        setHighFrequency(m, c.v);
        const double expected[3] = {c.low, c.mid, c.high};
        const int on[3] = {m.state().lowOn, m.state().midOn, m.state().highOn};
        const double f[3] = {m.state().lowFrequency, m.state().midFrequency, m.state().highFrequency};
        const double previous[3] = {200.0, 2500.0, 14000.0};
        for (int b = 0; b < 3; ++b)
        {
            if (expected[b] == 0.0)
            {
                EXPECT_EQ(on[b], 0) << c.v;
                EXPECT_EQ(f[b], previous[b]) << c.v; // the off step keeps the last frequency
            }
            else
            {
                EXPECT_EQ(on[b], 1) << c.v;
                EXPECT_EQ(f[b], expected[b]) << c.v;
            }
        }
    }
}

TEST(OroModule, GainSteps)
{
    struct Case
    {
        double v, db, target; // target: 10^(dB x 0.051), a dB scale stretched by 1.02
    };
    // The rows fit a range of -16 to +16 dB in 128 steps of 0.25 dB, rounded to the nearest.
    // 0.5039 x 128 = 64.499 falls to step 64, 0 dB, while 0.504 x 128 = 64.512 rises to step 65,
    // 0.25 dB.
    const Case cases[] = {
        {0.5, 0.0, 1.0},    {0.0, -16.0, 0.15275660582380726}, {1.0, 16.0, 6.5463617406727496},
        {0.5039, 0.0, 1.0}, {0.504, 0.25, 1.0297931531974433}, {0.25, -8.0, 0.39084089579240203}};
    for (const Case& c : cases)
    {
        OroModule m;
        setLowGain(m, c.v);
        setMidGain(m, c.v);
        setHighGain(m, c.v);
        EXPECT_EQ(m.state().lowGainDb, c.db) << c.v;
        EXPECT_EQ(m.state().midGainDb, c.db) << c.v;
        EXPECT_EQ(m.state().highGainDb, c.db) << c.v;
        // Unselected bands keep the stretched dB value as their target.
        EXPECT_NEAR(m.state().midGainTarget, c.target, 1e-15 * c.target) << c.v;
    }
}

TEST(OroModule, BandCodes)
{
    struct Case
    {
        int proc, lowStep, lowShelf, midStep, highStep, highShelf, code;
    };
    // The code is a sum of bits: 1 low shelf, 2 high shelf, 4 low bell, 8 mid, 16 high bell. Low
    // step 6 as a shelf, mid step 5 and high step 2 as a bell give 1 + 8 + 16 = 25. Proc off gives
    // 32 in place of the sum, not added to it. Low steps 1, 3 and 9 ask for a shelf and still
    // expect the bell's 4.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0, 0},  {1, 4, 1, 0, 0, 0, 1},  {1, 4, 0, 0, 0, 0, 4},  {1, 3, 1, 0, 0, 0, 4},
        {1, 8, 1, 0, 0, 0, 1},  {1, 9, 1, 0, 0, 0, 4},  {1, 1, 1, 0, 0, 0, 4},  {1, 0, 0, 5, 0, 0, 8},
        {1, 0, 0, 0, 3, 1, 2},  {1, 0, 0, 0, 3, 0, 16}, {1, 6, 1, 0, 2, 1, 3},  {1, 6, 0, 0, 2, 1, 6},
        {1, 6, 1, 5, 0, 0, 9},  {1, 0, 0, 5, 2, 1, 10}, {1, 6, 1, 5, 2, 1, 11}, {1, 6, 0, 5, 0, 0, 12},
        {1, 6, 0, 5, 2, 1, 14}, {1, 6, 1, 0, 2, 0, 17}, {1, 6, 0, 0, 2, 0, 20}, {1, 0, 0, 5, 2, 0, 24},
        {1, 6, 1, 5, 2, 0, 25}, {1, 6, 0, 5, 2, 0, 28}, {0, 6, 0, 5, 2, 0, 32},
    };
    for (const Case& c : cases)
    {
        OroModule m;
        setLowShelf(m, c.lowShelf);
        setLowFrequency(m, step(c.lowStep));
        setMidFrequency(m, step(c.midStep));
        setHighFrequency(m, step(c.highStep));
        setHighShelf(m, c.highShelf);
        setProc(m, c.proc);
        EXPECT_EQ(m.state().bandCode, c.code) << c.lowStep << " " << c.midStep << " " << c.highStep;
    }
}

TEST(OroModule, LowShelfOnlyBetween63And300Hz)
{
    OroModule m;
    setLowShelf(m, 1.0);
    setLowFrequency(m, step(4)); // 300 Hz
    EXPECT_EQ(m.state().bandCode, 1);
    setLowFrequency(m, step(3)); // 370 Hz: a bell whatever the switch says
    EXPECT_EQ(m.state().bandCode, 4);
    setLowFrequency(m, step(4));
    EXPECT_EQ(m.state().bandCode, 1);
    setLowShelf(m, 0.0);
    EXPECT_EQ(m.state().bandCode, 4);
    // The switch turned on at 370 Hz waits for a shelf step.
    setLowFrequency(m, step(3));
    setLowShelf(m, 1.0);
    EXPECT_EQ(m.state().lowShelfActive, 0);
    setLowFrequency(m, step(8)); // 63 Hz
    EXPECT_EQ(m.state().bandCode, 1);
}

// Gains ramp linearly over 0.15 s at the module rate and land on their targets.
TEST(OroModule, GainRampsReachTheirTargetsIn150ms)
{
    for (double rate : {96000.0, 176400.0})
    {
        OroModule m;
        setMidFrequency(m, step(5));
        m.prepare(rate);
        const unsigned length = static_cast<unsigned>(rate * 0.15);
        EXPECT_EQ(m.state().rampLength, length);
        EXPECT_EQ(m.state().rampCount, 0u); // no ramp after a rate change
        const double start = m.state().midGain;
        setMidGain(m, 1.0);
        const double target = m.state().midGainTarget;
        ASSERT_GT(target, 5.0);
        EXPECT_EQ(m.state().rampCount, length);
        runSilence(m, static_cast<int>(length / 2));
        EXPECT_NEAR(m.state().midGain, start + (target - start) * 0.5, 1e-9 * target) << rate;
        // Stops one sample before the end: at 96000 Hz the length is 14400, so 7200 and then 7199
        // samples leave a count of 1.
        runSilence(m, static_cast<int>(length - length / 2) - 1);
        EXPECT_EQ(m.state().rampCount, 1u);
        EXPECT_LT(m.state().midGain, target - 0.5 * m.state().midStep); // one step short
        runSilence(m, 1);
        EXPECT_EQ(m.state().rampCount, 0u);
        // Thousands of added steps gather rounding error, hence the tolerance here; the next
        // sample, with the count at zero, must put the exact target in place.
        EXPECT_NEAR(m.state().midGain, target, 1e-9 * target);
        runSilence(m, 1);
        EXPECT_EQ(m.state().midGain, target); // exactly on target once the ramp is over
    }
    OroModule m;
    m.prepare(176400.0);
    // Pins the length as a literal, 176400 x 0.15 = 26460, because the loop above computes its
    // expected value from the rate.
    EXPECT_EQ(m.state().rampLength, 26460u);
}

TEST(OroModule, RampRestartsFromTheValueReached)
{
    OroModule m;
    setMidFrequency(m, step(5));
    m.prepare(96000.0);
    setMidGain(m, 1.0);
    runSilence(m, 4800);
    const double reached = m.state().midGain;
    setMidGain(m, 0.0);
    EXPECT_EQ(m.state().rampCount, m.state().rampLength);
    // The new ramp spans the full length again and starts from the gain reached after 4800 of
    // 14400 samples. A step worked out from the old target would make the gain miss the new one.
    EXPECT_NEAR(m.state().midStep, (m.state().midGainTarget - reached) / m.state().rampLength, 1e-15);
    // Proc off holds the ramp where it is.
    setProc(m, false);
    const unsigned count = m.state().rampCount;
    const double held = m.state().midGain;
    runSilence(m, 640);
    EXPECT_EQ(m.state().rampCount, count);
    EXPECT_EQ(m.state().midGain, held);
}

// With proc off the fixed stages still colour the signal; the band stage is skipped entirely.
TEST(OroModule, ProcOffKeepsTheFixedStages)
{
    OroModule m;
    m.prepare(176400.0);
    setMidFrequency(m, step(5));
    setMidGain(m, 1.0);
    setProc(m, false);
    EXPECT_EQ(m.state().topRollOffAmount, 0.9);
    // The amount passes through a float: 0.9f widened to double is about 0.89999998, so an exact
    // comparison with 0.9 * 0.5 would fail.
    EXPECT_EQ(m.state().topRollOff.first.mix, static_cast<double>(0.9f) * 0.5);

    // The same stages run by hand, in the module's order.
    const FilterType onePole = FilterType::OnePoleLowPass, firstOrder = FilterType::FirstOrderHighPass;
    // Each low-pass and high-pass pair splits the signal at one corner, 50 Hz going in and 30 Hz
    // going out, so that the transformer curve is applied to the low-passed part alone.
    FilterSection inLp(176400.0, onePole, 50.0), inHp(176400.0, firstOrder, 50.0),
        outLp(176400.0, onePole, 30.0), outHp(176400.0, firstOrder, 30.0), dc(176400.0, firstOrder, 5.0);
    for (FilterSection* s : {&inLp, &inHp, &outLp, &outHp, &dc})
        s->enable();
    MixFilterSection r1(176400.0), r2(176400.0);
    for (MixFilterSection* r : {&r1, &r2})
    {
        r->setSampleRateClamped(176400.0);
        r->enable();
        r->setMix(static_cast<double>(0.9f) * 0.5);
    }
    // The amplifier constant as published (about 0.0030506097); the module's own, exact, below.
    EXPECT_NEAR(m.state().ampK, 0.0030506097, 1e-10);
    EXPECT_EQ(m.state().ampBias, 0.25);
    const double k = m.state().ampK;
    std::vector<double> x = noise(640, 21);
    for (double& v : x)
        v *= 3.0; // loud enough for the nonlinear stages to matter
    std::vector<double> y = x;
    run(m, y);
    for (size_t i = 0; i < x.size(); ++i)
    {
        double v = inHp.processSample(x[i]) + transformerShape(inLp.processSample(x[i]));
        v = dc.processSample(v);
        v = r1.processSample(v);
        v = r2.processSample(v);
        v = amplifierModel(v, k, 0.25);
        // 0.05 x 20 = 1 leaves the level of the linear path unchanged, while the output
        // transformer's curve is fed a signal 20 times smaller.
        const double s = 0.05 * v;
        v = (outHp.processSample(s) + transformerShape(outLp.processSample(s))) * 20.0;
        ASSERT_EQ(y[i], v) << i;
    }
}

TEST(OroModule, RoutingFlagsTakeTheModelsOut)
{
    OroModule m;
    m.prepare(176400.0);
    setTransformers(m, false, false);
    setAmpDisabled(m, 1.0);
    EXPECT_EQ(m.state().ampOn, 0);
    setProc(m, false);
    // What remains is linear: doubling the input doubles the output exactly.
    std::vector<double> a = noise(256, 4), b = a;
    for (double& v : b)
        v *= 2.0;
    // Copied before audio runs, so both modules start from the same settings and filter memories;
    // a second pass through one module would start from leftover memory.
    OroModule m2 = m;
    run(m, a);
    run(m2, b);
    // Exact equality is possible because a factor of 2 changes just the exponent of a double, so
    // linear filters round the same way in both runs. A factor such as 3 would need a tolerance.
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(b[i], 2.0 * a[i]);
    setAmpDisabled(m, 0.0);
    EXPECT_EQ(m.state().ampOn, 1);
}

// After a loud passage, a long silence through the drive module around two equaliser modules
// with every stage and three bands on leaves no subnormal number in the output, in any filter
// memory or in the gains.
TEST(OroModule, NoSubnormalsAfterLoudSignalAndSilence)
{
    KeloModule kelo;
    setDrive(kelo, 1.0);
    setHighPass(kelo, 0.1);
    set28k(kelo, 1.0);
    kelo.prepare(192000.0);
    OroModule first, second;
    for (OroModule* m : {&first, &second})
    {
        m->prepare(192000.0);
        setLowFrequency(*m, step(9));
        setLowGain(*m, 1.0);
        setMidFrequency(*m, step(8));
        setMidGain(*m, 0.0);
        setHighFrequency(*m, step(9));
        setHighGain(*m, 1.0);
        ASSERT_EQ(m->state().bandCode, 28);
    }
    auto chain = [&](double* x)
    {
        kelo.processPre(x, 64);
        first.process(x, 64);
        second.process(x, 64);
        kelo.processPost(x, 64);
    };
    std::vector<double> loud = noise(19200, 8);
    for (double& v : loud)
        v *= 8.0;
    for (size_t at = 0; at < loud.size(); at += 64)
        chain(loud.data() + at);
    bool sawSubnormal = false;
    std::vector<double> block(64);
    // 20 s of silence, 60000 blocks, gives slowly decaying filter memories time to shrink towards
    // the subnormal range.
    for (int i = 0; i < 192000 * 20 / 64; ++i)
    {
        std::fill(block.begin(), block.end(), 0.0);
        chain(block.data());
        for (double v : block)
            sawSubnormal = sawSubnormal || isSubnormal(v);
    }
    EXPECT_FALSE(sawSubnormal);
    for (const OroModule* m : {&first, &second})
    {
        // The shelf sections are inspected too, although band code 28 (4 + 8 + 16) selects bells.
        // Memories are read directly because a subnormal held in a filter need not show in the
        // output.
        std::vector<const FilterSection*> sections = {
            &m->state().inputLowPass,      &m->state().inputHighPass,       &m->state().outputLowPass,      &m->state().outputHighPass,
            &m->state().dcBlocker,         &m->state().topRollOff.first,    &m->state().topRollOff.second,  &m->state().lowBell.bandPass,
            &m->state().lowBell.highPass,  &m->state().lowBell.lowPass,     &m->state().midBell.bandPass,   &m->state().midBell.highPass,
            &m->state().midBell.lowPass,   &m->state().highBell.bandPass,   &m->state().highBell.highPass,  &m->state().highBell.lowPass,
            &m->state().lowShelfBand.main, &m->state().lowShelfBand.second, &m->state().highShelfBand.main, &m->state().highShelfBand.second};
        for (const FilterSection* s : sections)
            for (double v : {s->x1, s->x2, s->y1, s->y2})
                EXPECT_FALSE(isSubnormal(v));
        for (double v : {m->state().lowGain, m->state().midGain, m->state().highGain, m->state().outputGain, m->state().lowStep, m->state().midStep,
                         m->state().highStep, m->state().outputStep})
            EXPECT_FALSE(isSubnormal(v));
    }
    for (const FilterSection* s : {&kelo.state().highPass, &kelo.state().airBand})
        for (double v : {s->x1, s->x2, s->y1, s->y2})
            EXPECT_FALSE(isSubnormal(v));
    for (double v : {kelo.state().driveGainSmoothed, kelo.state().makeUpSmoothed, kelo.state().outputGainSmoothed})
        EXPECT_FALSE(isSubnormal(v));
}
