// The equaliser module's block processing against a plain sample-by-sample chain written in the
// module's documented order, on copies of the module's own sections: the two must agree bit for
// bit for every band code, with and without the circuit models, with disabled sections, across
// block sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "dsp/circuits/CircuitModels.h"
#include "dsp/modules/OroModule.h"
#include "dsp/modules/OroModuleKernels.h"
#include "tests/dsp/DspTestUtil.h"
#include "tests/dsp/ModuleControls.h"

using namespace dsptest;

namespace
{
double shape(double x)
{
    const double b = x >= 0.0 ? x : -x;
    const double y = b <= 20.37 ? b * (0.998081 + b * (0.000705321 - b * 0.000824844))
                                : (b - 20.37) * 0.00333 + 13.65177389380577;
    return x >= 0.0 ? y : -y;
}

double amp(double x, double k, double bias)
{
    double y = x / (std::fabs(x + bias) * k + 1.0);
    if (std::fabs(y) > 2.8)
    {
        const double t = std::fabs(y) - 2.8;
        // pointEightPower: the module's 0.8^t, within an ulp of std::pow (tested on its own).
        const double m = std::fabs(y) < 7.0 ? 2.8 + pointEightPower(t) * t : 2.8 + std::pow(0.8, 4.2) * t;
        y = y < 0.0 ? -m : m;
    }
    return y;
}

// One sample through a copy of the module's state, stage by stage.
double referenceSample(OroState& m, double x)
{
    if (m.inputTransformer)
    {
        const double lo = m.inputLowPass.processSample(x);
        const double hi = m.inputHighPass.processSample(x);
        x = hi + shape(lo);
    }
    x = m.dcBlocker.processSample(x);
    x = m.topRollOff.first.processSample(x);
    x = m.topRollOff.second.processSample(x);
    if (m.proc)
    {
        if (m.rampCount > 0)
        {
            m.lowGain += m.lowStep;
            m.midGain += m.midStep;
            m.highGain += m.highStep;
            m.outputGain += m.outputStep;
            --m.rampCount;
        }
        else
        {
            m.lowGain = m.lowGainTarget;
            m.midGain = m.midGainTarget;
            m.highGain = m.highGainTarget;
            m.outputGain = m.outputGainTarget;
        }
        const int code = m.bandCode;
        if (code != 0)
        {
            if (code & 2) x = x - (1.0 - m.highGain) * m.highShelfBand.processSample(x);
            if (code & 16) x = x - (1.0 - m.highGain) * m.highBell.processSample(x);
            if (code & 8) x = x - (1.0 - m.midGain) * m.midBell.processSample(x);
            if (code & 1) x = x - (1.0 - m.lowGain) * m.lowShelfBand.processSample(x);
            if (code & 4) x = x - (1.0 - m.lowGain) * m.lowBell.processSample(x);
            x = x * m.outputGain;
        }
    }
    if (m.ampOn) x = amp(x, m.ampK, m.ampBias);
    if (m.outputTransformer)
    {
        const double s = 0.05 * x;
        const double lo = m.outputLowPass.processSample(s);
        const double hi = m.outputHighPass.processSample(s);
        x = (hi + shape(lo)) * 20.0;
    }
    return x;
}

struct Settings
{
    int lowStep, lowShelf, midStep, highStep, highShelf, proc;
};
} // namespace

TEST(OroModuleChain, BlocksMatchTheSampleChainBitForBit)
{
    const Settings settings[] = {
        {0, 0, 0, 0, 0, 1}, {8, 1, 0, 0, 0, 1}, {0, 0, 0, 3, 1, 1}, {6, 1, 0, 2, 1, 1}, {6, 0, 0, 0, 0, 1},
        {6, 0, 0, 2, 1, 1}, {0, 0, 4, 0, 0, 1}, {5, 1, 4, 0, 0, 1}, {0, 0, 4, 2, 1, 1}, {5, 1, 4, 2, 1, 1},
        {2, 0, 4, 0, 0, 1}, {2, 0, 4, 2, 1, 1}, {0, 0, 0, 9, 0, 1}, {5, 1, 0, 9, 0, 1}, {9, 0, 0, 9, 0, 1},
        {0, 0, 1, 9, 0, 1}, {4, 1, 3, 7, 0, 1}, {1, 0, 8, 8, 0, 1}, {1, 0, 8, 8, 0, 0},
    };
    int codesSeen = 0;
    for (const Settings& s : settings)
    {
        for (int models = 0; models < 5; ++models)
        {
            OroModule m;
            m.prepare(176400.0);
            setLowShelf(m, s.lowShelf);
            setLowFrequency(m, s.lowStep / 9.0);
            setLowGain(m, 0.8);
            setMidFrequency(m, s.midStep / 9.0);
            setMidGain(m, 0.2);
            setHighShelf(m, s.highShelf);
            setHighFrequency(m, s.highStep / 9.0);
            setHighGain(m, 0.7); // the ramps run during the comparison
            setProc(m, s.proc);
            setTransformers(m, models == 4 || (models & 1), models == 4 || ((models >> 1) & 1));
            setAmpDisabled(m, models == 2 ? 1.0 : 0.0);
            // Sections switched off behind the module's back take the one-by-one path: the kernels
            // alone, on a copy of the module's state.
            OroState tweaked = m.state();
            if (models == 4)
            {
                tweaked.dcBlocker.disable();
                tweaked.outputHighPass.disable();
                tweaked.midBell.lowPass.disable();
                tweaked.lowShelfBand.second.disable();
            }
            const OroState& state = models == 4 ? tweaked : m.state();
            codesSeen |= 1 << (state.bandCode % 32) | (state.bandCode == 32 ? 1 << 31 : 0);
            OroState reference = state;

            std::vector<double> x = noise(5000, static_cast<unsigned>(s.lowStep * 10 + models));
            for (double& v : x)
                v *= 4.0; // into the amplifier's limiter now and then
            std::vector<double> y = x;
            for (size_t at = 0, n = 1; at < y.size(); at += n, n = n % 64 + 1)
            {
                const int count = static_cast<int>(std::min(n, y.size() - at));
                if (models == 4)
                    OroModuleKernels::process(tweaked, y.data() + at, count);
                else
                    m.process(y.data() + at, count);
            }
            for (size_t i = 0; i < x.size(); ++i)
                ASSERT_EQ(y[i], referenceSample(reference, x[i]))
                    << "band code " << state.bandCode << ", models " << models << ", sample " << i;
            EXPECT_EQ(state.midGain, reference.midGain);
            EXPECT_EQ(state.midBell.bandPass.y1, reference.midBell.bandPass.y1);
            EXPECT_EQ(state.outputHighPass.x2, reference.outputHighPass.x2);
        }
    }
    // Every band code that occurs was compared.
    for (int code : {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 14, 16, 17, 20, 24, 25, 28})
        EXPECT_TRUE(codesSeen & (1 << code)) << code;
    EXPECT_TRUE(codesSeen & (1 << 31));
}

namespace
{
// A module at the internal rate of 44.1 kHz with the given bands, gain values and circuit models
// (bit 0 input transformer, bit 1 output transformer, bit 2 amplifier out of circuit).
OroModule configured(const Settings& s, double lowGain, double midGain, double highGain, int models)
{
    OroModule m;
    m.prepare(176400.0);
    setLowShelf(m, s.lowShelf);
    setLowFrequency(m, s.lowStep / 9.0);
    setLowGain(m, lowGain);
    setMidFrequency(m, s.midStep / 9.0);
    setMidGain(m, midGain);
    setHighShelf(m, s.highShelf);
    setHighFrequency(m, s.highStep / 9.0);
    setHighGain(m, highGain);
    setProc(m, s.proc);
    setTransformers(m, models & 1, (models >> 1) & 1);
    setAmpDisabled(m, (models >> 2) & 1);
    return m;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct PairCase
{
    const char* name;
    Settings left, right;
    int leftModels, rightModels;
    double leftLevel, rightLevel;                      // noise amplitude per channel
    void (*tweak)(OroState& left, OroState& right);    // before the run, kernels only; may be null
    void (*midway)(OroModule& left, OroModule& right); // after half the samples, may be null
    bool infinityOnTheLeft = false;                    // one infinite sample in the left's noise
    bool settled = false;                              // gains at their targets, no ramp running
};
} // namespace

// Both channels in the lanes of one register give what each module gives on its own, bit for bit:
// outputs and the state left behind, whether the lanes share the vector path, fall back per lane
// (a section one side only cannot pipeline) or fall back whole (different band selections).
class OroModuleChainPaths : public WideVectorPaths
{
};
INSTANTIATE_TEST_SUITE_P(Paths, OroModuleChainPaths, ::testing::ValuesIn(dsptest::kVectorBits), pathName);

TEST_P(OroModuleChainPaths, PairEqualsTwoSingleChannelsBitForBit)
{
    const Settings threeBells{4, 0, 4, 7, 0, 1}, shelves{5, 1, 0, 2, 1, 1}, lowOnly{6, 0, 0, 0, 0, 1};
    const Settings highMid{0, 0, 3, 6, 0, 1}, bellsOverShelf{7, 1, 5, 4, 0, 1};
    const PairCase cases[] = {
        {"same bands, different gains, limiter on the left only", threeBells, threeBells, 3, 3, 6.0, 0.5,
         nullptr, nullptr},
        {"shelves, models off", shelves, shelves, 0, 0, 1.0, 1.0, nullptr, nullptr},
        {"shelves, amplifier out of circuit", shelves, shelves, 3 | 4, 3 | 4, 2.0, 1.0, nullptr, nullptr},
        {"different band selections", threeBells, shelves, 3, 3, 1.0, 1.0, nullptr, nullptr},
        {"different transformers", lowOnly, lowOnly, 1, 2, 1.0, 1.0, nullptr, nullptr},
        {"amplifier out of circuit on the right only", lowOnly, lowOnly, 3, 3 | 4, 6.0, 6.0, nullptr,
         nullptr},
        {"bands processed off on both",
         {4, 0, 4, 7, 0, 0},
         {4, 0, 4, 7, 0, 0},
         3,
         3,
         1.0,
         1.0,
         nullptr,
         nullptr},
        {"a shelf of another type on the right",
         {0, 0, 0, 2, 1, 1},
         {0, 0, 0, 2, 1, 1},
         3,
         3,
         1.0,
         1.0,
         [](OroState&, OroState& r)
         {
             r.highShelfBand.main.type = r.highShelfBand.main.type == FilterType::OnePoleLowPass
                                             ? FilterType::FirstOrderHighPass
                                             : FilterType::OnePoleLowPass;
             r.highShelfBand.main.update();
         },
         nullptr},
        {"sections switched off on one side", threeBells, threeBells, 3, 3, 1.0, 1.0,
         [](OroState& l, OroState& r)
         {
             l.dcBlocker.disable();
             r.midBell.lowPass.disable();
             r.outputHighPass.disable();
         },
         nullptr},
        {"a gain ramp restarted on one side midway", threeBells, threeBells, 3, 3, 1.0, 1.0, nullptr,
         [](OroModule& l, OroModule&) { setMidGain(l, 0.9); }},
        {"a band switched on one side midway", threeBells, threeBells, 3, 3, 1.0, 1.0, nullptr,
         [](OroModule&, OroModule& r) { setHighFrequency(r, 0.0); }},
        // A module with its processing off keeps its ramp waiting beside one that runs its own.
        {"processing off on the right, on again midway", threeBells, {4, 0, 4, 7, 0, 0}, 3, 3, 1.0, 1.0,
         nullptr, [](OroModule&, OroModule& r) { setProc(r, 1); }},
        {"processing off on the left, a ramp restarted on the right midway", {4, 0, 4, 7, 0, 0}, shelves, 3, 3,
         2.0, 1.0, nullptr, [](OroModule&, OroModule& r) { setMidGain(r, 0.9); }},
        {"settled, processing off on the left", {4, 0, 4, 7, 0, 0}, threeBells, 3, 3, 6.0, 1.0, nullptr, nullptr,
         false, true},
        {"levels where the denormal guards round and flush", shelves, threeBells, 3, 3, 1e-40, 1e-48, nullptr,
         nullptr},
        {"an infinite sample on the left", threeBells, threeBells, 3, 3, 1.0, 1.0, nullptr, nullptr, true},
        // Settled gains let the high and mid bells of both channels run together.
        {"settled three bells, limiter on the left", threeBells, threeBells, 3, 3, 6.0, 0.5, nullptr, nullptr,
         false, true},
        {"settled high and mid bells only", highMid, highMid, 1, 2, 1.0, 1.0, nullptr, nullptr, false, true},
        {"settled bells over a low shelf", bellsOverShelf, bellsOverShelf, 3, 3, 1.0, 1.0, nullptr, nullptr,
         false, true},
        {"settled, then a ramp restarted midway", threeBells, threeBells, 3, 3, 1.0, 1.0, nullptr,
         [](OroModule& l, OroModule&) { setMidGain(l, 0.9); }, false, true},
        {"settled, levels where the denormal guards round and flush", threeBells, threeBells, 3, 3, 1e-40,
         1e-48, nullptr, nullptr, false, true},
        {"settled, an infinite sample on the left", threeBells, threeBells, 3, 3, 1.0, 1.0, nullptr, nullptr,
         true, true},
        {"settled, a mid bell section switched off on one side", threeBells, threeBells, 3, 3, 1.0, 1.0,
         [](OroState&, OroState& r) { r.midBell.highPass.disable(); }, nullptr, false, true},
    };
    int caseIndex = 0;
    for (const PairCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        OroModule left = configured(c.left, 0.8, 0.2, 0.7, c.leftModels);
        OroModule right = configured(c.right, 0.3, 0.65, 0.45, c.rightModels);
        if (c.settled)
        {
            left.prepare(176400.0);
            right.prepare(176400.0);
        }
        // A tweaked state runs through the kernels alone; the modules otherwise.
        OroState tweakedLeft = left.state(), tweakedRight = right.state();
        if (c.tweak) c.tweak(tweakedLeft, tweakedRight);
        OroModule refLeft = left, refRight = right;
        OroState tweakedRefLeft = tweakedLeft, tweakedRefRight = tweakedRight;

        const int n = 6000;
        std::vector<double> l = noise(n, 100 + caseIndex), r = noise(n, 200 + caseIndex);
        for (int i = 0; i < n; ++i)
        {
            l[i] *= c.leftLevel;
            r[i] *= c.rightLevel;
        }
        if (c.infinityOnTheLeft) l[1234] = INFINITY;
        std::vector<double> refL = l, refR = r;

        inGrowingBlocks(
            n,
            [&](int at, int count)
            {
                if (c.tweak)
                {
                    OroModuleKernels::processPair(tweakedLeft, tweakedRight, l.data() + at, r.data() + at, count);
                    OroModuleKernels::process(tweakedRefLeft, refL.data() + at, count);
                    OroModuleKernels::process(tweakedRefRight, refR.data() + at, count);
                    return;
                }
                OroModule::processPair(left, right, l.data() + at, r.data() + at, count);
                refLeft.process(refL.data() + at, count);
                refRight.process(refR.data() + at, count);
            },
            [&]
            {
                if (c.midway)
                {
                    c.midway(left, right);
                    c.midway(refLeft, refRight);
                }
            });
        for (int i = 0; i < n; ++i)
        {
            ASSERT_FALSE(isSubnormal(l[i]) || isSubnormal(r[i])) << i;
            ASSERT_TRUE(sameBits(l[i], refL[i])) << "left sample " << i << ": " << l[i] << " vs " << refL[i];
            ASSERT_TRUE(sameBits(r[i], refR[i])) << "right sample " << i << ": " << r[i] << " vs " << refR[i];
        }
        const OroState* const results[2][2] = {
            {c.tweak ? &tweakedLeft : &left.state(), c.tweak ? &tweakedRefLeft : &refLeft.state()},
            {c.tweak ? &tweakedRight : &right.state(), c.tweak ? &tweakedRefRight : &refRight.state()}};
        for (const auto& [a, b] : results)
        {
            const FilterSection* sections[][2] = {
                {&a->inputLowPass, &b->inputLowPass},
                {&a->inputHighPass, &b->inputHighPass},
                {&a->dcBlocker, &b->dcBlocker},
                {&a->topRollOff.second, &b->topRollOff.second},
                {&a->midBell.bandPass, &b->midBell.bandPass},
                {&a->midBell.highPass, &b->midBell.highPass},
                {&a->lowShelfBand.main, &b->lowShelfBand.main},
                {&a->highShelfBand.second, &b->highShelfBand.second},
                {&a->outputLowPass, &b->outputLowPass},
                {&a->outputHighPass, &b->outputHighPass},
            };
            for (const auto& s : sections)
            {
                EXPECT_TRUE(sameBits(s[0]->x1, s[1]->x1) && sameBits(s[0]->x2, s[1]->x2) &&
                            sameBits(s[0]->y1, s[1]->y1) && sameBits(s[0]->y2, s[1]->y2));
            }
            EXPECT_EQ(a->rampCount, b->rampCount);
            EXPECT_TRUE(sameBits(a->midGain, b->midGain) && sameBits(a->outputGain, b->outputGain));
        }
        ++caseIndex;
    }
}

// The front stages' steady steps take a short way only while no filter output is below 2^-64
// and the input transformer's low-pass stays on the cubic part of its shape. Signals that leave
// either, in one lane or in both, with and without the input transformer, still give the sample
// chain's values bit for bit.
TEST_P(OroModuleChainPaths, FrontStagesMatchTheSampleChainAtEveryLevel)
{
    const int n = 4000;
    const double pi = 3.141592653589793;
    const auto signal = [&](int kind)
    {
        std::vector<double> x = noise(n, static_cast<unsigned>(70 + kind));
        for (int i = 0; i < n; ++i)
        {
            switch (kind)
            {
            case 0: // a loud 30 Hz tone: the low-pass goes past the cubic's end
                x[i] = 40.0 * std::sin(2.0 * pi * 30.0 * i / 176400.0) + x[i];
                break;
            case 1: // a fade through the flush level
                x[i] *= std::pow(10.0, -20.0 - 25.0 * i / n);
                break;
            case 2: // far below it
                x[i] *= 1e-40;
                break;
            case 3: // an ordinary level, then tiny, then silence
                x[i] *= i < n / 3 ? 0.5 : (i < 2 * n / 3 ? 1e-30 : 0.0);
                break;
            default: // an ordinary level with one infinite sample
                if (i == n / 2) x[i] = INFINITY;
                break;
            }
        }
        return x;
    };
    const std::pair<int, int> kinds[] = {{0, 0}, {0, 3}, {1, 1}, {1, 0}, {2, 3}, {3, 1}, {4, 0}, {3, 4}};
    for (int models : {3, 2})
        for (const auto& [leftKind, rightKind] : kinds)
        {
            SCOPED_TRACE(testing::Message()
                         << "models " << models << ", signals " << leftKind << " and " << rightKind);
            OroModule left = configured({4, 0, 4, 7, 0, 1}, 0.8, 0.2, 0.7, models);
            OroModule right = configured({4, 0, 4, 7, 0, 1}, 0.3, 0.65, 0.45, models);
            OroModule single = left;
            OroState refLeft = left.state(), refRight = right.state();
            const std::vector<double> l0 = signal(leftKind), r0 = signal(rightKind);
            std::vector<double> l = l0, r = r0, one = l0;
            for (int at = 0, size = 1; at < n; at += size, size = size % 64 + 1)
            {
                const int count = std::min(size, n - at);
                OroModule::processPair(left, right, l.data() + at, r.data() + at, count);
                single.process(one.data() + at, count);
            }
            for (int i = 0; i < n; ++i)
            {
                const double a = referenceSample(refLeft, l0[i]), b = referenceSample(refRight, r0[i]);
                ASSERT_TRUE(sameBits(one[i], a))
                    << "one channel, sample " << i << ": " << one[i] << " vs " << a;
                ASSERT_TRUE(sameBits(l[i], a)) << "left sample " << i << ": " << l[i] << " vs " << a;
                ASSERT_TRUE(sameBits(r[i], b)) << "right sample " << i << ": " << r[i] << " vs " << b;
            }
        }
}

#ifdef TEV_LANE_PAIR
namespace
{
// Every section of a module, for comparing what two runs leave behind.
std::vector<const FilterSection*> sectionsOf(const OroState& m)
{
    return {&m.inputLowPass,        &m.inputHighPass,      &m.outputLowPass,        &m.outputHighPass,
            &m.dcBlocker,           &m.topRollOff.first,   &m.topRollOff.second,    &m.lowShelfBand.main,
            &m.lowShelfBand.second, &m.highShelfBand.main, &m.highShelfBand.second, &m.midBell.bandPass,
            &m.midBell.highPass,    &m.midBell.lowPass,    &m.highBell.bandPass,    &m.highBell.highPass,
            &m.highBell.lowPass,    &m.lowBell.bandPass,   &m.lowBell.highPass,     &m.lowBell.lowPass};
}
} // namespace

// Two modules in series for both channels (the first modules with their input transformers, the
// second with their output transformers, as the processor routes them) give what each module
// gives on its own, bit for bit, and leave the same memories: where the four run side by side,
// whatever band each of the four selects, with the limiter reached in some blocks and not in
// others, in blocks of every length from 1 sample.
TEST_P(OroModuleChainPaths, TwoModulesInSeriesEqualEachModuleOnItsOwnBitForBit)
{
    const Settings allShelves{5, 1, 4, 2, 1, 1}, lowBellHighShelf{2, 1, 4, 2, 1, 1},
        threeBells{4, 0, 4, 7, 0, 1};
    const Settings none{0, 0, 0, 0, 0, 1}, midOnly{0, 0, 4, 0, 0, 1}, lowShelfOnly{6, 1, 0, 0, 0, 1};
    const Settings highShelfOnly{0, 0, 0, 3, 1, 1}, shelves{5, 1, 0, 2, 1, 1}, lowest{9, 0, 8, 8, 0, 1};
    const Settings mixed{8, 1, 1, 9, 0, 1};
    const struct
    {
        const char* name;
        Settings first[2], second[2]; // left, right
        double loud, quiet;           // noise amplitude in the first and the second half
        int amplifierOut = 0;         // 4 takes the amplifiers out of circuit
        bool settled = true;
    } cases[] = {
        {"every shelf on, the right second module's low band a bell",
         {allShelves, allShelves},
         {allShelves, lowBellHighShelf},
         0.5,
         0.5},
        {"three bells everywhere, the limiter reached, then not",
         {threeBells, threeBells},
         {threeBells, threeBells},
         6.0,
         0.3},
        {"a band in some lanes only", {none, midOnly}, {lowShelfOnly, highShelfOnly}, 1.0, 1.0},
        {"every band mode across the lanes", {threeBells, shelves}, {lowest, mixed}, 6.0, 0.5},
        {"no band anywhere", {none, none}, {none, none}, 1.0, 1.0},
        {"amplifiers out of circuit", {allShelves, threeBells}, {mixed, allShelves}, 6.0, 0.5, 4},
        {"levels where the denormal guards round and flush",
         {allShelves, threeBells},
         {threeBells, mixed},
         1e-40,
         1e-48},
        {"processing off in one module of each pair, its ramp waiting",
         {threeBells, {4, 0, 4, 7, 0, 0}},
         {{5, 1, 4, 2, 1, 0}, allShelves},
         6.0,
         0.5},
        {"gains gliding, then settled",
         {allShelves, allShelves},
         {allShelves, lowBellHighShelf},
         0.5,
         2.0,
         0,
         false},
    };
    int seed = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OroModule modules[4] = {configured(c.first[0], 0.8, 0.2, 0.7, 1 | c.amplifierOut),
                                configured(c.first[1], 0.3, 0.65, 0.45, 1 | c.amplifierOut),
                                configured(c.second[0], 0.6, 0.9, 0.1, 2 | c.amplifierOut),
                                configured(c.second[1], 0.15, 0.4, 0.95, 2 | c.amplifierOut)};
        if (c.settled)
            for (OroModule& m : modules)
                m.prepare(176400.0);
        // Processing switched off once the gains settled: that module's ramp waits.
        const Settings* const chosen[4] = {&c.first[0], &c.first[1], &c.second[0], &c.second[1]};
        for (int k = 0; k < 4; ++k)
            if (!chosen[k]->proc) setProc(modules[k], false);
        OroModule alone[4] = {modules[0], modules[1], modules[2], modules[3]};

        const int n = 9000;
        std::vector<double> l = noise(n, 500 + seed), r = noise(n, 600 + seed);
        ++seed;
        for (int i = 0; i < n; ++i)
        {
            const double level = i < n / 2 ? c.loud : c.quiet;
            l[i] *= level;
            r[i] *= 0.8 * level;
        }
        std::vector<double> refL = l, refR = r;
        std::vector<LanePair> x(n);
        for (int i = 0; i < n; ++i)
            x[i] = Lanes<LanePair>::of(l[i], r[i]);
        inGrowingBlocks(
            n,
            [&](int at, int count)
            {
                OroModule::processTwoLanePairs(modules[0], modules[1], modules[2], modules[3], x.data() + at,
                                               count);
                alone[0].process(refL.data() + at, count);
                alone[2].process(refL.data() + at, count);
                alone[1].process(refR.data() + at, count);
                alone[3].process(refR.data() + at, count);
            },
            [] {});
        for (int i = 0; i < n; ++i)
        {
            const double a = Lanes<LanePair>::get(x[i], 0), b = Lanes<LanePair>::get(x[i], 1);
            ASSERT_TRUE(sameBits(a, refL[i])) << "left sample " << i << ": " << a << " vs " << refL[i];
            ASSERT_TRUE(sameBits(b, refR[i])) << "right sample " << i << ": " << b << " vs " << refR[i];
        }
        for (int m = 0; m < 4; ++m)
        {
            const std::vector<const FilterSection*> got = sectionsOf(modules[m].state()),
                                                    want = sectionsOf(alone[m].state());
            for (size_t s = 0; s < got.size(); ++s)
                EXPECT_TRUE(sameBits(got[s]->x1, want[s]->x1) && sameBits(got[s]->x2, want[s]->x2) &&
                            sameBits(got[s]->y1, want[s]->y1) && sameBits(got[s]->y2, want[s]->y2))
                    << "module " << m << ", section " << s;
            EXPECT_TRUE(sameBits(modules[m].state().outputGain, alone[m].state().outputGain)) << m;
        }
    }
}
#endif
