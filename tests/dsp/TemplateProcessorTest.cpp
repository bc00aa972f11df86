/*
 * Drives TemplateProcessor through its public calls and compares what comes out with tabulated
 * values or with a second run that has to agree. Most tests build a processor, set the rate, send
 * parameters by id as values in 0..1, and then either read module state back or run signals
 * through runStereo and runMono. Setting the rate also puts the gains at their targets and carries
 * out a pending polarity switch, so its place among the parameter calls decides whether gains
 * glide during the run. The StereoChain tests skip the oversampling and call the chain directly,
 * checking it bit for bit against copies of the processor's own modules run one after another. The
 * last tests feed NaN, infinities, huge values and long silence to check the filters' recovery and
 * their decay.
 */
#include "dsp/modules/KeloModule.h"
#include "dsp/modules/OroModule.h"
#include "dsp/TemplateProcessor.h"
#include "tests/dsp/DspTestUtil.h"
#include "tests/dsp/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cfenv>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace proctest;

namespace
{

// The rate is set before the caller sends parameters, so gains changed afterwards glide to their
// new values while the first samples run. A test that needs settled gains calls setSampleRate
// again after its parameters.
std::unique_ptr<TemplateProcessor> makeProcessor(double rate)
{
    auto p = std::make_unique<TemplateProcessor>();
    p->setSampleRate(rate);
    return p;
}

// ---- sample-rate set-up and latency report ----

TEST(ProcessorSetUp, NewProcessorReports120SamplesWithoutChange)
{
    // Read before any setSampleRate call: the processor already reports mode 2 and its 120
    // samples, but raises no change flag. Setting a rate raises the flag even when the latency
    // stays at 120, as RateChoosesModeAndLatency expects at 44100 Hz.
    TemplateProcessor p;
    EXPECT_EQ(p.latency(), 120);
    EXPECT_EQ(p.oversampling(), 2);
    EXPECT_FALSE(p.latencyChanged);
    EXPECT_TRUE(p.inputStereo);
    EXPECT_TRUE(p.outputStereo);
}

// Each threshold is tested from both sides: 88199.99 Hz still gives mode 2 and 88200 Hz mode 1,
// 176399 Hz still mode 1 and 176400 Hz mode 0.
TEST(ProcessorSetUp, RateChoosesModeAndLatency)
{
    const struct
    {
        double rate;
        int mode;
        // The internal rate is the host rate times 2 to the power of the mode: 44100 Hz in mode 2
        // runs at 4 * 44100 = 176400 Hz, 96000 Hz in mode 1 at 192000 Hz, and in mode 0 the two
        // rates are equal.
        double internal;
        // Latency in host samples depends on the mode alone. The milliseconds follow from it and
        // the host rate: 120 / 44100 s is 2.7210884 ms, 96 / 88200 s is 1.0884354 ms.
        int samples;
        float ms; // negative: not published
    } cases[] = {
        {44100.0, 2, 176400.0, 120, 2.7210884f}, {48000.0, 2, 192000.0, 120, 2.5f},
        {88199.99, 2, 352799.96, 120, -1.0f},    {88200.0, 1, 176400.0, 96, 1.0884354f},
        {96000.0, 1, 192000.0, 96, 1.0f},        {176399.0, 1, 352798.0, 96, -1.0f},
        {176400.0, 0, 176400.0, 0, 0.0f},        {192000.0, 0, 192000.0, 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        TemplateProcessor p;
        p.setSampleRate(c.rate);
        EXPECT_EQ(p.oversampling(), c.mode) << c.rate;
        EXPECT_DOUBLE_EQ(p.internalSampleRate(), c.internal) << c.rate;
        EXPECT_EQ(p.latency(), c.samples) << c.rate;
        if (c.ms >= 0.0f)
        {
            EXPECT_NEAR(p.latencyMilliseconds(), c.ms, 2e-7) << c.rate;
        }
        EXPECT_TRUE(p.latencyChanged) << c.rate;
        // The modules have to be prepared at the internal rate, not the host's, since their filter
        // coefficients depend on it. One module of each kind is read, with both channels
        // represented.
        EXPECT_DOUBLE_EQ(p.firstEqualiser(0).state().sampleRate, c.internal) << c.rate;
        EXPECT_DOUBLE_EQ(p.drive(1).state().sampleRate, c.internal) << c.rate;
        EXPECT_DOUBLE_EQ(p.secondEqualiser(1).state().sampleRate, c.internal) << c.rate;
    }
    // NaN compares false with every threshold, so this pins down the outcome: mode 2 with 120
    // samples, as for the low rates.
    TemplateProcessor nan;
    nan.setSampleRate(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.oversampling(), 2);
    EXPECT_EQ(nan.latency(), 120);
}

// The poll answers the latency in seconds, 120 / 44100 = 0.0027210884, and -1 once there is
// nothing to report. Nine polls carry the value and the tenth latches it. At 96000 Hz the answer
// is 96 / 96000 = 0.001 for as long as the test asks, and back at 44100 Hz the latency equals the
// latched one, so the first poll already gives -1.
TEST(ProcessorSetUp, PollCountsDownNineReportsThenLatches)
{
    TemplateProcessor p;
    p.setSampleRate(44100.0);
    for (int poll = 1; poll <= 9; ++poll)
        EXPECT_NEAR(p.pollLatencyChange(), 0.0027210884, 1e-10) << "poll " << poll;
    EXPECT_EQ(p.pollLatencyChange(), -1.0);
    EXPECT_EQ(p.pollLatencyChange(), -1.0);

    // A later change is answered on every poll and never latched...
    p.setSampleRate(96000.0);
    // Twenty-five polls go well past the nine after which the first report stopped, so a countdown
    // started again by the new rate would show up here.
    for (int poll = 0; poll < 25; ++poll)
        EXPECT_NEAR(p.pollLatencyChange(), 0.001, 1e-12);
    // ...until the latency is back at the latched one.
    p.setSampleRate(44100.0);
    EXPECT_EQ(p.pollLatencyChange(), -1.0);
}

// ---- parameter routing ----

TEST(ProcessorParameters, SwitchesRoundAsStored)
{
    using Read = int (*)(const TemplateProcessor&);
    // The readers capture nothing, so they convert to plain function pointers and fit in the table
    // beside the values. Each one turns its switch into an int, which lets a single comparison
    // serve both the modes and the on/off states.
    const Read mode = [](const TemplateProcessor& p) { return p.outputMode(); };
    const Read leftOn = [](const TemplateProcessor& p) { return int{p.channelOn(0)}; };
    const Read rightOn = [](const TemplateProcessor& p) { return int{p.channelOn(1)}; };
    // The transformer and amplifier switches act where the drive modules are on.
    const Read inputTransformer = [](const TemplateProcessor& p)
    { return int{p.firstEqualiser(0).settings().inputTransformer}; };
    const Read amplifier = [](const TemplateProcessor& p) { return int{p.secondEqualiser(1).settings().ampOn}; };
    // The mode is the value times 4, rounded: 0.37 gives 1.48 and so 1, while 0.375 gives 1.5 and
    // so 2. The switches turn at 0.5. Ids 1, 2, 19 and 20 work the other way round, a high value
    // switching their stage out, hence the expected 0 at 1.0.
    const struct
    {
        int id;
        float value;
        Read read;
        int expected;
        // Left false in the rows that do not name it. The rows for ids 19 and 20 need it, because
        // with the drive modules off the first module keeps its input transformer and the
        // amplifiers stay on whatever those ids say.
        bool driveFirst = false;
    } cases[] = {
        {3, 0.5f, mode, 2},
        {3, 0.37f, mode, 1},
        {3, 0.375f, mode, 2},
        {3, 0.0f, mode, 0},
        {3, 1.0f, mode, 4},
        {1, 0.49f, leftOn, 1},
        {1, 0.5f, leftOn, 0},
        {2, 1.0f, rightOn, 0},
        {4, 0.7f, [](const TemplateProcessor& p) { return int{p.midSideOn()}; }, 1},
        {19, 1.0f, inputTransformer, 0, true},
        {19, 0.4f, inputTransformer, 1, true},
        {20, 1.0f, amplifier, 0, true},
        {0, 0.2f, [](const TemplateProcessor& p) { return int{p.powerOn()}; }, 0},
        {5, 0.6f, [](const TemplateProcessor& p) { return int{p.driveOn()}; }, 1},
        {6, 0.9f, [](const TemplateProcessor& p) { return int{p.secondEqualiserOn()}; }, 1},
    };
    for (const auto& c : cases)
    {
        TemplateProcessor p;
        if (c.driveFirst) p.setParameter(5, 1.0f);
        p.setParameter(c.id, c.value);
        EXPECT_EQ(c.read(p), c.expected) << "id " << c.id << " value " << c.value;
    }
}

// Single changes with exact expected gains, followed by the neighbour that must not have moved.
// The values 0, 0.5 and 1 of the gain controls stand for -16, 0 and +16 dB, and 16 dB is a factor
// of 10^(16/20) = 10^0.8.
TEST(ProcessorParameters, ModuleParametersReachTheirChannelAndModule)
{
    TemplateProcessor p;
    p.setParameter(12, 0.5f);
    EXPECT_DOUBLE_EQ(p.drive(0).state().outputGain, 1.0);
    p.setParameter(13, 1.0f);
    EXPECT_DOUBLE_EQ(p.drive(1).state().outputGain, std::pow(10.0, 0.8));
    p.setParameter(12, 0.0f);
    EXPECT_DOUBLE_EQ(p.drive(0).state().outputGain, std::pow(10.0, -0.8));
    // Read again after the left gain moved to its other end, to show that the right module kept
    // the value it was given two calls earlier.
    EXPECT_DOUBLE_EQ(p.drive(1).state().outputGain, std::pow(10.0, 0.8));

    p.setParameter(9, 1.0f); // DriveR +16 dB
    EXPECT_DOUBLE_EQ(p.drive(1).state().driveGain, std::pow(10.0, 0.8));
    EXPECT_DOUBLE_EQ(p.drive(0).state().driveGain, 1.0);

    // Ids 22-39 address the first modules, 40-57 the second ones, even left and odd right.
    p.setParameter(31, 1.0f); // MFreqR
    p.setParameter(33, 1.0f); // MGainR
    p.setParameter(46, 0.0f); // LGainL2
    p.setParameter(23, 0.0f); // ProcR
    p.setParameter(52, 0.0f); // HShlfL2 stays off
    p.setParameter(53, 1.0f); // HShlfR2
    EXPECT_EQ(p.firstEqualiser(1).state().midOn, 1);
    EXPECT_DOUBLE_EQ(p.firstEqualiser(1).state().midGainDb, 16.0);
    EXPECT_EQ(p.firstEqualiser(0).state().midOn, 0);
    EXPECT_DOUBLE_EQ(p.secondEqualiser(0).state().lowGainDb, -16.0);
    EXPECT_DOUBLE_EQ(p.firstEqualiser(0).state().lowGainDb, 0.0);
    EXPECT_EQ(p.firstEqualiser(1).state().proc, 0);
    // With its processing off the module reports band code 32 although its middle band is on at
    // +16 dB. The band's own settings stay in the state, so they are still there when the
    // processing returns.
    EXPECT_EQ(p.firstEqualiser(1).state().bandCode, 32);
    EXPECT_EQ(p.firstEqualiser(0).state().proc, 1);
    EXPECT_EQ(p.secondEqualiser(1).state().highShelf, 1);
    EXPECT_EQ(p.secondEqualiser(0).state().highShelf, 0);
}

// Every id from 8 to 57 is set away from its default and read back from every module of its kind:
// only the module of its channel and place in the chain may change. Ids 8-17 set the drive modules
// and 22-39 the first equaliser modules, 40-57 the second ones, in the control order below; even ids
// the left channel, odd ones the right.
TEST(ProcessorParameters, EveryModuleIdReachesOnlyItsModuleAndChannel)
{
    using ReadDrive = double (*)(const KeloModule&);
    // The ids are those of the left channel, and the loop adds 1 for the right. Every value lies
    // away from the default, because a value equal to it would leave the reading unchanged and
    // fail the test for the addressed module.
    const struct
    {
        int id;
        float value;
        // Reduces the setting to one double for comparison. The high-pass reader adds the
        // frequency and the enabled flag, so that the id may show itself through either of them.
        ReadDrive read;
    } drive[] = {
        {8, 1.0f, [](const KeloModule& m) { return m.state().driveGain; }},
        {10, 1.0f, [](const KeloModule& m) { return m.state().highPass.frequency + m.state().highPass.enabled; }},
        {12, 1.0f, [](const KeloModule& m) { return m.state().outputGain; }},
        {14, 1.0f, [](const KeloModule& m) { return static_cast<double>(m.state().airOn); }},
        {16, 1.0f, [](const KeloModule& m) { return static_cast<double>(m.state().polarityFlipPending); }},
    };
    for (const auto& c : drive)
    {
        for (int side = 0; side < 2; ++side)
        {
            // Both processors are new for every id, so the comparison is with the defaults and no
            // earlier id can hide or imitate a change.
            TemplateProcessor fresh, p;
            p.setParameter(c.id + side, c.value);
            const KeloModule* const before[2] = {&fresh.drive(0), &fresh.drive(1)};
            const KeloModule* const after[2] = {&p.drive(0), &p.drive(1)};
            // The equality of the two conditions tests both directions at once: the addressed
            // module has to differ from the fresh one, and the other must not.
            for (int m = 0; m < 2; ++m)
                EXPECT_EQ(c.read(*after[m]) != c.read(*before[m]), m == side)
                    << "id " << c.id + side << " drive module " << m;
        }
    }

    using ReadEq = double (*)(const OroModule&);
    // The rows carry no id: their position is the control's place in the id order and enters the
    // id calculation below, so rows must not be moved or inserted without regard to it. The first
    // row uses 0 because processing is on by default; the others move to the upper end.
    const struct
    {
        float value;
        ReadEq read;
    } eq[] = {
        {0.0f, [](const OroModule& m) { return static_cast<double>(m.state().proc); }},
        {1.0f, [](const OroModule& m) { return static_cast<double>(m.state().lowShelf); }},
        {1.0f, [](const OroModule& m) { return m.state().lowFrequency; }},
        {1.0f, [](const OroModule& m) { return m.state().lowGainDb; }},
        {1.0f, [](const OroModule& m) { return m.state().midFrequency; }},
        {1.0f, [](const OroModule& m) { return m.state().midGainDb; }},
        {1.0f, [](const OroModule& m) { return static_cast<double>(m.state().highShelf); }},
        {1.0f, [](const OroModule& m) { return m.state().highFrequency; }},
        {1.0f, [](const OroModule& m) { return m.state().highGainDb; }},
    };
    for (int place = 0; place < 2; ++place)
    {
        for (int k = 0; k < 9; ++k)
        {
            for (int side = 0; side < 2; ++side)
            {
                // Nine controls for two channels take 18 ids per place in the chain. For example
                // place 1, control 3, side 1 gives 22 + 18 + 6 + 1 = 47, the low gain of the right
                // channel's second module, which is entry 2 * 1 + 1 = 3 of the arrays below.
                const int id = 22 + 18 * place + 2 * k + side;
                TemplateProcessor fresh, p;
                p.setParameter(id, eq[k].value);
                // The order first left, first right, second left, second right has to match the
                // index 2 * place + side, and has to be the same in both arrays.
                const OroModule* const before[4] = {&fresh.firstEqualiser(0), &fresh.firstEqualiser(1), &fresh.secondEqualiser(0),
                                                    &fresh.secondEqualiser(1)};
                const OroModule* const after[4] = {&p.firstEqualiser(0), &p.firstEqualiser(1), &p.secondEqualiser(0), &p.secondEqualiser(1)};
                for (int m = 0; m < 4; ++m)
                    EXPECT_EQ(eq[k].read(*after[m]) != eq[k].read(*before[m]), m == 2 * place + side)
                        << "id " << id << " equaliser module " << m;
            }
        }
    }
}

// A switch is pending only while the requested polarity differs from the one in force. Asking for
// inversion again after it was carried out leaves nothing pending, and asking for the normal
// polarity then does. The right module starts out normal, so 0.7, which rounds to on, is pending
// at once.
TEST(ProcessorParameters, PolaritySwitchIsPendingOnlyForTheOtherPolarity)
{
    TemplateProcessor p;
    p.setParameter(16, 1.0f);
    p.setSampleRate(44100.0); // carries the switch out: the left module inverts
    p.setParameter(16, 1.0f);
    EXPECT_EQ(p.drive(0).state().polarityFlipPending, 0);
    p.setParameter(16, 0.0f);
    EXPECT_EQ(p.drive(0).state().polarityFlipPending, 1);
    p.setParameter(17, 0.7f);
    EXPECT_EQ(p.drive(1).state().polarityFlipPending, 1);
}

// The transformers sit at the two ends of the equaliser chain: both belong to the first module
// when it is alone, and the output one moves to the second module when that is on. With the drive
// modules on, ids 19 and 20 can take the transformers and the amplifiers out; with them off those
// two settings have no effect, as the first two rows show.
TEST(ProcessorParameters, RoutingPlacesTransformersAndAmplifier)
{
    // keloOn, secondOroOn, TrfoDs, AmpDsb -> first in/out, second in/out, ampOn of all four.
    const struct
    {
        float sora, twice, trfoDs, ampDs;
        int firstIn, firstOut, secondIn, secondOut, ampOn;
    } cases[] = {
        {0, 0, 1, 1, 1, 1, 0, 0, 1}, {0, 1, 1, 1, 1, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 1, 0, 0, 1},
        {1, 0, 1, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0, 0},
        {1, 1, 0, 0, 1, 0, 0, 1, 1},
    };
    for (const auto& c : cases)
    {
        TemplateProcessor p;
        p.setParameter(19, c.trfoDs); // either channel's id writes the one setting
        p.setParameter(20, c.ampDs);
        p.setParameter(6, c.twice);
        // The drive switch comes last, so the transformer and amplifier settings stored while it
        // was off have to take effect at this call. Row {1, 0, 1, 0} would otherwise keep the
        // transformers it started with.
        p.setParameter(5, c.sora);
        const OroModule* first[2] = {&p.firstEqualiser(0), &p.firstEqualiser(1)};
        const OroModule* second[2] = {&p.secondEqualiser(0), &p.secondEqualiser(1)};
        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE(testing::Message() << "sora " << c.sora << " 2x " << c.twice << " trfo " << c.trfoDs
                                            << " amp " << c.ampDs << " channel " << ch);
            EXPECT_EQ(first[ch]->state().inputTransformer, c.firstIn);
            EXPECT_EQ(first[ch]->state().outputTransformer, c.firstOut);
            EXPECT_EQ(second[ch]->state().inputTransformer, c.secondIn);
            EXPECT_EQ(second[ch]->state().outputTransformer, c.secondOut);
            EXPECT_EQ(first[ch]->state().ampOn, c.ampOn);
            EXPECT_EQ(second[ch]->state().ampOn, c.ampOn);
        }
    }
}

// The comparison is of exact output, not of module state, so an effect anywhere in the chain would
// show. The heaviest settings put the modules and mid/side coding in the signal path, and each id
// receives both ends of the range so that a switch of either sense would have moved.
TEST(ProcessorParameters, IgnoredIdsChangeNothingHeard)
{
    const std::vector<double> l = noise(600, 0.5, 1), r = noise(600, 0.5, 2);
    auto reference = makeProcessor(44100.0);
    applyHeaviest(*reference);
    const auto expected = runStereo<double>(*reference, l, r, 64);
    // Besides ids just past the last module parameter, this takes id 7, which lies among the
    // working ones, a negative id and one far outside any table.
    for (int id : {7, 58, 59, 61, -1, 1000})
    {
        auto p = makeProcessor(44100.0);
        applyHeaviest(*p);
        p->setParameter(id, 1.0f);
        p->setParameter(id, 0.0f);
        const auto got = runStereo<double>(*p, l, r, 64);
        EXPECT_EQ(got.left, expected.left) << "id " << id;
        EXPECT_EQ(got.right, expected.right) << "id " << id;
    }
}

// A value outside 0..1 acts as the nearer end and NaN as no call at all, on every id: no switch
// or step overflows (UBSan), no gain goes out of range, the output stays finite and equals that of
// a processor given the held values.
TEST(ProcessorParameters, WildValuesActAsTheNearerEnd)
{
    // Infinities and 1e30 would overflow a conversion to an integer step if they were not held to
    // the range first, while -1 and 2 are the ordinary cases of a value just outside it.
    const float inf = std::numeric_limits<float>::infinity();
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f, -1e30f, -1.0f, 2.0f};
    const std::vector<double> l = noise(64, 0.5, 1), r = noise(64, 0.5, 2);
    for (int id = 0; id < 58; ++id)
        for (float value : wild)
        {
            auto p = makeProcessor(44100.0), held = makeProcessor(44100.0);
            applyHeaviest(*p);
            applyHeaviest(*held);
            p->setParameter(id, value);
            // The held processor gets 0 for anything negative, minus infinity included, and 1 for
            // the rest, since no value in the list lies inside the range. For NaN it gets no call,
            // so the other processor has to keep the setting applyHeaviest gave it.
            if (!std::isnan(value)) held->setParameter(id, value < 0.0f ? 0.0f : 1.0f);
            const auto got = runStereo<double>(*p, l, r, 64);
            const auto expected = runStereo<double>(*held, l, r, 64);
            ASSERT_EQ(got.left, expected.left) << "id " << id << " value " << value;
            ASSERT_EQ(got.right, expected.right) << "id " << id << " value " << value;
            for (double y : got.left)
                ASSERT_TRUE(std::isfinite(y)) << "id " << id << " value " << value;
        }
}

// ---- oversampling cascade through the whole chain, "Power" off ----

std::vector<double> powerOffImpulse(double rate, int length)
{
    // With the power off the modules drop out and only the rate conversion remains, so a unit
    // impulse gives the response of the up and down filters alone. At 192000 Hz there is no
    // conversion and the impulse comes back as it went in.
    auto p = makeProcessor(rate);
    p->setParameter(0, 0.0f);
    std::vector<double> x(length, 0.0);
    x[0] = 1.0;
    return runStereo<double>(*p, x, x, 16).left;
}

// The response is symmetric about its peak, so the reported latency is the true delay at every
// frequency and the response ends at twice the latency: 2 * 120 = 240 at 44100 Hz, 2 * 96 = 192 at
// 96000 Hz.
TEST(Oversampling, ImpulsePeaksAtTheLatencyAndIsSymmetric)
{
    const struct
    {
        double rate;
        int peak, end;
    } cases[] = {{96000.0, 96, 192}, {44100.0, 120, 240}};
    for (const auto& c : cases)
    {
        const std::vector<double> h = powerOffImpulse(c.rate, 400);
        int peak = 0, last = 0;
        for (int i = 0; i < 400; ++i)
        {
            // The strict comparison keeps the first of equal peaks. Magnitudes are compared
            // because the side lobes of such a filter change sign.
            if (std::fabs(h[i]) > std::fabs(h[peak])) peak = i;
            if (h[i] != 0.0) last = i;
        }
        EXPECT_EQ(peak, c.peak) << c.rate;
        EXPECT_NEAR(h[peak], 0.98787, 5e-6) << c.rate;
        // The offset runs up to the peak's own index, so the last pair is sample 0 and the final
        // sample of the response, for instance h[0] and h[240].
        for (int k = 1; k <= c.peak; ++k)
            EXPECT_NEAR(h[c.peak - k], h[c.peak + k], 1e-6) << c.rate << " offset " << k;
        EXPECT_LE(last, c.end) << c.rate;
        // The lower bound makes sure the response reaches almost to its expected end; a shortened
        // filter would satisfy the upper bound alone.
        EXPECT_GT(last, c.end - 8) << c.rate;
    }
    const std::vector<double> h = powerOffImpulse(192000.0, 64);
    EXPECT_EQ(h[0], 1.0);
    for (int i = 1; i < 64; ++i)
        EXPECT_EQ(h[i], 0.0) << i;
}

// Evaluates the Fourier sum of h at a single frequency, which need not fall on a transform bin.
// The result is the true response only if h holds the whole impulse response: 512 samples do,
// since it ends by sample 240. At frequency 0 the sum is the gain for constant input.
double gainDb(const std::vector<double>& h, double frequency, double rate)
{
    std::complex<double> sum = 0.0;
    for (size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar(1.0, -6.283185307179586 * frequency / rate * static_cast<double>(n));
    return 20.0 * std::log10(std::abs(sum));
}

// The cascade is linear and time-invariant at the host rate, so its impulse response gives its
// frequency response exactly.
TEST(Oversampling, PassBandAndBandEdge)
{
    // Four-times oversampling stays within 0.003 dB up to 20 kHz and then falls to about half
    // amplitude, -5.97 dB, at 22050 Hz, which is half the host rate. The two single points fix the
    // shape of that slope.
    const std::vector<double> h4 = powerOffImpulse(44100.0, 512);
    for (double f = 0.0; f <= 20000.0; f += 50.0)
        ASSERT_NEAR(gainDb(h4, f, 44100.0), 0.0, 0.003) << f;
    EXPECT_NEAR(gainDb(h4, 21000.0, 44100.0), -0.34, 0.005);
    EXPECT_NEAR(gainDb(h4, 22050.0, 44100.0), -5.97, 0.005);

    const std::vector<double> h2 = powerOffImpulse(96000.0, 512);
    for (double f = 0.0; f <= 22000.0; f += 50.0)
        ASSERT_NEAR(gainDb(h2, f, 96000.0), 0.0, 0.0001) << f;
}

// A thousand samples outlast the longest response of about 240, so the last output is the sum of
// the filter coefficients. The equality with sample 800 shows that it has stopped moving
// altogether, not merely come close.
TEST(Oversampling, ConstantInputSettlesToTheDcGain)
{
    const struct
    {
        double rate, gain;
    } cases[] = {{44100.0, 1.0000094}, {96000.0, 1.0000018}, {192000.0, 1.0}};
    for (const auto& c : cases)
    {
        auto p = makeProcessor(c.rate);
        p->setParameter(0, 0.0f);
        const std::vector<double> one(1000, 1.0);
        const auto out = runStereo<double>(*p, one, one, 100);
        EXPECT_NEAR(out.left.back(), c.gain, 5e-8) << c.rate;
        EXPECT_EQ(out.left.back(), out.left[800]) << c.rate;
        EXPECT_EQ(out.right.back(), out.left.back()) << c.rate;
    }
}

// Even setting the rate already in force has to clear the filter memories. The noise leaves them
// full, and any remainder would be added to the impulse response, which must equal that of a new
// processor exactly.
TEST(Oversampling, SampleRateChangeRestartsFromSilence)
{
    auto p = makeProcessor(44100.0);
    p->setParameter(0, 0.0f);
    runStereo<double>(*p, noise(300, 1.0, 5), noise(300, 1.0, 6), 50);
    p->setSampleRate(44100.0);
    std::vector<double> x(300, 0.0);
    x[0] = 1.0;
    EXPECT_EQ(runStereo<double>(*p, x, x, 16).left, powerOffImpulse(44100.0, 300));
}

// ---- block processing ----

TEST(BlockProcessing, HostBlockSizeDoesNotChangeTheOutput)
{
    // Blocks of 1 serve as the reference. 16 and 17 lie on and just beside the 16 host samples
    // within which the chain places a polarity switch, and 17 leaves a last block of 3000 - 176 *
    // 17 = 8 samples. The parameters follow the rate, so the gains are gliding and their ramps
    // must not depend on block limits either.
    const int n = 3000;
    const std::vector<double> l = noise(n, 0.8, 21), r = sine(n, 997.0, 44100.0, 0.6);
    for (double rate : {44100.0, 96000.0, 192000.0})
    {
        StereoOut<float> first;
        std::vector<double> firstMono;
        for (int block : {1, 16, 17, 1000})
        {
            auto p = makeProcessor(rate);
            applyHeaviest(*p);
            const auto out = runStereo<float>(*p, l, r, block);
            auto m = makeProcessor(rate);
            applyHeaviest(*m);
            const auto mono = runMono<double>(*m, l, block);
            // The first block length only stores its results. The list must therefore begin with
            // 1, otherwise the later lengths would be compared with empty vectors.
            if (block == 1)
            {
                first = out;
                firstMono = mono;
                continue;
            }
            EXPECT_EQ(out.left, first.left) << rate << " block " << block;
            EXPECT_EQ(out.right, first.right) << rate << " block " << block;
            EXPECT_EQ(mono, firstMono) << rate << " block " << block;
        }
    }
}

// Both sample types have to run the same double-precision chain, with conversion at the input and
// a single rounding at the output. That is why the comparison is exact after casting the double
// result, with no tolerance.
TEST(BlockProcessing, FloatPathIsTheDoublePathRounded)
{
    const int n = 2000;
    const std::vector<double> l = noise(n, 0.9, 31), r = noise(n, 0.4, 32);
    // Values that are floats, so both paths start from the same samples.
    std::vector<double> lf(n), rf(n);
    // A double that is no float would be rounded on its way into the float path only, and the two
    // runs would then differ from their first sample.
    for (int i = 0; i < n; ++i)
        lf[i] = static_cast<float>(l[i]), rf[i] = static_cast<float>(r[i]);
    for (bool heavy : {false, true})
    {
        auto pf = makeProcessor(48000.0), pd = makeProcessor(48000.0);
        if (heavy) applyHeaviest(*pf), applyHeaviest(*pd);
        const auto f = runStereo<float>(*pf, lf, rf, 256);
        const auto d = runStereo<double>(*pd, lf, rf, 256);
        auto mf = makeProcessor(48000.0), md = makeProcessor(48000.0);
        if (heavy) applyHeaviest(*mf), applyHeaviest(*md);
        const auto monoF = runMono<float>(*mf, lf, 256);
        const auto monoD = runMono<double>(*md, lf, 256);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ(f.left[i], static_cast<float>(d.left[i])) << "heavy " << heavy << " sample " << i;
            ASSERT_EQ(f.right[i], static_cast<float>(d.right[i])) << "heavy " << heavy << " sample " << i;
            ASSERT_EQ(monoF[i], static_cast<float>(monoD[i])) << "heavy " << heavy << " sample " << i;
        }
    }
}

// Compares two separate processors, one for each operation, because both operations advance the
// same filters and ramps and could not share one. The settings are written to both in the same
// order so that their gains glide alike.
TEST(BlockProcessing, MonoIsTheLeftChannelOfStereo)
{
    const int n = 2500;
    const std::vector<double> l = noise(n, 0.7, 41), r = noise(n, 0.7, 42);
    // Mid/side off: the right input plays no part in the left output. Mid/side on: mono is the
    // stereo path with the same signal on both inputs.
    for (int midSide : {0, 1})
    {
        auto s = makeProcessor(44100.0), m = makeProcessor(44100.0);
        applyHeaviest(*s);
        applyHeaviest(*m);
        s->setParameter(4, static_cast<float>(midSide));
        m->setParameter(4, static_cast<float>(midSide));
        const auto stereo = runStereo<double>(*s, l, midSide ? l : r, 100);
        const auto mono = runMono<double>(*m, l, 100);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(mono[i], stereo.left[i], 1e-12) << "mid/side " << midSide << " sample " << i;
    }
}

// Power off has to override the channel mode, the channel switches and mid/side coding, so every
// row must give the plain delayed input on both sides. The comparison starts at sample 600: the
// sines begin abruptly, and the filters need their 240 samples to get past that start. The 120 in
// the index is the latency at this rate.
TEST(BlockProcessing, PowerOffDelaysEveryChannelByTheLatency)
{
    const int n = 2000;
    const std::vector<double> l = sine(n, 1000.0, 44100.0, 0.5), r = sine(n, 3100.0, 44100.0, 0.3);
    const struct
    {
        int id;
        float value;
    } settings[] = {{3, 0.0f}, {3, 0.25f}, {3, 0.75f}, {3, 1.0f}, {1, 1.0f}, {2, 1.0f}, {4, 0.0f}};
    for (const auto& s : settings)
    {
        auto p = makeProcessor(44100.0);
        applyHeaviest(*p);
        p->setParameter(s.id, s.value); // mid/side is on unless the case turns it off
        p->setParameter(0, 0.0f);
        const auto out = runStereo<double>(*p, l, r, 128);
        for (int i = 600; i < n; ++i)
        {
            ASSERT_NEAR(out.left[i], l[i - 120], 1e-4) << "id " << s.id << " sample " << i;
            ASSERT_NEAR(out.right[i], r[i - 120], 1e-4) << "id " << s.id << " sample " << i;
        }
    }
}

// The outputs are built from the ordinary stereo output, so the mode has to be applied after all
// processing, as the last step. Exact equality holds because the expected values repeat the same
// single addition or subtraction.
TEST(BlockProcessing, ChannelModeSelectsTheOutputs)
{
    const int n = 1500;
    const std::vector<double> l = noise(n, 0.5, 51), r = noise(n, 0.5, 52);
    auto ref = makeProcessor(44100.0);
    applyHeaviest(*ref);
    // Value 0.5 is mode 2, both channels as they are. applyHeaviest does not write id 3, so the
    // reference states it openly.
    ref->setParameter(3, 0.5f);
    const auto stereo = runStereo<double>(*ref, l, r, 128);
    const struct
    {
        float value;
        int mode;
    } cases[] = {{0.0f, 0}, {0.25f, 1}, {0.75f, 3}, {1.0f, 4}, {1.9f, 4}, {-1.0f, 0}};
    for (const auto& c : cases)
    {
        auto p = makeProcessor(44100.0);
        applyHeaviest(*p);
        p->setParameter(3, c.value);
        ASSERT_EQ(p->outputMode(), c.mode);
        const auto out = runStereo<double>(*p, l, r, 128);
        for (int i = 0; i < n; ++i)
        {
            const double a = stereo.left[i], b = stereo.right[i];
            // The rows are indexed by the mode: sum, left alone, both channels, right alone,
            // difference. The values 1.9 and -1 in the table above are held to the range and land
            // on modes 4 and 0.
            const double expected[5][2] = {{a + b, a + b}, {a, a}, {a, b}, {b, b}, {a - b, a - b}};
            const int row = c.mode <= 4 ? c.mode : 2;
            ASSERT_EQ(out.left[i], expected[row][0]) << "mode " << c.mode << " sample " << i;
            ASSERT_EQ(out.right[i], expected[row][1]) << "mode " << c.mode << " sample " << i;
        }
    }

    auto monoRef = makeProcessor(44100.0);
    applyHeaviest(*monoRef);
    const auto mono = runMono<double>(*monoRef, l, 128);
    for (float value : {0.0f, 1.0f})
    {
        auto m = makeProcessor(44100.0);
        applyHeaviest(*m);
        m->setParameter(3, value);
        const auto out = runMono<double>(*m, l, 128);
        // A mono signal counts as two equal channels. The sum is therefore twice the output, and
        // the difference is exactly 0, not just small.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(out[i], value == 0.0f ? 2.0 * mono[i] : 0.0) << "value " << value << " sample " << i;
    }
}

// The bridges process in place (inputs[i] == outputs[i]); a pending polarity switch makes the
// host-rate pass write into the inputs first.
TEST(BlockProcessing, InPlaceGivesTheSameOutput)
{
    const int n = 1200;
    const std::vector<double> l = noise(n, 0.6, 65), r = noise(n, 0.6, 66);
    for (int block : {16, 100})
    {
        auto separate = makeProcessor(44100.0), inPlace = makeProcessor(44100.0);
        for (TemplateProcessor* p : {separate.get(), inPlace.get()})
        {
            applyHeaviest(*p);
            // With mid/side on, the polarity switch would take place inside the chain and leave
            // the inputs alone. Turning it off gives the host-rate pass, which is the one that
            // writes into the buffers shared with the outputs here.
            p->setParameter(4, 0.0f);
            p->setParameter(16, 1.0f);
        }
        // runStereo works on its own copies with separate output vectors, so this run can
        // overwrite its inputs without affecting l and r, from which the in-place buffers are
        // filled next.
        const auto expected = runStereo<float>(*separate, l, r, block);
        std::vector<float> bl(l.begin(), l.end()), br(r.begin(), r.end());
        for (int start = 0; start < n; start += block)
        {
            float* io[2] = {bl.data() + start, br.data() + start};
            inPlace->processStereo(io, io, std::min(block, n - start));
        }
        EXPECT_EQ(bl, expected.left) << block;
        EXPECT_EQ(br, expected.right) << block;
    }
}

// With the flag off the right input must be ignored and the left one fed to both channels. The
// noise in r is different from l, so any trace of it would break the equality with the run that
// receives l twice.
TEST(BlockProcessing, InputStereoFlagChoosesTheRightInput)
{
    const int n = 800;
    const std::vector<double> l = noise(n, 0.5, 61), r = noise(n, 0.5, 62);
    auto shared = makeProcessor(44100.0), separate = makeProcessor(44100.0);
    applyHeaviest(*shared);
    applyHeaviest(*separate);
    shared->inputStereo = false;
    const auto a = runStereo<double>(*shared, l, r, 100);
    const auto b = runStereo<double>(*separate, l, l, 100);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

// Zero and negative counts have to return without writing an output or moving any state. The 9s in
// the output reveal a write, and the impulse run afterwards reveals a change to the filters or the
// delay, since it must equal that of a processor that never had such a call.
TEST(BlockProcessing, NoFramesTouchNothing)
{
    for (int frames : {0, -5})
    {
        auto p = makeProcessor(44100.0);
        float in[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
        float* ins[2] = {in, in};
        float* outs[2] = {out, out};
        p->processStereo(ins, outs, frames);
        p->processMono(ins, outs, frames);
        EXPECT_EQ(out[0], 9.0f);
        EXPECT_EQ(out[3], 9.0f);
        std::vector<double> x(300, 0.0);
        x[0] = 1.0;
        p->setParameter(0, 0.0f);
        EXPECT_EQ(runStereo<double>(*p, x, x, 16).left, powerOffImpulse(44100.0, 300)) << frames;
    }
}

// ---- polarity ----

// A processor ready to switch: "Power", "Sora" on, mid/side off, at 44100 Hz.
std::unique_ptr<TemplateProcessor> polarityProcessor()
{
    // The polarity switch belongs to the drive module and waits while that is off, so the module
    // has to be on for a switch to be carried out in the next block.
    auto p = makeProcessor(44100.0);
    p->setParameter(5, 1.0f);
    return p;
}

// Processes one block into scratch outputs; the inputs then show the host-rate polarity pass.
void processBlock(TemplateProcessor& p, std::vector<double>& l, std::vector<double>& r)
{
    // The caller's own vectors are handed over here, unlike in runStereo, whose copies would hide
    // what the polarity pass writes into the inputs. The outputs are thrown away.
    std::vector<double> ol(l.size()), orr(r.size());
    double* in[2] = {l.data(), r.data()};
    double* out[2] = {ol.data(), orr.data()};
    p.processStereoDouble(in, out, static_cast<int>(l.size()));
}

// The inversion starts at the sample nearest zero, which keeps the jump in the waveform small.
// Here 0.02 at index 3 and -0.02 at index 6 are equally quiet and the earlier one is taken, so
// samples 0 to 2 keep their sign and the rest are negated. Only the left switch is set, so the
// right input must stay untouched.
TEST(Polarity, LongBlockSwitchesAtTheQuietestHostSample)
{
    auto p = polarityProcessor();
    p->setParameter(16, 1.0f);
    std::vector<float> l = {0.5f,  -0.4f, 0.3f, 0.02f, -0.6f, 0.7f, -0.02f, 0.2f, 0.1f,
                            -0.3f, 0.4f,  0.5f, -0.2f, 0.9f,  0.6f, -0.1f,  0.3f};
    std::vector<float> r(l.size(), 0.25f);
    const std::vector<float> l0 = l, r0 = r;
    std::vector<float> out[2] = {std::vector<float>(17), std::vector<float>(17)};
    float* in[2] = {l.data(), r.data()};
    float* o[2] = {out[0].data(), out[1].data()};
    p->processStereo(in, o, 17);
    for (int i = 0; i < 17; ++i)
    {
        EXPECT_EQ(l[i], i < 3 ? l0[i] : -l0[i]) << i; // the first 0.02 wins the tie
        EXPECT_EQ(r[i], r0[i]) << i;
    }
    EXPECT_EQ(p->drive(0).state().polarityInverted, 1);
    EXPECT_EQ(p->drive(0).state().polarityFlipPending, 0);
    // The next block is inverted throughout.
    p->processStereo(in, o, 17);
    // The second call receives the buffer as the first one left it, so samples 0 to 2 are turned
    // for the first time and the others for the second, which brings those back to their original
    // values.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(l[i], i < 3 ? -l0[i] : l0[i]) << i;
}

// With both switches pending a single position serves the two channels, chosen by the sum of the
// magnitudes. Two separate searches would settle on different samples and leave the channels
// opposite to each other in between.
TEST(Polarity, BothChannelsSwitchTogetherAtTheQuietestPair)
{
    auto p = polarityProcessor();
    p->setParameter(16, 1.0f);
    p->setParameter(17, 1.0f);
    std::vector<double> l(40), r(40);
    // A background well above the planted minimum: its smallest sum is at i = 36, where 0.056 +
    // 0.228 = 0.284, against the 0.03 written at index 9.
    for (int i = 0; i < 40; ++i)
        l[i] = (i % 2 ? -0.2 : 0.2) - 0.004 * i, r[i] = (i % 3 ? 0.3 : -0.3) + 0.002 * i;
    l[9] = 0.01, r[9] = -0.02;  // |L| + |R| = 0.03, the smallest...
    l[30] = 0.0, r[30] = 0.03;  // ...tied later
    l[20] = 0.001, r[20] = 0.5; // the quietest left sample alone does not count
    const std::vector<double> l0 = l, r0 = r;
    processBlock(*p, l, r);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ(l[i], i < 9 ? l0[i] : -l0[i]) << i;
        EXPECT_EQ(r[i], i < 9 ? r0[i] : -r0[i]) << i;
    }
    EXPECT_EQ(p->drive(1).state().polarityFlipPending, 0);
}

// While the drive module is off the request must neither touch the input nor be lost. Sample 5 is
// set to zero, so once the module is on the place of the switch is known in advance. The second
// block can reuse the buffer because the first left it unchanged.
TEST(Polarity, SwitchWaitsWhileTheDriveModuleIsOff)
{
    auto p = makeProcessor(44100.0);
    p->setParameter(16, 1.0f);
    std::vector<double> l = noise(32, 0.5, 81), r = noise(32, 0.5, 82);
    l[5] = 0.0;
    const std::vector<double> l0 = l;
    processBlock(*p, l, r);
    EXPECT_EQ(l, l0);
    EXPECT_EQ(p->drive(0).state().polarityFlipPending, 1);
    p->setParameter(5, 1.0f);
    processBlock(*p, l, r);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(l[i], i < 5 ? l0[i] : -l0[i]) << i;
}

// One buffer for both inputs, as a bridge hands a mono input: the buffer is left alone and each
// channel gets its own module's polarity inside the chain, so with "PhaseL" alone the outputs
// come out opposite.
TEST(Polarity, SharedInputBufferGivesEachChannelItsOwnPolarity)
{
    for (bool sharedBuffer : {true, false})
    {
        auto p = polarityProcessor();
        p->setParameter(16, 1.0f);
        // The second way for both channels to read one buffer: the pointers differ, but the flag
        // makes the processor take the left input for both. Inverting that buffer at the host rate
        // would turn the right channel as well.
        if (!sharedBuffer) p->inputStereo = false;
        const int n = 1000;
        const std::vector<double> x0 = sine(n, 440.0, 44100.0, 1e-3);
        std::vector<double> x = x0, right = x0, outL(n), outR(n);
        double* in[2] = {x.data(), sharedBuffer ? x.data() : right.data()};
        double* out[2] = {outL.data(), outR.data()};
        p->processStereoDouble(in, out, n);
        EXPECT_EQ(x, x0) << "shared " << sharedBuffer;
        double peak = 0.0;
        for (int i = 400; i < n; ++i)
        {
            // The level of 1e-3 keeps the signal where the curves of the transformers and
            // amplifiers are practically straight, so inverting the input simply inverts the
            // output. The first 400 samples are skipped, as they hold the latency and the start of
            // the signal.
            ASSERT_NEAR(outL[i], -outR[i], 1e-8) << "shared " << sharedBuffer << " sample " << i;
            peak = std::max(peak, std::fabs(outL[i]));
        }
        // Two silent outputs would also count as opposite, so the signal must be shown to have
        // come through at a fair part of its 1e-3 amplitude.
        EXPECT_GT(peak, 5e-4);
    }
}

// With mid/side on the drive modules work on the coded signals, not on left and right, so negating
// the left host input would not be the same operation. The switch therefore has to be carried out
// after the coding, leaving the host's buffer as it was.
TEST(Polarity, MidSideSwitchesInsideTheChain)
{
    auto p = polarityProcessor();
    p->setParameter(4, 1.0f);
    p->setParameter(16, 1.0f);
    std::vector<double> l = noise(1000, 0.5, 91), r = noise(1000, 0.5, 92);
    const std::vector<double> l0 = l;
    processBlock(*p, l, r);
    EXPECT_EQ(l, l0); // not at the host rate
    EXPECT_EQ(p->drive(0).state().polarityInverted, 1);
    EXPECT_EQ(p->drive(0).state().polarityFlipPending, 0);
}

// Inside the chain a pending switch falls on the quietest sample of the first 16 host samples'
// worth, however long the block: one block of 1000 gives what blocks of 16 give, where the
// quietest sample of the first 16 differs from that of a longer stretch.
TEST(Polarity, SwitchInsideTheChainFallsInTheFirstSixteenHostSamples)
{
    // Index 0 of each result pair holds the run in blocks of 16, index 1 the run in one block of
    // 1000. A search over the whole long block would move the switch to the zero at sample 40 and
    // make the two differ.
    const int n = 1000;
    std::vector<double> l = noise(n, 0.5, 93), r = noise(n, 0.5, 94);
    l[40] = r[40] = 0.0; // quieter than anything in the first 16, for either coding
    for (double rate : {44100.0, 96000.0, 192000.0})
    {
        std::vector<double> stereo[2], mono[2];
        for (int k = 0; k < 2; ++k)
        {
            auto p = polarityProcessor();
            // The rate has to come before the polarity ids, because setting it carries out a
            // pending switch and nothing would be left for the chain to do.
            p->setSampleRate(rate);
            p->setParameter(4, 1.0f);
            p->setParameter(16, 1.0f);
            p->setParameter(17, 1.0f);
            stereo[k] = runStereo<double>(*p, l, r, k == 0 ? 16 : n).left;
            auto m = polarityProcessor();
            m->setSampleRate(rate);
            m->setParameter(4, 1.0f);
            m->setParameter(16, 1.0f);
            mono[k] = runMono<double>(*m, l, k == 0 ? 16 : n);
        }
        EXPECT_EQ(stereo[1], stereo[0]) << rate;
        EXPECT_EQ(mono[1], mono[0]) << rate;
    }
}

// ---- the stereo chain ----

bool sameSettings(const OroModule::Settings& a, const OroModule::Settings& b)
{
    // Decides whether ReferenceChain::follow passes settings on, so a setting left out of this
    // comparison would change in the processor but not in the reference. A new member of Settings
    // belongs here too.
    return a.proc == b.proc && a.lowShelf == b.lowShelf && a.lowStep == b.lowStep && a.lowGain == b.lowGain &&
           a.midStep == b.midStep && a.midGain == b.midGain && a.highShelf == b.highShelf &&
           a.highStep == b.highStep && a.highGain == b.highGain && a.ampOn == b.ampOn &&
           a.inputTransformer == b.inputTransformer && a.outputTransformer == b.outputTransformer;
}

// The same test for the drive module. The polarity asked for counts as a setting, so a change of
// it reaches the reference module as well.
bool sameSettings(const KeloModule::Settings& a, const KeloModule::Settings& b)
{
    return a.drive == b.drive && a.highPassStep == b.highPassStep && a.output == b.output && a.air == b.air &&
           a.polarityInverted == b.polarityInverted;
}

// Each channel's modules one by one, as the chain runs them when the channels cannot share lanes:
// copies of a processor's modules, which take the settings the processor gives its own.
struct ReferenceChain
{
    // Copying takes over filter memories and gain ramps along with the settings, so the reference
    // starts from exactly the processor's present state. It must be built before the processor
    // handles its first samples, or the two would start apart. The call to follow then fetches the
    // switches, which the modules do not hold.
    explicit ReferenceChain(const TemplateProcessor& p)
        : kelo{p.drive(0), p.drive(1)}, first{p.firstEqualiser(0), p.firstEqualiser(1)},
          second{p.secondEqualiser(0), p.secondEqualiser(1)}
    {
        follow(p);
    }
    // The switches, and the settings of every module whose settings changed (a module takes a
    // setting again only where the processor gave it one: it restarts the gain ramps).
    void follow(const TemplateProcessor& p)
    {
        for (int c = 0; c < 2; ++c)
        {
            on[c] = p.channelOn(c);
            if (!sameSettings(kelo[c].settings(), p.drive(c).settings())) kelo[c].set(p.drive(c).settings());
            if (!sameSettings(first[c].settings(), p.firstEqualiser(c).settings()))
                first[c].set(p.firstEqualiser(c).settings());
            if (!sameSettings(second[c].settings(), p.secondEqualiser(c).settings()))
                second[c].set(p.secondEqualiser(c).settings());
        }
        driveOn = p.driveOn();
        secondOn = p.secondEqualiserOn();
    }
    // The order for one channel: drive module input side, first equaliser, second equaliser, drive
    // module output side, with the optional ones left out when off. A channel that is off keeps
    // its samples as they are. There is no mid/side coding or rate conversion, although
    // applyHeaviest turns mid/side on, so processChainStereo is expected to do neither.
    void run(double* l, double* r, int count)
    {
        double* const x[2] = {l, r};
        for (int c = 0; c < 2; ++c)
        {
            if (!on[c]) continue;
            if (driveOn) kelo[c].processPre(x[c], count);
            first[c].process(x[c], count);
            if (secondOn) second[c].process(x[c], count);
            if (driveOn) kelo[c].processPost(x[c], count);
        }
    }
    KeloModule kelo[2];
    OroModule first[2], second[2];
    bool on[2] = {true, true}, driveOn = false, secondOn = false;
};

// Stricter than ==, which takes +0 and -0 for equal and finds a NaN unequal to itself. Comparing
// the bytes shows a difference in the sign of a zero as well.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The stereo chain gives each channel what its own modules give, bit for bit, whether the samples
// stay packed from the first module to the last or the modules take their own paths.
class StereoChain : public dsptest::WideVectorPaths
{
};
// Runs the whole table once for each entry of kVectorBits, so a fault in only one of the vector
// paths is reported under that path's name.
INSTANTIATE_TEST_SUITE_P(Paths, StereoChain, ::testing::ValuesIn(dsptest::kVectorBits), dsptest::pathName);

TEST_P(StereoChain, EqualsEachChannelsModulesBitForBit)
{
    struct Setting
    {
        int id;
        float value;
    };
    // Every case starts from applyHeaviest, adds its own settings, and may change some more
    // halfway through. The names describe which modules then differ between the channels, since
    // that decides how far left and right can be processed together. A gliding case and a settled
    // one with the same settings are both kept, because running ramps may take another path.
    const struct
    {
        const char* name;
        std::vector<Setting> before, midway;
        // Peak of the left noise; the right one gets 0.7 times as much. The value 6 drives the
        // transformer and amplifier curves far from their straight part.
        double level;
        bool settled = false; // gains at their targets from the start
    } cases[] = {
        {"heaviest, gains gliding", {}, {}, 0.5},
        {"heaviest, gains settled", {}, {}, 0.5, true},
        {"heaviest, loud", {}, {}, 6.0, true},
        {"settled, then gains and a band change midway",
         {},
         {{9, 0.9f}, {12, 0.3f}, {47, 0.8f}, {53, 1.0f}},
         0.5,
         true},
        {"drive modules off", {{5, 0.0f}}, {}, 0.5},
        {"second modules off", {{6, 0.0f}}, {}, 0.5},
        {"only the first modules", {{5, 0.0f}, {6, 0.0f}}, {}, 0.5},
        {"transformers and amplifiers out", {{18, 1.0f}, {20, 1.0f}}, {}, 0.5},
        {"air band on the right only", {{14, 0.0f}}, {}, 0.5},
        {"air band on the right only, gains settled", {{14, 0.0f}}, {}, 0.5, true},
        {"first modules' high bands differ", {{34, 1.0f}}, {}, 0.5},
        {"second modules' high bands differ", {{52, 1.0f}}, {}, 0.5},
        {"left channel off", {{1, 1.0f}}, {}, 0.5},
        {"right channel off, drive off", {{2, 1.0f}, {5, 0.0f}}, {}, 0.5},
        {"gains and a band change midway", {}, {{9, 0.9f}, {12, 0.3f}, {47, 0.8f}, {53, 1.0f}}, 0.5},
        {"modules become pairable midway", {{34, 1.0f}, {14, 0.0f}}, {{34, 0.0f}, {14, 1.0f}}, 0.5},
        // The lanes of one register select different bands: each takes its own module's.
        {"every shelf switch on, gains settled (the right second module's low band stays a bell)",
         {{24, 1.0f}, {25, 1.0f}, {34, 1.0f}, {35, 1.0f}, {42, 1.0f}, {43, 1.0f}, {52, 1.0f}, {53, 1.0f}},
         {},
         0.5,
         true},
        {"second modules' high bands differ, gains settled", {{52, 1.0f}}, {}, 0.5, true},
        {"no band in the right first module beside three, gains settled", {{27, 0.0f}, {31, 0.0f}, {37, 0.0f}},
         {},
         0.5,
         true},
        {"no band in the right first module beside three, gains gliding", {{27, 0.0f}, {31, 0.0f}, {37, 0.0f}},
         {},
         0.5},
        {"settled, then the bands of one channel change midway",
         {},
         {{25, 1.0f}, {35, 1.0f}, {43, 1.0f}, {49, 0.0f}},
         0.5,
         true},
        // One channel alone runs its modules with its samples in both lanes while no ramp runs.
        {"left channel off, gains settled", {{1, 1.0f}}, {}, 0.5, true},
        {"right channel off, gains settled, then a gain change midway", {{2, 1.0f}}, {{46, 0.8f}}, 6.0, true},
        {"right channel off, second modules off, gains settled", {{2, 1.0f}, {6, 0.0f}}, {}, 0.5, true},
        // A module with its processing off shares the lanes with the other channel's.
        {"right first module's processing off, gains settled", {{23, 0.0f}}, {}, 0.5, true},
        {"left second module's processing off, gains gliding", {{40, 0.0f}}, {}, 0.5},
        {"right first module's processing off, on again midway", {{23, 0.0f}}, {{23, 1.0f}}, 0.5, true},
    };
    const int n = 5000;
    int seed = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The mono chain is the left channel's.
        auto p = makeProcessor(44100.0), mono = makeProcessor(44100.0);
        for (TemplateProcessor* t : {p.get(), mono.get()})
        {
            applyHeaviest(*t);
            for (const Setting& s : c.before)
                t->setParameter(s.id, s.value);
            // Setting the rate again puts the gains at their targets. Without it the changes made
            // after makeProcessor are still gliding when the first block runs.
            if (c.settled) t->setSampleRate(44100.0);
        }
        // Built only after the settings and the optional settling, so that the copied modules hold
        // the same ramp positions and filter states as the processor's own.
        ReferenceChain reference(*p);
        std::vector<double> l = noise(n, c.level, 300 + seed), r = noise(n, 0.7 * c.level, 400 + seed);
        ++seed;
        // The chain works in place, so the reference and mono inputs have to be copied before any
        // block has been run.
        std::vector<double> refL = l, refR = r, m = l;
        dsptest::inGrowingBlocks(
            n,
            [&](int at, int count)
            {
                p->processChainStereo(l.data() + at, r.data() + at, count);
                mono->processChainMono(m.data() + at, count);
                reference.run(refL.data() + at, refR.data() + at, count);
            },
            [&]
            {
                // The processors take their new settings first and the reference copies them from
                // p, before the next block is run on any of the three. A different order would let
                // one of them process samples with the old gains.
                for (TemplateProcessor* t : {p.get(), mono.get()})
                    for (const Setting& s : c.midway)
                        t->setParameter(s.id, s.value);
                reference.follow(*p);
            });
        for (int i = 0; i < n; ++i)
        {
            ASSERT_TRUE(sameBits(l[i], refL[i])) << "left sample " << i << ": " << l[i] << " vs " << refL[i];
            ASSERT_TRUE(sameBits(r[i], refR[i])) << "right sample " << i << ": " << r[i] << " vs " << refR[i];
            ASSERT_TRUE(sameBits(m[i], refL[i])) << "mono sample " << i << ": " << m[i] << " vs " << refL[i];
        }
    }
}

// ---- denormals ----

bool subnormal(double v)
{
    // min() is the smallest normal double, not the most negative value. Zero is excluded because
    // silence should end there, and a NaN fails the comparison and is not counted.
    return v != 0.0 && std::fabs(v) < std::numeric_limits<double>::min();
}

// The two past inputs and two past outputs are the whole memory of a section; the outputs feed
// back, so they are where a decaying tail would linger.
bool sectionSubnormal(const FilterSection& s)
{
    return subnormal(s.x1) || subnormal(s.x2) || subnormal(s.y1) || subnormal(s.y2);
}

// Covers the filter memories of the module and its smoothed gains, including sections of bands
// that are not selected at the time. A section added to the module's state has to be added to this
// list, or its tail goes unchecked.
bool moduleSubnormal(const OroModule& m)
{
    const FilterSection* sections[] = {
        &m.state().inputLowPass,        &m.state().inputHighPass,      &m.state().outputLowPass,        &m.state().outputHighPass,
        &m.state().dcBlocker,           &m.state().topRollOff.first,   &m.state().topRollOff.second,    &m.state().lowShelfBand.main,
        &m.state().lowShelfBand.second, &m.state().highShelfBand.main, &m.state().highShelfBand.second, &m.state().midBell.bandPass,
        &m.state().midBell.highPass,    &m.state().midBell.lowPass,    &m.state().highBell.bandPass,    &m.state().highBell.highPass,
        &m.state().highBell.lowPass,    &m.state().lowBell.bandPass,   &m.state().lowBell.highPass,     &m.state().lowBell.lowPass};
    for (const FilterSection* s : sections)
        if (sectionSubnormal(*s)) return true;
    return subnormal(m.state().lowGain) || subnormal(m.state().midGain) || subnormal(m.state().highGain) || subnormal(m.state().outputGain);
}

// The same for the drive module: its two filters, and the smoothed values of its gains, which
// approach their targets step by step and could pass through tiny numbers.
bool moduleSubnormal(const KeloModule& k)
{
    return sectionSubnormal(k.state().highPass) || sectionSubnormal(k.state().airBand) || subnormal(k.state().driveGainSmoothed) ||
           subnormal(k.state().makeUpSmoothed) || subnormal(k.state().outputGainSmoothed);
}

// ---- recovery from a sample that is not a number ----

// One NaN or infinite input sample poisons no filter for good and reaches no output: it and what
// it spread to come out as 0 and the filters start again, whatever the settings, the rate, the
// sample type and where the sample falls. Blocks of 301 end in a sub-block of 45, and with the
// power off at 192 kHz the sample passes through alone: the test of each sub-block must see its
// last samples too.
TEST(NonFiniteInput, ReachesNoOutputAndPoisonsNoFilter)
{
    // Settings for a run. They differ in which stages the bad sample meets on its way to the
    // output, from the whole chain down to the rate conversion alone.
    enum Setup
    {
        Defaults,
        Heaviest,
        HeaviestLeftOnly, // the right channel bypassed, the left one's output selected
        PowerOff,
    };
    const struct
    {
        double rate;
        Setup setup;
        bool mono;
    } cases[] = {{44100.0, Heaviest, false}, {96000.0, Heaviest, false}, {192000.0, Heaviest, false},
                 {44100.0, Defaults, false}, {44100.0, PowerOff, false}, {44100.0, HeaviestLeftOnly, false},
                 {44100.0, Heaviest, true},  {96000.0, Defaults, true},  {192000.0, PowerOff, false},
                 {192000.0, PowerOff, true}};
    const double inf = std::numeric_limits<double>::infinity();
    const int block = 301;
    for (const auto& c : cases)
        for (bool doubles : {false, true})
            for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf})
                for (int at : {0, 150, block - 1})
                {
                    SCOPED_TRACE(testing::Message()
                                 << "rate " << c.rate << " setup " << c.setup << " mono " << c.mono
                                 << " doubles " << doubles << " bad " << bad << " at " << at);
                    auto p = makeProcessor(c.rate);
                    if (c.setup != Defaults) applyHeaviest(*p);
                    if (c.setup == PowerOff) p->setParameter(0, 0.0f);
                    // Id 2 at 1 switches the right channel off, and id 3 at 0.25 rounds to mode 1,
                    // which sends the left channel to both outputs. The right input is then
                    // neither processed nor selected, yet a bad sample in it must still cause no
                    // harm.
                    if (c.setup == HeaviestLeftOnly) p->setParameter(2, 1.0f), p->setParameter(3, 0.25f);
                    std::vector<double> l = noise(4 * block, 0.5, 7), r = noise(4 * block, 0.5, 8);
                    // The sample falls in the second block, so the filters already carry signal
                    // when it arrives. The positions are the first sample of the block, one in the
                    // middle, and the last, which is index 44 of the closing sub-block of 301 - 2
                    // * 128 = 45.
                    l[block + at] = bad;
                    if (c.setup == HeaviestLeftOnly) r[block + at] = bad;
                    std::vector<double> outL, outR;
                    if (c.mono)
                        outL = doubles ? runMono<double>(*p, l, block)
                                       : [&]
                        {
                            const auto f = runMono<float>(*p, l, block);
                            return std::vector<double>(f.begin(), f.end());
                        }();
                    else if (doubles)
                    {
                        const auto o = runStereo<double>(*p, l, r, block);
                        outL = o.left, outR = o.right;
                    }
                    else
                    {
                        const auto o = runStereo<float>(*p, l, r, block);
                        outL.assign(o.left.begin(), o.left.end());
                        outR.assign(o.right.begin(), o.right.end());
                    }
                    // Starts with the block that holds the bad sample and goes on for two more. A
                    // NaN caught in a recursive filter would return in every later output, so
                    // these blocks show that the filters have recovered.
                    for (int i = block; i < 4 * block; ++i)
                    {
                        ASSERT_TRUE(std::isfinite(outL[i])) << "sample " << i;
                        // The mono run leaves outR empty, so it must not be indexed in that case.
                        if (!c.mono)
                        {
                            ASSERT_TRUE(std::isfinite(outR[i])) << "sample " << i;
                        }
                    }
                }
}

// The engine runs long sub-blocks where the input allows, but a NaN, an infinity or an input large
// enough to overflow the chain is mended within its own 128 host samples: the output is the same
// bits whatever the host's block length, so a long host block loses no more than a short one.
TEST(NonFiniteInput, MendsOneSpanOf128WhateverTheHostBlock)
{
    // 1e300 is finite and passes a test of the input alone, but it overflows in the chain, so the
    // result has to be tested as well.
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, 1e300})
        for (int at : {10, 200, 700})
        {
            SCOPED_TRACE(testing::Message() << "bad " << bad << " at " << at);
            std::vector<double> l = noise(2048, 0.5, 31), r = noise(2048, 0.5, 32);
            // The positions 10, 200 and 700 fall in the spans 0-127, 128-255 and 640-767. All
            // three lie inside the first host block of 1024, with good samples before and after
            // them that the long block must keep.
            l[at] = bad;
            auto run = [&](int block)
            {
                auto p = makeProcessor(44100.0);
                applyHeaviest(*p);
                return runStereo<double>(*p, l, r, block);
            };
            const auto shortBlocks = run(128), longBlocks = run(1024);
            int zeros = 0;
            for (size_t i = 0; i < l.size(); ++i)
            {
                ASSERT_TRUE(sameBits(longBlocks.left[i], shortBlocks.left[i])) << "left sample " << i;
                ASSERT_TRUE(sameBits(longBlocks.right[i], shortBlocks.right[i])) << "right sample " << i;
                // Mended output is exactly 0, so counting zeros measures how much was lost. The
                // limit of one span would be passed if the long block gave up more than its short
                // counterpart.
                zeros += longBlocks.left[i] == 0.0;
            }
            EXPECT_LE(zeros, 128);
        }
}

// Rounding toward minus infinity makes x - x a negative zero: finite blocks must still pass the
// finiteness test, or every sub-block would restart the filters and the result would depend on
// where the host's blocks end.
TEST(NonFiniteInput, FiniteBlocksPassUnderEveryRoundingMode)
{
    const std::vector<double> l = noise(1200, 0.5, 21), r = noise(1200, 0.5, 22);
    // The rounding mode belongs to the thread and would stay in force for later tests, so it is
    // remembered here and restored before the results are compared.
    const int previous = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
    auto run = [&](int block)
    {
        auto p = makeProcessor(44100.0);
        applyHeaviest(*p);
        return runStereo<double>(*p, l, r, block);
    };
    // The block lengths end at different samples, 128, 256 and so on against 100, 200 and so on.
    // Filters restarted at each end would therefore give different outputs.
    const auto whole = run(128), odd = run(100);
    std::fesetround(previous);
    EXPECT_EQ(whole.left, odd.left);
    EXPECT_EQ(whole.right, odd.right);
}

TEST(Denormals, SilenceAfterALoudSignalLeavesNoSubnormal)
{
    auto p = makeProcessor(44100.0);
    applyHeaviest(*p);
    const int block = 512;
    // One second of loud noise on the left and of a 60 Hz tone on the right fills the filter
    // memories with large values, from which the silence then has to decay. The output is of no
    // interest.
    runStereo<double>(*p, noise(44100, 0.9, 101), sine(44100, 60.0, 44100.0, 0.9), block);
    // Long enough for the slowest recursion (the 5 Hz DC blocker at 176.4 kHz) to decay below
    // the flush level several times over; shorter in the unoptimised sanitizer build.
#ifdef NDEBUG
    const int seconds = 60;
#else
    const int seconds = 12;
#endif
    std::vector<double> zl(block, 0.0), zr(block, 0.0), ol(block), orr(block);
    double* in[2] = {zl.data(), zr.data()};
    double* out[2] = {ol.data(), orr.data()};
    // Integer arithmetic, multiplying first: 60 * 44100 / 512 gives 5167 whole blocks, and 12
    // seconds give 1033.
    for (int b = 0; b < seconds * 44100 / block; ++b)
    {
        p->processStereoDouble(in, out, block);
        for (int i = 0; i < block; ++i)
            ASSERT_FALSE(subnormal(ol[i]) || subnormal(orr[i])) << "block " << b;
        // The states are read after every block rather than once at the end, because a decaying
        // value is subnormal only in passing: by the end it could have reached zero and the slow
        // stretch would go unseen.
        for (const OroModule* m : {&p->firstEqualiser(0), &p->firstEqualiser(1), &p->secondEqualiser(0), &p->secondEqualiser(1)})
            ASSERT_FALSE(moduleSubnormal(*m)) << "block " << b;
        for (const KeloModule* k : {&p->drive(0), &p->drive(1)})
            ASSERT_FALSE(moduleSubnormal(*k)) << "block " << b;
    }
}

} // namespace
