// Every block operation of the engine takes a block of any length: one call over 1, 511, 512, 513
// or 5000 samples gives, bit for bit, what the same operation gives called sample by sample (the
// half-band decimators two inputs at a time), on both the 256-bit and the plain SSE2 paths.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dsp/filters/HalfBandFilter.h"
#include "dsp/modules/KeloModule.h"
#include "dsp/lanes/LanePair.h"
#include "dsp/modules/OroModule.h"
#include "dsp/TemplateProcessor.h"
#include "tests/dsp/DspTestUtil.h"
#include "tests/dsp/ModuleControls.h"
#include "tests/dsp/ProcessorTestSupport.h"

using namespace dsptest;

namespace
{
// An operation run over n samples (per channel) of its own fresh fixture, in one call (step 0) or
// in calls of step samples; answers everything it wrote.
using Run = std::function<std::vector<double>(int n, int step)>;

// Walks n samples and calls f(start, count) for each piece. Step 0 makes the advance equal to n,
// so f runs once with (0, n) and the loop ends; otherwise the last piece is cut to what is left: n
// = 5 with step 2 gives (0, 2), (2, 2), (4, 1). With n = 0 f is not called at all.
template <typename F> void inSteps(int n, int step, F&& f)
{
    for (int at = 0; at < n; at += step == 0 ? n : step)
        f(at, step == 0 || n - at < step ? n - at : step);
}

// Puts the second channel after the first, so that one comparison covers both. The first vector is
// taken by value because it is extended here; the caller's own stays as it was.
std::vector<double> joined(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Modules with every stage in use: bands at non-zero gains, the drive gliding, high-pass and air on.
void setUpEqualiser(OroModule& m, double shift, bool ramping, bool inputTransformer = true,
                    bool outputTransformer = true)
{
    m.prepare(176400.0);
    setLowShelf(m, 1.0);
    setLowFrequency(m, 5.0 / 9.0 + shift);
    // A gain of 0.5 is 0 dB. The largest shift in use, 0.1, brings the low gain from 0.7 to 0.6
    // and the mid gain from 0.3 to 0.4, so both bands stay away from 0 dB. A larger shift has to
    // keep that distance too.
    setLowGain(m, 0.7 - shift);
    setMidFrequency(m, 4.0 / 9.0);
    setMidGain(m, 0.3 + shift);
    setHighFrequency(m, 3.0 / 9.0);
    setHighGain(m, 0.8);
    setTransformers(m, inputTransformer, outputTransformer);
    // Preparing again after the controls are set lets the run begin with the gains settled.
    // Without this second call they are still on their way to their targets, which is what ramping
    // asks for.
    if (!ramping) m.prepare(176400.0);
}

// Unlike the equaliser's set-up, this prepares only before the controls are set, so the drive is
// still gliding when the run starts and the glide has to come out the same however the block is
// cut.
void setUpDrive(KeloModule& m, double drive)
{
    m.prepare(176400.0);
    setHighPass(m, 0.4);
    set28k(m, 1.0);
    setDrive(m, drive);
    setOutputDb(m, toDb(0.8));
}

// One operation under test; the name is what a failure prints to tell which one differed.
struct Entry
{
    const char* name;
    Run run;
};

// Each run builds its modules, filters and noise inside the lambda, from fixed seeds. Two runs of
// an entry therefore start from the same state and input, and only the cutting into calls differs.
// A fixture kept outside the lambda would carry its state from one run into the next.
std::vector<Entry> entries()
{
    std::vector<Entry> list;
    list.push_back({"HalfBandFilter<128>::interpolate, float stereo", [](int n, int step)
                    {
                        HalfBandFilter<128> f;
                        const std::vector<double> xl = noise(n, 1), xr = noise(n, 2);
                        const std::vector<float> l(xl.begin(), xl.end()), r(xr.begin(), xr.end());
                        // Interpolation doubles the rate, so outputs are twice as long and a piece
                        // starting at input 511 writes from output 1022. The right output is
                        // called orr because "or" is a reserved word in C++.
                        std::vector<double> ol(2 * n), orr(2 * n);
                        inSteps(n, step,
                                [&](int at, int m) {
                                    f.interpolate(l.data() + at, r.data() + at, &ol[2 * at], &orr[2 * at], m);
                                });
                        return joined(ol, orr);
                    }});
    list.push_back({"HalfBandFilter<128>::interpolate, double mono", [](int n, int step)
                    {
                        HalfBandFilter<128> f;
                        const std::vector<double> x = noise(n, 3);
                        std::vector<double> o(2 * n);
                        inSteps(n, step,
                                [&](int at, int m) {
                                    // Null right-hand pointers select the mono form. The cast
                                    // gives the null input the same pointer type as the left one,
                                    // which a bare nullptr does not carry.
                                    f.interpolate(x.data() + at, static_cast<const double*>(nullptr),
                                                  &o[2 * at], nullptr, m);
                                });
                        return o;
                    }});
    list.push_back({"HalfBandFilter<64>::decimate, stereo", [](int n, int step)
                    {
                        HalfBandFilter<64> f;
                        // Here n counts outputs: 2n inputs go in, and each call is given 2m of
                        // them. The count is thus even even at step 1, where a call takes two
                        // inputs and writes one output.
                        const std::vector<double> l = noise(2 * n, 4), r = noise(2 * n, 5);
                        std::vector<double> ol(n), orr(n);
                        inSteps(n, step,
                                [&](int at, int m)
                                { f.decimate(&l[2 * at], &r[2 * at], &ol[at], &orr[at], 2 * m); });
                        return joined(ol, orr);
                    }});
    list.push_back({"HalfBandFilter<256>::decimate, mono", [](int n, int step)
                    {
                        HalfBandFilter<256> f;
                        const std::vector<double> x = noise(2 * n, 6);
                        std::vector<double> o(n);
                        inSteps(n, step,
                                [&](int at, int m)
                                { f.decimate(&x[2 * at], nullptr, &o[at], nullptr, 2 * m); });
                        return o;
                    }});
    list.push_back({"KeloModule::processPre, processPost", [](int n, int step)
                    {
                        KeloModule m;
                        setUpDrive(m, 0.9);
                        std::vector<double> x = noise(n, 7);
                        // In one call the pre stage covers the whole block before the post stage
                        // starts; sample by sample the two alternate. The results agree only if
                        // the post stage of one sample leaves nothing behind that changes the pre
                        // stage of the next.
                        inSteps(n, step,
                                [&](int at, int c)
                                {
                                    m.processPre(&x[at], c);
                                    m.processPost(&x[at], c);
                                });
                        return x;
                    }});
    list.push_back({"KeloModule::processPrePair, processPostPair", [](int n, int step)
                    {
                        KeloModule a, b;
                        setUpDrive(a, 0.9);
                        setUpDrive(b, 0.2);
                        std::vector<double> l = noise(n, 8), r = noise(n, 9);
                        inSteps(n, step,
                                [&](int at, int c)
                                {
                                    KeloModule::processPrePair(a, b, &l[at], &r[at], c);
                                    KeloModule::processPostPair(a, b, &l[at], &r[at], c);
                                });
                        return joined(l, r);
                    }});
    list.push_back({"OroModule::process", [](int n, int step)
                    {
                        OroModule m;
                        setUpEqualiser(m, 0.0, true);
                        std::vector<double> x = noise(n, 10);
                        inSteps(n, step, [&](int at, int c) { m.process(&x[at], c); });
                        return x;
                    }});
    list.push_back({"OroModule::processPair", [](int n, int step)
                    {
                        OroModule a, b;
                        // Both modules are settled here; the shift of 0.05 gives the right one
                        // other low and mid settings, so the channels run on different
                        // coefficients.
                        setUpEqualiser(a, 0.0, false);
                        setUpEqualiser(b, 0.05, false);
                        std::vector<double> l = noise(n, 11), r = noise(n, 12);
                        inSteps(n, step,
                                [&](int at, int c) { OroModule::processPair(a, b, &l[at], &r[at], c); });
                        return joined(l, r);
                    }});
    list.push_back({"TemplateProcessor::processChainStereo", [](int n, int step)
                    {
                        TemplateProcessor p;
                        p.setSampleRate(44100.0);
                        proctest::applyHeaviest(p);
                        std::vector<double> l = noise(n, 13), r = noise(n, 14);
                        inSteps(n, step, [&](int at, int c) { p.processChainStereo(&l[at], &r[at], c); });
                        return joined(l, r);
                    }});
    list.push_back({"TemplateProcessor::processChainMono", [](int n, int step)
                    {
                        TemplateProcessor p;
                        p.setSampleRate(44100.0);
                        proctest::applyHeaviest(p);
                        std::vector<double> x = noise(n, 15);
                        inSteps(n, step, [&](int at, int c) { p.processChainMono(&x[at], c); });
                        return x;
                    }});
#ifdef TEV_LANE_PAIR
    using L = Lanes<LanePair>;
    // Packs two channels into lane pairs, runs f(x, at, count) in steps, unpacks.
    auto onLanePairs = [](int n, int step, unsigned seed, auto&& f)
    {
        // Takes two seeds, the given one and the next. Callers therefore leave a gap: 16 also uses
        // 17, and the next entry starts at 18.
        const std::vector<double> l = noise(n, seed), r = noise(n, seed + 1);
        std::vector<LanePair> x(n);
        for (int i = 0; i < n; ++i)
            x[i] = L::of(l[i], r[i]);
        // f gets the start of the whole array and the offset, not a moved pointer, so each caller
        // has to add the offset itself.
        inSteps(n, step, [&](int at, int c) { f(x.data(), at, c); });
        // Lane 0 fills the first n places and lane 1 the last n, the same layout joined gives.
        std::vector<double> out(2 * n);
        for (int i = 0; i < n; ++i)
            out[i] = L::get(x[i], 0), out[n + i] = L::get(x[i], 1);
        return out;
    };
    // The helper is captured by value because it is a local of entries, while the stored lambda
    // runs after entries has returned.
    list.push_back({"eachLane on lane pairs", [onLanePairs](int n, int step)
                    {
                        // One filter memory per lane, each with its own factor. They live outside
                        // the stepped calls so that y carries over from piece to piece: an input
                        // of 1, 0 gives 1, 0.3 on the left and 1, 0.7 on the right, also when the
                        // two samples come in separate calls.
                        struct OnePole
                        {
                            double y, k;
                        } left{0.0, 0.3}, right{0.0, 0.7};
                        return onLanePairs(n, step, 16,
                                           [&](LanePair* x, int at, int c)
                                           {
                                               eachLane(
                                                   x + at, x + at, c,
                                                   [](const double* in, double* out, int m, OnePole& s)
                                                   {
                                                       for (int i = 0; i < m; ++i)
                                                           out[i] = s.y = s.k * s.y + in[i];
                                                   },
                                                   left, right);
                                           });
                    }});
    list.push_back({"asLanePairs", [](int n, int step)
                    {
                        std::vector<double> l = noise(n, 18), r = noise(n, 19);
                        // The filter memory of both lanes. Declared inside the stepped call it
                        // would restart from 0 with every piece, and the two runs would differ.
                        LanePair y(0.0);
                        inSteps(n, step,
                                [&](int at, int c)
                                {
                                    asLanePairs(&l[at], &r[at], c,
                                                [&](LanePair* x, int m)
                                                {
                                                    // The old x[i] is read before the assignment
                                                    // overwrites it, so the filter can work in place.
                                                    for (int i = 0; i < m; ++i)
                                                        x[i] = y = y * LanePair(0.5) + x[i];
                                                });
                                });
                        return joined(l, r);
                    }});
    list.push_back({"KeloModule::processPreLanes, processPostLanes", [](int n, int step)
                    {
                        KeloModule a, b;
                        setUpDrive(a, 0.9);
                        setUpDrive(b, 0.3);
                        std::vector<double> l = noise(n, 20), r = noise(n, 21);
                        // Carries the lane pairs from the pre stage to the post stage, which
                        // writes the result back to l and r.
                        std::vector<LanePair> x(n);
                        inSteps(n, step,
                                [&](int at, int c)
                                {
                                    KeloModule::processPreLanes(a, b, &l[at], &r[at], &x[at], c);
                                    KeloModule::processPostLanes(a, b, &x[at], &l[at], &r[at], c);
                                });
                        return joined(l, r);
                    }});
    list.push_back({"OroModule::processLanePairs", [onLanePairs](int n, int step)
                    {
                        OroModule a, b;
                        setUpEqualiser(a, 0.0, true);
                        setUpEqualiser(b, 0.0, true);
                        // Set after the set-up, with no prepare following, so this gain glides as
                        // well. The lanes then differ in the high band alone, 0.2 against 0.8, one
                        // on each side of 0 dB.
                        setHighGain(b, 0.2);
                        return onLanePairs(n, step, 22,
                                           [&](LanePair* x, int at, int c)
                                           { OroModule::processLanePairs(a, b, x + at, c); });
                    }});
    // The lambda copies the flag, since the loop variable is gone by the time the entry runs.
    for (bool ramping : {false, true})
        list.push_back({ramping ? "OroModule::processTwoLanePairs, gains ramping"
                                : "OroModule::processTwoLanePairs, gains settled",
                        [onLanePairs, ramping](int n, int step)
                        {
                            OroModule a, b, c, d;
                            // As the processor routes two modules in series: the input transformer
                            // in the first, the output transformer in the second.
                            for (OroModule* m : {&a, &b, &c, &d})
                            {
                                const bool second = m == &c || m == &d;
                                setUpEqualiser(*m, second ? 0.1 : 0.0, ramping, !second, second);
                            }
                            return onLanePairs(n, step, 24,
                                               [&](LanePair* x, int at, int count) {
                                                   OroModule::processTwoLanePairs(a, b, c, d, x + at, count);
                                               });
                        }});
#endif
    return list;
}

// Runs the test below once for each entry of kVectorBits, with pathName naming the instances.
class BlockLength : public WideVectorPaths
{
};
INSTANTIATE_TEST_SUITE_P(Paths, BlockLength, ::testing::ValuesIn(dsptest::kVectorBits), pathName);

TEST_P(BlockLength, AnyLengthInOneCallEqualsSampleBySample)
{
    for (const Entry& e : entries())
        for (int n : {1, 511, 512, 513, 5000})
        {
            // For n = 1 both runs make the same single call, so that length only shows that a run
            // repeats itself. At 513 an operation that works in pieces of 512 is left with a rest
            // of one sample.
            const std::vector<double> whole = e.run(n, 0), bySample = e.run(n, 1);
            // Has to stop the test on a mismatch: the comparison below reads as many bytes from
            // both vectors as the first one holds.
            ASSERT_EQ(whole.size(), bySample.size());
            // Compares bytes, not values, so 0.0 and -0.0 count as different and equal NaN
            // patterns as the same. A difference does not end the loop, so the remaining lengths
            // and operations are still reported.
            EXPECT_EQ(std::memcmp(whole.data(), bySample.data(), whole.size() * sizeof(double)), 0)
                << e.name << ", " << n << " samples";
        }
}
} // namespace
