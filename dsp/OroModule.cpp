#include "dsp/OroModule.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "dsp/AmplifierBlock.h"
#include "dsp/BandPlan.h"
#include "dsp/BellPairKernel.h"
#include "dsp/CircuitModels.h"
#include "dsp/LaneQuad.h"
#include "dsp/Quantise.h"
#include "dsp/ScopedKernel.h"
#include "dsp/SectionPipeline.h"
#include "dsp/Voicing.h"
#include "params/ParameterTable.h"

namespace
{
constexpr const double (&lowTable)[10] = ParameterTable::kLowBandTable;
constexpr const double (&midTable)[10] = ParameterTable::kMidBandTable;
constexpr const double (&highTable)[10] = ParameterTable::kHighBandTable;

// The amplifier model's k in y = x / (|x + bias| k + 1), about 0.00305: a gentle, uneven compression
// (a full-scale sample loses 0.38 % on the positive half-wave, 0.23 % on the negative one). Kept as
// the model's own expression, so that the value stays bit for bit.
double amplifierConstant() noexcept
{
    return 1.0 / (1000.0 / (0.09646874999999999 / std::pow(0.01, 0.75)));
}

// Index into a ten-entry frequency table from a normalised value.
int stepIndex(double v) noexcept
{
    return ParameterTable::tableIndex(v, 10);
}

// Frequency step from a normalised value: the first entry switches the band off and keeps its
// last frequency.
void selectStep(const double (&table)[10], double v, double& frequency, int& on) noexcept
{
    const double f = table[stepIndex(v)];
    on = f > 0.0 ? 1 : 0;
    if (on) frequency = f;
}

// Applies a planned bell at the module rate and enables it.
void setUpBell(BellBand& band, double rate, const BellPlan& plan) noexcept
{
    if (rate != band.sampleRate) band.setSampleRate(rate);
    band.frequency = plan.voicing.frequency;
    band.q = plan.voicing.q;
    band.update();
    band.enable();
    band.setHighPassShape(plan.highPassMix, plan.highPassRatio);
    band.setLowPassShape(plan.lowPassMix, plan.lowPassRatio);
}

// Applies a planned shelf at the module rate and enables it.
void setUpShelf(ShelfBand& band, double rate, const ShelfPlan& plan) noexcept
{
    if (rate != band.sampleRate) band.setSampleRate(rate);
    band.frequency = plan.frequency;
    band.update();
    band.enable();
    band.setShape(plan.mix, plan.ratio);
}
} // namespace

OroModule::OroModule() noexcept
    : inputLowPass(96000.0, FilterType::OnePoleLowPass, 50.0),
      inputHighPass(96000.0, FilterType::FirstOrderHighPass, 50.0),
      outputLowPass(96000.0, FilterType::OnePoleLowPass, 30.0),
      outputHighPass(96000.0, FilterType::FirstOrderHighPass, 30.0), ampK(amplifierConstant()),
      dcBlocker(96000.0, FilterType::FirstOrderHighPass, 1000.0), topRollOff(96000.0),
      lowShelfBand(96000.0, FilterType::OnePoleLowPass),
      highShelfBand(96000.0, FilterType::FirstOrderHighPass), midBell(96000.0), highBell(96000.0),
      lowBell(96000.0)
{
    inputLowPass.enable();
    inputHighPass.enable();
    outputLowPass.enable();
    outputHighPass.enable();
    updateFixedSections();
    updateCoefficients();
}

void OroModule::setSampleRate(double rate) noexcept
{
    sampleRate = rate;
    FilterSection* transformers[] = {&inputLowPass, &inputHighPass, &outputLowPass, &outputHighPass};
    for (FilterSection* s : transformers)
    {
        s->setSampleRate(rate);
        s->enable();
    }
    updateCoefficients();
    lowGain = lowGainTarget;
    midGain = midGainTarget;
    highGain = highGainTarget;
    outputGain = outputGainTarget;
    const double length = std::trunc(rate * 0.15);
    rampLength = length >= 1.0 && length < 4294967295.0 ? static_cast<unsigned>(length) : 0u;
    rampCount = 0;
    lowStep = midStep = highStep = outputStep = 0.0;
}

void OroModule::setAmpDisabled(double v) noexcept
{
    ampOn = 1 - ParameterTable::truncToInt(v + 0.5);
    ampBias = 0.25;
    ampK = amplifierConstant();
    updateCoefficients();
}

void OroModule::updateLowShelfActive() noexcept
{
    lowShelfActive = lowShelf != 0 && lowFrequency >= 63.0 && lowFrequency <= 300.0 ? 1 : 0;
}

void OroModule::setLowShelf(double v) noexcept
{
    lowShelf = ParameterTable::truncToInt(v + 0.5);
    updateLowShelfActive();
    updateCoefficients();
}

void OroModule::setLowFrequency(double v) noexcept
{
    selectStep(lowTable, v, lowFrequency, lowOn);
    if (lowShelf) updateLowShelfActive();
    updateCoefficients();
}

void OroModule::setLowGain(double v) noexcept
{
    lowGainValue = v;
    lowGainDb = gainDbFrom(v);
    updateCoefficients();
}

void OroModule::setMidFrequency(double v) noexcept
{
    selectStep(midTable, v, midFrequency, midOn);
    updateCoefficients();
}

void OroModule::setMidGain(double v) noexcept
{
    midGainValue = v;
    midGainDb = gainDbFrom(v);
    updateCoefficients();
}

void OroModule::setHighFrequency(double v) noexcept
{
    selectStep(highTable, v, highFrequency, highOn);
    updateCoefficients();
}

void OroModule::setHighGain(double v) noexcept
{
    highGainValue = v;
    highGainDb = gainDbFrom(v);
    updateCoefficients();
}

void OroModule::updateFixedSections() noexcept
{
    if (sampleRate != dcBlocker.sampleRate) dcBlocker.setSampleRate(sampleRate);
    dcBlocker.enable();
    const double top = 0.499 * dcBlocker.sampleRate;
    dcBlocker.frequency = top < 5.0 ? top : 5.0;
    dcBlocker.update();
    if (sampleRate != topRollOff.sampleRate) topRollOff.setSampleRate(sampleRate);
    topRollOff.setAmount(static_cast<float>(topRollOffAmount));
}

void OroModule::clearMemories() noexcept
{
    FilterSection* const sections[] = {
        &inputLowPass,        &inputHighPass,      &outputLowPass,        &outputHighPass,
        &dcBlocker,           &topRollOff.first,   &topRollOff.second,    &lowShelfBand.main,
        &lowShelfBand.second, &highShelfBand.main, &highShelfBand.second, &midBell.bandPass,
        &midBell.highPass,    &midBell.lowPass,    &highBell.bandPass,    &highBell.highPass,
        &highBell.lowPass,    &lowBell.bandPass,   &lowBell.highPass,     &lowBell.lowPass};
    for (FilterSection* s : sections)
        s->clear();
    ampKneeReached = false;
}

void OroModule::updateCoefficients() noexcept
{
    BandSettings settings;
    settings.proc = proc;
    settings.lowOn = lowOn;
    settings.lowShelfActive = lowShelfActive;
    settings.midOn = midOn;
    settings.highOn = highOn;
    settings.highShelf = highShelf;
    settings.lowFrequency = lowFrequency;
    settings.midFrequency = midFrequency;
    settings.highFrequency = highFrequency;
    settings.lowGainDb = lowGainDb;
    settings.midGainDb = midGainDb;
    settings.highGainDb = highGainDb;
    settings.lowGainValue = lowGainValue;
    settings.midGainValue = midGainValue;
    settings.highGainValue = highGainValue;
    const BandPlan plan = planBands(settings);

    bandCode = plan.bandCode;
    lowGainTarget = plan.lowGainTarget;
    midGainTarget = plan.midGainTarget;
    highGainTarget = plan.highGainTarget;
    outputGainTarget = plan.outputGainTarget;
    topRollOffAmount = plan.topRollOffAmount;
    // The selected bands take their planned filters, at the module rate.
    if (bandCode & BandCode::HighShelf) setUpShelf(highShelfBand, sampleRate, plan.highShelf);
    if (bandCode & BandCode::HighBell) setUpBell(highBell, sampleRate, plan.highBell);
    if (bandCode & BandCode::MidBell) setUpBell(midBell, sampleRate, plan.midBell);
    if (bandCode & BandCode::LowShelf) setUpShelf(lowShelfBand, sampleRate, plan.lowShelf);
    if (bandCode & BandCode::LowBell) setUpBell(lowBell, sampleRate, plan.lowBell);

    updateFixedSections();

    const double length = static_cast<double>(rampLength);
    rampCount = rampLength;
    lowStep = ((lowGainTarget - lowGain) / length + kDenormalFlush) - kDenormalFlush;
    midStep = ((midGainTarget - midGain) / length + kDenormalFlush) - kDenormalFlush;
    highStep = ((highGainTarget - highGain) / length + kDenormalFlush) - kDenormalFlush;
    outputStep = ((outputGainTarget - outputGain) / length + kDenormalFlush) - kDenormalFlush;
}

namespace
{
constexpr int maxBlock = OroModule::maxBlock;

// Sample i of one block per lane.
inline void laneAt(double& v, const double* const* blocks, int i) noexcept
{
    v = blocks[0][i];
}

#ifdef TEV_LANE_PAIR
inline void laneAt(LanePair& v, const double* const* blocks, int i) noexcept
{
    v = Lanes<LanePair>::of(blocks[0][i], blocks[1][i]);
}
#endif

template <typename M, typename... Rest> M& firstOf(M& first, Rest&...) noexcept
{
    return first;
}

#ifdef TEV_WIDE_REGISTERS
// amplifyBlock on lane quads, in code built for AVX (lane quads exist only there).
bool amplify(Avx, LaneQuad* x, int count, const LaneQuad& k, const LaneQuad& bias) noexcept
{
    return BuiltFor<Avx>::run([&](Avx) { return amplifyBlock(x, count, k, bias); });
}

// Runs f(in, out, count, module) on each of the four lanes' samples with its own module: the
// fallback where a kernel does not fit a section.
template <typename F, typename Module>
void eachLane(const LaneQuad* in, LaneQuad* out, int count, F&& f, Module& a, Module& b, Module& c,
              Module& d) noexcept
{
    assert(count <= maxBlock);
    double lanes[4][maxBlock];
    Module* modules[4] = {&a, &b, &c, &d};
    for (int lane = 0; lane < 4; ++lane)
    {
        for (int i = 0; i < count; ++i)
            lanes[lane][i] = in[i].v[lane];
        f(lanes[lane], lanes[lane], count, *modules[lane]);
    }
    for (int i = 0; i < count; ++i)
        for (int lane = 0; lane < 4; ++lane)
            out[i].v[lane] = lanes[lane][i];
}
#endif

#ifdef TEV_LANE_PAIR
template <typename Arch> bool amplify(Arch arch, LanePair* x, int count, LanePair k, LanePair bias) noexcept
{
    return amplifyLanePairs(arch, x, count, k, bias);
}
#endif

// The amplifier model over a block in place, in the widest registers the lane type and the
// instruction set allow (the overloads above); answers whether some sample reached the knee.
template <typename Arch, typename V> bool amplify(Arch, V* x, int count, V k, V bias) noexcept
{
    return amplifyBlock(x, count, k, bias);
}

// Stages as one pipeline over the block in place, built for the instruction set (on lane pairs
// with Avx: the same 128-bit operations in AVX's three-operand encoding, fewer register copies and
// spills, the same values bit for bit). One channel runs as the file is built.
template <typename Arch, typename V, typename... Stages>
void pipelineInPlace(Arch, V* buffer, int count, Stages&... stages) noexcept
{
    if constexpr (std::is_same<V, double>::value)
        runPipeline(buffer, buffer, count, stages...);
    else
        BuiltFor<Arch>::run([&](Arch) { runPipeline(buffer, buffer, count, stages...); });
}

// A band's gain over a block, as lanes read in sample order, while a ramp runs.
template <typename V> struct RampedGain
{
    TEV_PER_SAMPLE V next() noexcept { return values[index++]; }
    const V* values;
    int index = 0;
};

// A band's gain once every ramp has ended: one value for the whole block.
template <typename V> struct SettledGain
{
    TEV_PER_SAMPLE V next() const noexcept { return value; }
    V value;
};

// The last step of a band: y = x - (1 - g) b, with x the band's input sample, read from the
// block before the pipeline writes the result over it; Cut gives 1 - g.
template <typename V, typename Cut> struct SubtractStage
{
    TEV_PER_SAMPLE V operator()(V b) noexcept { return input[index++] - cut.next() * b; }
    const V* input;
    Cut cut;
    int index = 0;
};

// A band whose sections no pipeline covers: output(x, y, n, module) writes each lane's band output,
// which is then subtracted from the block.
template <typename V, typename Cut, typename Output, typename... Module>
void subtractPerLane(V* buffer, int count, Cut cut, Output&& output, Module&... m) noexcept
{
    assert(count <= maxBlock);
    V b[maxBlock];
    eachLane(buffer, b, count, output, m...);
    for (int i = 0; i < count; ++i)
        buffer[i] = buffer[i] - cut.next() * b[i];
}

// A bell band (band-pass, low-pass mix, high-pass mix) subtracted from the block in place.
template <typename Arch, typename V, typename Cut, typename... Module>
void bellBand(Arch arch, BellBand OroModule::*band, V* buffer, int count, Cut cut, Module&... m) noexcept
{
    using LowPass = MixStage<OnePoleKernel<V>>;
    using HighPass = MixStage<FirstOrderKernel<V>>;
    if (BiquadKernel<V>::fits((m.*band).bandPass...) && LowPass::fits((m.*band).lowPass...) &&
        HighPass::fits((m.*band).highPass...))
    {
        auto bp = scopedKernel<BiquadKernel<V>>((m.*band).bandPass...);
        auto lp = scopedKernel<LowPass>((m.*band).lowPass...);
        auto hp = scopedKernel<HighPass>((m.*band).highPass...);
        SubtractStage<V, Cut> subtract{buffer, cut};
        pipelineInPlace(arch, buffer, count, *bp, *lp, *hp, subtract);
        return;
    }
    subtractPerLane(
        buffer, count, cut,
        [band](const double* x, double* y, int n, OroModule& module)
        {
            BellBand& bell = module.*band;
            bell.bandPass.processInto(x, y, n);
            bell.lowPass.processInto(y, y, n);
            bell.highPass.processInto(y, y, n);
        },
        m...);
}

// The high and mid bells in one pass of the 256-bit kernel; false where it does not apply (one
// channel, a ramp running, a section the kernel does not cover, no such registers).
template <typename Arch, typename V, typename Cut, typename... Module>
bool bellPair(Arch, V*, int, Cut, Cut, Module&...) noexcept
{
    return false;
}

#ifdef TEV_WIDE_REGISTERS
// The kernel's copy of a bell's sections on one channel.
BellLane bellLane(const BellBand& b, double cut) noexcept
{
    const FilterSection& bp = b.bandPass;
    const MixFilterSection& lp = b.lowPass;
    const MixFilterSection& hp = b.highPass;
    return BellLane{{bp.b0, bp.b1, bp.b2, bp.a1, bp.a2},
                    {bp.x1, bp.x2, bp.y1, bp.y2},
                    {lp.b0, lp.a1, 1.0 - lp.mix, lp.mix},
                    {lp.x1, lp.x2, lp.y1, lp.y2},
                    {hp.b0, hp.b1, hp.a1, 1.0 - hp.mix, hp.mix},
                    {hp.x1, hp.x2, hp.y1, hp.y2},
                    cut};
}

void storeMemory(FilterSection& s, const double (&memory)[4]) noexcept
{
    s.x1 = memory[0];
    s.x2 = memory[1];
    s.y1 = memory[2];
    s.y2 = memory[3];
}

// The kernel's copies of the high and mid bells of both channels, in its lane order; store()
// writes their memories back.
struct BellPairLanes
{
    BellPairLanes(const OroModule& left, const OroModule& right, LanePair highCut, LanePair midCut) noexcept
        : lanes{bellLane(left.highBell, Lanes<LanePair>::get(highCut, 0)),
                bellLane(right.highBell, Lanes<LanePair>::get(highCut, 1)),
                bellLane(left.midBell, Lanes<LanePair>::get(midCut, 0)),
                bellLane(right.midBell, Lanes<LanePair>::get(midCut, 1))}
    {
    }
    void store(OroModule& left, OroModule& right) const noexcept
    {
        BellBand* const bands[4] = {&left.highBell, &right.highBell, &left.midBell, &right.midBell};
        for (int i = 0; i < 4; ++i)
        {
            storeMemory(bands[i]->bandPass, lanes[i].bpMemory);
            storeMemory(bands[i]->lowPass, lanes[i].lpMemory);
            storeMemory(bands[i]->highPass, lanes[i].hpMemory);
        }
    }
    BellLane lanes[4];
};

bool bellPair(Avx, LanePair* buffer, int count, SettledGain<LanePair> highCut, SettledGain<LanePair> midCut,
              OroModule& left, OroModule& right) noexcept
{
    for (BellBand OroModule::*band : {&OroModule::highBell, &OroModule::midBell})
        if (!BiquadKernel<double>::fits((left.*band).bandPass, (right.*band).bandPass) ||
            !MixStage<OnePoleKernel<double>>::fits((left.*band).lowPass, (right.*band).lowPass) ||
            !MixStage<FirstOrderKernel<double>>::fits((left.*band).highPass, (right.*band).highPass))
            return false;
    ScopedKernel bells(BellPairLanes(left, right, highCut.value, midCut.value), left, right);
    BellPairKernel::run(Avx{}, reinterpret_cast<double*>(buffer), count, bells->lanes);
    return true;
}
#endif

template <typename Section, typename Arch, typename V, typename Cut, typename... Module>
bool shelfPipeline(Arch arch, ShelfBand OroModule::*band, V* buffer, int count, Cut cut,
                   Module&... m) noexcept
{
    using Second = MixStage<Section>;
    if (!Section::fits((m.*band).main...) || !Second::fits((m.*band).second...)) return false;
    auto main = scopedKernel<Section>((m.*band).main...);
    auto second = scopedKernel<Second>((m.*band).second...);
    SubtractStage<V, Cut> subtract{buffer, cut};
    pipelineInPlace(arch, buffer, count, *main, *second, subtract);
    return true;
}

// A shelf band (main section, then the mix section) subtracted from the block in place.
template <typename Arch, typename V, typename Cut, typename... Module>
void shelfBand(Arch arch, ShelfBand OroModule::*band, V* buffer, int count, Cut cut, Module&... m) noexcept
{
    const FilterType type = (firstOf(m...).*band).main.type;
    if (((type == (m.*band).main.type) && ...) &&
        (type == FilterType::OnePoleLowPass
             ? shelfPipeline<OnePoleKernel<V>>(arch, band, buffer, count, cut, m...)
             : shelfPipeline<FirstOrderKernel<V>>(arch, band, buffer, count, cut, m...)))
        return;
    subtractPerLane(
        buffer, count, cut,
        [band](const double* x, double* y, int n, OroModule& module)
        {
            ShelfBand& shelf = module.*band;
            shelf.main.processInto(x, y, n);
            shelf.second.processInto(y, y, n);
        },
        m...);
}

// A transformer's low-pass and high-pass sections as kernels, loaded from the modules of the
// lanes and stored back to them.
template <typename V, FilterSection OroModule::*LowPass, FilterSection OroModule::*HighPass>
struct TransformerKernels
{
    template <typename... Module>
    explicit TransformerKernels(const Module&... m) noexcept : lp(m.*LowPass...), hp(m.*HighPass...)
    {
    }
    template <typename... Module> static bool fits(const Module&... m) noexcept
    {
        return OnePoleKernel<V>::fits(m.*LowPass...) && FirstOrderKernel<V>::fits(m.*HighPass...);
    }
    template <typename... Module> void store(Module&... m) const noexcept
    {
        lp.store(m.*LowPass...);
        hp.store(m.*HighPass...);
    }
    OnePoleKernel<V> lp;
    FirstOrderKernel<V> hp;
};

// The input transformer model on one sample: hi + shape(lo) of the two 50 Hz sections.
template <typename V>
struct InputTransformerStage : TransformerKernels<V, &OroModule::inputLowPass, &OroModule::inputHighPass>
{
    using TransformerKernels<V, &OroModule::inputLowPass, &OroModule::inputHighPass>::TransformerKernels;
    TEV_PER_SAMPLE V operator()(V x) noexcept
    {
        const V lo = this->lp(x);
        const V hi = this->hp(x);
        return hi + transformerShape(lo);
    }
    TEV_PER_SAMPLE V lean(V x) noexcept
    {
        const V lo = this->lp.lean(x);
        const V hi = this->hp.lean(x);
        return hi + transformerShape(lo);
    }
};

// The output transformer model: the same at 30 Hz on a twentieth of the level, times 20.
template <typename V>
struct OutputTransformerStage : TransformerKernels<V, &OroModule::outputLowPass, &OroModule::outputHighPass>
{
    using TransformerKernels<V, &OroModule::outputLowPass, &OroModule::outputHighPass>::TransformerKernels;
    TEV_PER_SAMPLE V operator()(V x) noexcept
    {
        const V s = 0.05 * x;
        const V lo = this->lp(s);
        const V hi = this->hp(s);
        return (hi + transformerShape(lo)) * 20.0;
    }
    TEV_PER_SAMPLE V lean(V x) noexcept
    {
        const V s = 0.05 * x;
        const V lo = this->lp.lean(s);
        const V hi = this->hp.lean(s);
        return (hi + transformerShape(lo)) * 20.0;
    }
};

// The amplifier model as a pipeline stage, noting whether a sample reached the limiter's knee.
template <typename V> struct AmplifierStage
{
    TEV_PER_SAMPLE V operator()(V x) noexcept
    {
        const V y = amplifierCompress(x, k, bias);
        if (!Lanes<V>::anyAbove(Lanes<V>::abs(y), 2.8)) return y;
        kneeReached = true;
        return amplifierBend(y);
    }
    V k, bias;
    bool kneeReached = false;
};
} // namespace

void OroModule::rampGains(int count, double* low, double* mid, double* high, double* output) noexcept
{
    double lg = lowGain, mg = midGain, hg = highGain, og = outputGain;
    for (int i = 0; i < count; ++i)
    {
        if (rampCount > 0)
        {
            lg += lowStep;
            mg += midStep;
            hg += highStep;
            og += outputStep;
            --rampCount;
        }
        else
        {
            lg = lowGainTarget;
            mg = midGainTarget;
            hg = highGainTarget;
            og = outputGainTarget;
        }
        low[i] = lg;
        mid[i] = mg;
        high[i] = hg;
        output[i] = og;
    }
    lowGain = lg;
    midGain = mg;
    highGain = hg;
    outputGain = og;
}

// The bands run one after another over the whole block: each section still sees its input
// samples in order, so the result equals the sample-by-sample chain while every recursion stays
// in registers.
template <int Code, typename Arch, typename V, typename... Module>
void OroModule::processBands(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    constexpr int lanes = static_cast<int>(sizeof...(Module));
    // The bands, then the output gain; the readers give 1 - g of each band and the output gain.
    auto run = [&](auto lowCut, auto midCut, auto highCut, auto output)
    {
        if constexpr ((Code & BandCode::HighShelf) != 0)
            shelfBand(arch, &OroModule::highShelfBand, buffer, count, highCut, m...);
        if constexpr ((Code & BandCode::HighBell) != 0 && (Code & BandCode::MidBell) != 0)
        {
            if (!bellPair(arch, buffer, count, highCut, midCut, m...))
            {
                bellBand(arch, &OroModule::highBell, buffer, count, highCut, m...);
                bellBand(arch, &OroModule::midBell, buffer, count, midCut, m...);
            }
        }
        else
        {
            if constexpr ((Code & BandCode::HighBell) != 0)
                bellBand(arch, &OroModule::highBell, buffer, count, highCut, m...);
            if constexpr ((Code & BandCode::MidBell) != 0)
                bellBand(arch, &OroModule::midBell, buffer, count, midCut, m...);
        }
        if constexpr ((Code & BandCode::LowShelf) != 0)
            shelfBand(arch, &OroModule::lowShelfBand, buffer, count, lowCut, m...);
        if constexpr ((Code & BandCode::LowBell) != 0)
            bellBand(arch, &OroModule::lowBell, buffer, count, lowCut, m...);
        for (int i = 0; i < count; ++i)
            buffer[i] = buffer[i] * output.next();
    };
    // Four lanes (two modules side by side) run only while no ramp does: their callers see to it,
    // and this keeps the ramp buffers of four lanes out of the code.
    bool ramping = false;
    if constexpr (lanes <= 2) ramping = ((m.rampCount > 0) || ...);
    // While a ramp runs its gains are spelled out per sample, in pieces to keep those buffers small.
    constexpr int rampPiece = 128;
    if (ramping && count > rampPiece)
    {
        for (int at = 0; at < count; at += rampPiece)
            processBands<Code>(arch, buffer + at, count - at < rampPiece ? count - at : rampPiece, m...);
        return;
    }
    if (ramping)
    {
        if constexpr (lanes <= 2)
        {
            double ramps[lanes][4][rampPiece];
            int lane = 0;
            ((m.rampGains(count, ramps[lane][0], ramps[lane][1], ramps[lane][2], ramps[lane][3]), ++lane),
             ...);
            if constexpr (Code != 0)
            {
                V gains[4][rampPiece];
                for (int k = 0; k < 4; ++k)
                {
                    const double* from[lanes];
                    for (int j = 0; j < lanes; ++j)
                        from[j] = ramps[j][k];
                    for (int i = 0; i < count; ++i)
                    {
                        V g;
                        laneAt(g, from, i);
                        gains[k][i] = k < 3 ? 1.0 - g : g;
                    }
                }
                run(RampedGain<V>{gains[0]}, RampedGain<V>{gains[1]}, RampedGain<V>{gains[2]},
                    RampedGain<V>{gains[3]});
            }
        }
    }
    else
    {
        // What the ramp gives once it has ended.
        ((m.lowGain = m.lowGainTarget, m.midGain = m.midGainTarget, m.highGain = m.highGainTarget,
          m.outputGain = m.outputGainTarget),
         ...);
        if constexpr (Code != 0)
            run(SettledGain<V>{1.0 - Lanes<V>::of(m.lowGainTarget...)},
                SettledGain<V>{1.0 - Lanes<V>::of(m.midGainTarget...)},
                SettledGain<V>{1.0 - Lanes<V>::of(m.highGainTarget...)},
                SettledGain<V>{Lanes<V>::of(m.outputGainTarget...)});
    }
}

void OroModule::process(double* buffer, int count) noexcept
{
    // One channel at a time takes no wider registers.
    forEachPiece(count, maxBlock, [&](int at, int n) { processLanes(Sse2{}, buffer + at, n, *this); });
}

void OroModule::processPair(OroModule& left, OroModule& right, double* l, double* r, int count) noexcept
{
#ifdef TEV_LANE_PAIR
    if (pairable(left, right))
    {
        CpuFeatures::dispatch(
            [&](auto arch) {
                asLanePairs(l, r, count, [&](LanePair* x, int n) { processLanes(arch, x, n, left, right); });
            });
        return;
    }
#endif
    left.process(l, count);
    right.process(r, count);
}

#ifdef TEV_LANE_PAIR
bool OroModule::pairable(const OroModule& left, const OroModule& right) noexcept
{
    // The lanes share the control flow: modules with different switches run one by one.
    return left.bandCode == right.bandCode && left.proc == right.proc && left.ampOn == right.ampOn &&
           left.inputTransformer == right.inputTransformer &&
           left.outputTransformer == right.outputTransformer;
}

void OroModule::processLanePairs(OroModule& left, OroModule& right, LanePair* x, int count) noexcept
{
    CpuFeatures::dispatch(
        [&](auto arch) {
            forEachPiece(count, maxBlock, [&](int at, int n) { processLanes(arch, x + at, n, left, right); });
        });
}

void OroModule::processTwoLanePairs(OroModule& left, OroModule& right, OroModule& nextLeft,
                                    OroModule& nextRight, LanePair* x, int count) noexcept
{
    CpuFeatures::dispatch(
        [&](auto arch)
        {
            forEachPiece(count, maxBlock,
                         [&](int at, int n)
                         {
#ifdef TEV_WIDE_REGISTERS
                             if constexpr (std::is_same<decltype(arch), Avx>::value)
                                 if (n > quadLag && quadable(left, right, nextLeft, nextRight))
                                 {
                                     processQuads(arch, left, right, nextLeft, nextRight, x + at, n);
                                     return;
                                 }
#endif
                             processLanes(arch, x + at, n, left, right);
                             processLanes(arch, x + at, n, nextLeft, nextRight);
                         });
        });
}

#ifdef TEV_WIDE_REGISTERS
bool OroModule::quadable(const OroModule& left, const OroModule& right, const OroModule& nextLeft,
                         const OroModule& nextRight) noexcept
{
    // The input transformer sits in the first module only and the output transformer in the
    // second only, as the processor routes them: both run apart, on lane pairs.
    return pairable(left, right) && pairable(nextLeft, nextRight) && left.bandCode == nextLeft.bandCode &&
           left.proc == nextLeft.proc && left.ampOn == nextLeft.ampOn && left.outputTransformer == 0 &&
           nextLeft.inputTransformer == 0 && left.rampCount == 0 && right.rampCount == 0 &&
           nextLeft.rampCount == 0 && nextRight.rampCount == 0;
}

void OroModule::processQuads(Avx arch, OroModule& a, OroModule& b, OroModule& c, OroModule& d, LanePair* x,
                             int count) noexcept
{
    // The first module's input transformer, then the cores of both modules with the transformers
    // out, then the second module's output transformer. Each stage still sees its samples in order.
    // The switches are the modules' own, read only on this thread: off for the cores, back after.
    const int input = a.inputTransformer, output = c.outputTransformer;
    if (input) processInputTransformer(arch, x, count, a, b);
    a.inputTransformer = b.inputTransformer = 0;
    c.outputTransformer = d.outputTransformer = 0;

    // The second module runs quadLag samples behind the first, on the first one's output of the
    // run before: the two modules' lanes then go through every stage side by side.
    processLanes(arch, x, quadLag, a, b);
    int second = 0;
    for (int start = quadLag; start < count; start += quadLag)
    {
        const int n = count - start < quadLag ? count - start : quadLag;
        LaneQuad q[quadLag];
        for (int i = 0; i < n; ++i)
        {
            std::memcpy(&q[i].v, static_cast<const void*>(&x[start + i]), sizeof(LanePair));
            std::memcpy(reinterpret_cast<char*>(&q[i].v) + sizeof(LanePair),
                        static_cast<const void*>(&x[second + i]), sizeof(LanePair));
        }
        processLanes(arch, q, n, a, b, c, d);
        for (int i = 0; i < n; ++i)
        {
            std::memcpy(static_cast<void*>(&x[start + i]), &q[i].v, sizeof(LanePair));
            std::memcpy(static_cast<void*>(&x[second + i]),
                        reinterpret_cast<const char*>(&q[i].v) + sizeof(LanePair), sizeof(LanePair));
        }
        second += n;
    }
    processLanes(arch, x + second, count - second, c, d);

    a.inputTransformer = b.inputTransformer = input;
    c.outputTransformer = d.outputTransformer = output;
    if (output) processOutputTransformer(arch, x, count, c, d);
}
#endif
#endif

template <typename Arch, typename V, typename... Module>
void OroModule::processLanes(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    assert(count <= maxBlock);
    if (count <= 0) return;
    const OroModule& first = firstOf(m...);
    if (!processFront(arch, buffer, count, m...))
        eachLane(
            buffer, buffer, count,
            [](const double*, double* x, int n, OroModule& module) { module.processFrontSections(x, n); },
            m...);
    if (first.proc)
    {
        switch (first.bandCode)
        {
        case 0:
            processBands<0>(arch, buffer, count, m...);
            break;
        case 1:
            processBands<1>(arch, buffer, count, m...);
            break;
        case 2:
            processBands<2>(arch, buffer, count, m...);
            break;
        case 3:
            processBands<3>(arch, buffer, count, m...);
            break;
        case 4:
            processBands<4>(arch, buffer, count, m...);
            break;
        case 6:
            processBands<6>(arch, buffer, count, m...);
            break;
        case 8:
            processBands<8>(arch, buffer, count, m...);
            break;
        case 9:
            processBands<9>(arch, buffer, count, m...);
            break;
        case 10:
            processBands<10>(arch, buffer, count, m...);
            break;
        case 11:
            processBands<11>(arch, buffer, count, m...);
            break;
        case 12:
            processBands<12>(arch, buffer, count, m...);
            break;
        case 14:
            processBands<14>(arch, buffer, count, m...);
            break;
        case 16:
            processBands<16>(arch, buffer, count, m...);
            break;
        case 17:
            processBands<17>(arch, buffer, count, m...);
            break;
        case 20:
            processBands<20>(arch, buffer, count, m...);
            break;
        case 24:
            processBands<24>(arch, buffer, count, m...);
            break;
        case 25:
            processBands<25>(arch, buffer, count, m...);
            break;
        case 28:
            processBands<28>(arch, buffer, count, m...);
            break;
        default:
            break;
        }
    }
    if (!processBack(arch, buffer, count, m...))
        eachLane(
            buffer, buffer, count,
            [](const double*, double* x, int n, OroModule& module) { module.processBackSections(x, n); },
            m...);
}

void OroModule::processFrontSections(double* buffer, int count) noexcept
{
    if (inputTransformer) inputTransformerSections(buffer, count);
    dcBlocker.process(buffer, count);
    topRollOff.process(buffer, count);
}

void OroModule::processBackSections(double* buffer, int count) noexcept
{
    if (ampOn)
    {
        for (int i = 0; i < count; ++i)
            buffer[i] = amplifierModel(buffer[i], ampK, ampBias);
    }
    if (outputTransformer) outputTransformerSections(buffer, count);
}

void OroModule::inputTransformerSections(double* buffer, int count) noexcept
{
    assert(count <= maxBlock);
    double lo[maxBlock], hi[maxBlock];
    inputLowPass.processInto(buffer, lo, count);
    inputHighPass.processInto(buffer, hi, count);
    for (int i = 0; i < count; ++i)
        buffer[i] = hi[i] + transformerShape(lo[i]);
}

void OroModule::outputTransformerSections(double* buffer, int count) noexcept
{
    assert(count <= maxBlock);
    double s[maxBlock] = {}, lo[maxBlock], hi[maxBlock];
    for (int i = 0; i < count; ++i)
        s[i] = 0.05 * buffer[i];
    outputLowPass.processInto(s, lo, count);
    outputHighPass.processInto(s, hi, count);
    for (int i = 0; i < count; ++i)
        buffer[i] = (hi[i] + transformerShape(lo[i])) * 20.0;
}

namespace
{
// A transformer model over the block: its low-pass and high-pass sections as one pipeline stage
// where the kernels cover them, else each lane through sections(x, n) of its own module.
template <template <typename> class Stage, typename Arch, typename V, typename... Module>
void transformerPass(Arch arch, V* buffer, int count, void (OroModule::*sections)(double*, int) noexcept,
                     Module&... m) noexcept
{
    if (Stage<V>::fits(m...))
    {
        auto stage = scopedKernel<Stage<V>>(m...);
        pipelineInPlace(arch, buffer, count, *stage);
        return;
    }
    eachLane(
        buffer, buffer, count,
        [sections](const double*, double* x, int n, OroModule& module) { (module.*sections)(x, n); }, m...);
}
} // namespace

template <typename Arch, typename V, typename... Module>
void OroModule::processInputTransformer(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    transformerPass<InputTransformerStage>(arch, buffer, count, &OroModule::inputTransformerSections, m...);
}

template <typename Arch, typename V, typename... Module>
void OroModule::processOutputTransformer(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    transformerPass<OutputTransformerStage>(arch, buffer, count, &OroModule::outputTransformerSections, m...);
}

template <typename Arch, typename V, typename... Module>
bool OroModule::processFront(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    using RollOff = MixStage<OnePoleKernel<V>>;
    if (!FirstOrderKernel<V>::fits(m.dcBlocker...) || !RollOff::fits(m.topRollOff.first...) ||
        !RollOff::fits(m.topRollOff.second...))
        return false;
    // Two pipelines, the transformer's two recursions and then the other three, keep each loop's
    // memories and coefficients closer to the sixteen registers than one loop of five.
    if (firstOf(m...).inputTransformer) processInputTransformer(arch, buffer, count, m...);
    auto dc = scopedKernel<FirstOrderKernel<V>>(m.dcBlocker...);
    auto first = scopedKernel<RollOff>(m.topRollOff.first...);
    auto second = scopedKernel<RollOff>(m.topRollOff.second...);
    pipelineInPlace(arch, buffer, count, *dc, *first, *second);
    return true;
}

template <typename Arch, typename V, typename... Module>
bool OroModule::processBack(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    OroModule& module = firstOf(m...);
    const bool transformerOn = module.outputTransformer != 0;
    if (transformerOn && !OutputTransformerStage<V>::fits(m...)) return false;
    const V k = Lanes<V>::of(m.ampK...), bias = Lanes<V>::of(m.ampBias...);
    // The amplifier holds no memory: after a block that reached the limiter's knee it takes the
    // whole next block at once, testing for the knee once; otherwise it runs beside the transformer
    // with a test per sample that a quiet signal never passes. Either way the same values.
    const bool wholeBlock = module.ampOn && (!transformerOn || module.ampKneeReached);
    if (wholeBlock) module.ampKneeReached = amplify(arch, buffer, count, k, bias);
    if (!transformerOn) return true;
    auto transformer = scopedKernel<OutputTransformerStage<V>>(m...);
    if (module.ampOn && !wholeBlock)
    {
        AmplifierStage<V> amplifier{k, bias};
        pipelineInPlace(arch, buffer, count, amplifier, *transformer);
        module.ampKneeReached = amplifier.kneeReached;
    }
    else
        pipelineInPlace(arch, buffer, count, *transformer);
    return true;
}
