#include "dsp/TemplateProcessor.h"

#include "dsp/modules/KeloModule.h"
#include "dsp/modules/OroModule.h"
#include "dsp/lanes/VectorValues.h"
#include "params/ParameterTable.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace
{
// Host samples per sub-block. The chain runs on up to four times as many at the internal rate;
// long runs keep the filters' pipelines in their steady loops and the two equaliser modules side by
// side for longer (the modules work sample by sample, so the cut does not change a single output).
constexpr int kSubBlock = 512;
// Host samples per check of the output: a span whose output is not finite is zeroed where it is not
// and every filter restarts from silence, so that the next span is clean.
constexpr int kCheckSpan = 128;
// Inputs up to this magnitude cannot overflow anywhere in the chain (its gain before the amplifier
// model, which bounds the level, is far below 10^100), so their output is finite in every span and
// a whole sub-block gives the samples of spans run one by one. A sub-block with a larger input, or
// one that is not a number, runs one span at a time, and each span's output is mended at once.
constexpr double kSafeInput = 1e100;
static_assert(kSubBlock % kCheckSpan == 0 && kCheckSpan % 16 == 0, "sub-blocks of whole spans");
// A pending polarity switch falls on the quietest sample of the first 16 host samples' worth of
// the chain's input; from 17 host samples on it is applied at the host rate where it can be.
constexpr int kPolaritySpan = 16;
static_assert(4 * kSubBlock <= OroModule::maxBlock && 4 * kSubBlock <= KeloModule::maxBlock,
              "the modules take a whole sub-block at four times the host rate in one piece");
static_assert(OroModule::maxBlock % (kPolaritySpan << 2) == 0, "pieces of whole polarity spans");
static_assert(kSubBlock <= Oversampler::maxHostBlock, "the oversampler's buffers hold a sub-block");
// Internal-rate samples below which one channel's two equaliser modules never run at once: the
// channel fills both lanes of the pair, and below this the doubled work and the pipeline's filling
// and draining cost more than running the modules at once saves (random settings at 64 and 128
// samples ran up to 30% slower than the modules in turns).
constexpr int kBothModulesAtOnce = 256;

// True when no sample is NaN or infinite: x - x is a zero for a finite x and NaN otherwise, so
// only a NaN sets a bit besides the sign. Or-ed together in vector lanes, two registers a step, with
// no compare and no chain of additions per sample: the test stays a small fraction of the block.
template <typename T> bool allFinite(const T* x, int n) noexcept
{
    using Bits = std::conditional_t<sizeof(T) == 8, unsigned long long, unsigned>;
    constexpr Bits magnitude = ~Bits(0) >> 1;
    Bits bits = 0;
    int i = 0;
#if defined(__GNUC__)
    typedef T Values __attribute__((vector_size(16)));
    typedef Bits Masks __attribute__((vector_size(16)));
    constexpr int lanes = 16 / sizeof(T);
    Masks any = {};
    for (; i + 2 * lanes <= n; i += 2 * lanes)
    {
        Values a, b;
        std::memcpy(&a, x + i, sizeof a);
        std::memcpy(&b, x + i + lanes, sizeof b);
        any |= (Masks)(a - a) | (Masks)(b - b);
    }
    for (int k = 0; k < lanes; ++k)
        bits |= any[k];
#endif
    for (; i < n; ++i)
    {
        const T d = x[i] - x[i];
        Bits b;
        std::memcpy(&b, &d, sizeof b);
        bits |= b;
    }
    return (bits & magnitude) == 0;
}

// True when every sample's magnitude is at most kSafeInput (false for NaN), two samples a step. The
// hosts' blocks are tested whole before they are processed: at 192 kHz with little to do, a test
// per sample cost as much as the rest.
bool withinSafeRange(const double* x, int n) noexcept
{
    bool outside = false;
    int i = 0;
#if defined(__GNUC__)
    PairMask lanes = {0, 0};
    const PairMask magnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
    for (; i + 2 <= n; i += 2)
    {
        PairValue a;
        std::memcpy(&a, x + i, sizeof a);
        lanes |= ~((PairValue)((PairMask)a & magnitude) <= kSafeInput);
    }
    outside = (lanes[0] | lanes[1]) != 0;
#endif
    for (; i < n; ++i)
        outside |= !(std::fabs(x[i]) <= kSafeInput);
    return !outside;
}

// Every finite float is within the range: the test is that none is infinite or NaN.
static_assert(3.5e38 < kSafeInput, "every finite float is a safe input");
bool withinSafeRange(const float* x, int n) noexcept
{
    return allFinite(x, n);
}

// Zero in place of every NaN or infinite sample.
void zeroNonFinite(double* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[i])) x[i] = 0.0;
}

// One position for a drive module's own control.
void applyToDrive(KeloModule& kelo, ParameterTable::Control control, int position) noexcept
{
    using ParameterTable::Control;
    KeloModule::Settings s = kelo.settings();
    switch (control)
    {
    case Control::Drive:
        s.drive = position;
        break;
    case Control::HighPass:
        s.highPassStep = position;
        break;
    case Control::Output:
        s.output = position;
        break;
    case Control::Air:
        s.air = position != 0;
        break;
    case Control::Polarity:
        s.polarityInverted = position != 0;
        break;
    default:
        return;
    }
    kelo.set(s);
}

// One position for an equaliser module's control.
void applyToEq(OroModule& oro, ParameterTable::Control control, int position) noexcept
{
    using ParameterTable::Control;
    OroModule::Settings s = oro.settings();
    switch (control)
    {
    case Control::Proc:
        s.proc = position != 0;
        break;
    case Control::LowShelf:
        s.lowShelf = position != 0;
        break;
    case Control::LowFrequency:
        s.lowStep = position;
        break;
    case Control::LowGain:
        s.lowGain = position;
        break;
    case Control::MidFrequency:
        s.midStep = position;
        break;
    case Control::MidGain:
        s.midGain = position;
        break;
    case Control::HighShelf:
        s.highShelf = position != 0;
        break;
    case Control::HighFrequency:
        s.highStep = position;
        break;
    case Control::HighGain:
        s.highGain = position;
        break;
    default:
        return;
    }
    oro.set(s);
}
} // namespace

TemplateProcessor::TemplateProcessor()
    : latencyChanged(false), inputStereo(true), outputStereo(true), power(1), channelOnLeft(1),
      channelOnRight(1), secondOroOn(0), keloOn(0), polarityDoneAtBaseRate(0), midSide(0), channelMode(2),
      transformerDisable(0), ampDisable(0), oversamplingMode(2), internalRate(176400.0), latencySamples(120),
      latencyMs(2.7210884f), lastReportedLatencyMs(-1.0f)
{
    // The oversampler's half-band stages design their own tables as they are constructed.
    updateRouting();
    resetFilters();
}

void TemplateProcessor::resetFilters() noexcept
{
    oversampler.reset();
}

void TemplateProcessor::recoverFromNonFinite(int at, int count, bool stereo) noexcept
{
    zeroNonFinite(oversampler.hostLeft() + at, count);
    if (stereo) zeroNonFinite(oversampler.hostRight() + at, count);
    oversampler.clearHistories();
    for (OroModule* oro : {&oroLeft, &oroRight, &secondOroLeft, &secondOroRight})
        oro->reset();
    keloLeft.reset();
    keloRight.reset();
}

void TemplateProcessor::setSampleRate(double fs) noexcept
{
    int samples = 120;
    if (fs >= 176400.0)
    {
        oversamplingMode = 0;
        internalRate = fs;
        samples = 0;
    }
    else if (fs >= 88200.0)
    {
        oversamplingMode = 1;
        internalRate = fs * 2.0;
        samples = 96;
    }
    else // below 88200, and NaN
    {
        oversamplingMode = 2;
        internalRate = fs * 4.0;
        samples = 120;
    }

    oroLeft.prepare(internalRate);
    oroRight.prepare(internalRate);
    keloLeft.prepare(internalRate);
    keloRight.prepare(internalRate);
    secondOroLeft.prepare(internalRate);
    secondOroRight.prepare(internalRate);

    polarityDoneAtBaseRate = 0;
    resetFilters();

    latencySamples = samples;
    publishLatency(static_cast<float>(samples * (1.0 / fs) * 1000.0), [] {});
}

double TemplateProcessor::pollLatencyChange() noexcept
{
    const float ms = latencyMs.load(std::memory_order_acquire);
    if (ms == lastReportedLatencyMs) return -1.0;
    if (lastReportedLatencyMs <= -1.0f) lastReportedLatencyMs -= 1.0f;
    if (lastReportedLatencyMs <= -10.0f) lastReportedLatencyMs = ms;
    return ms * 0.001;
}

void TemplateProcessor::updateRouting() noexcept
{
    const int t = 1 - transformerDisable;
    int firstIn = 1, firstOut = 1, secondIn = 0, secondOut = 0;
    int amp = 0;
    if (keloOn == 1)
    {
        firstIn = t;
        firstOut = secondOroOn == 1 ? 0 : t;
        secondOut = secondOroOn == 1 ? t : 0;
        amp = ampDisable;
    }
    else if (secondOroOn == 1)
    {
        firstOut = 0;
        secondOut = 1;
    }
    OroModule* const modules[4] = {&oroLeft, &oroRight, &secondOroLeft, &secondOroRight};
    for (int i = 0; i < 4; ++i)
    {
        OroModule::Settings s = modules[i]->settings();
        s.inputTransformer = (i < 2 ? firstIn : secondIn) != 0;
        s.outputTransformer = (i < 2 ? firstOut : secondOut) != 0;
        s.ampOn = amp == 0;
        modules[i]->set(s);
    }
}

void TemplateProcessor::setParameter(int id, float value) noexcept
{
    using ParameterTable::Control;
    using ParameterTable::Section;
    if (!ParameterTable::isHostParameter(id)) return;
    // Normalised values only, as the host reads them back: out of range is held to 0..1 (so no
    // conversion below can overflow), NaN changes nothing.
    if (value != value) return;
    value = static_cast<float>(ParameterTable::clampNormalised(value));
    const ParameterTable::ParameterSpec& parameter = ParameterTable::kParameters[id];
    const bool left = parameter.side == ParameterTable::Side::Left;
    // The position in the engine's steps; for switches 0 or 1.
    const int b = ParameterTable::enginePosition(id, value);
    switch (parameter.control)
    {
    case Control::Power:
        power = b;
        return;
    case Control::Bypass:
        (left ? channelOnLeft : channelOnRight) = 1 - b;
        return;
    case Control::ChannelMode:
        channelMode = b;
        return;
    case Control::MidSide:
        midSide = b;
        return;
    case Control::DriveOn:
        keloOn = b;
        updateRouting();
        return;
    case Control::SecondEqOn:
        secondOroOn = b;
        updateRouting();
        return;
    case Control::Link:
        return;                       // the controller links the channels
    case Control::TransformerDisable: // one setting for both channels
        transformerDisable = b;
        updateRouting();
        return;
    case Control::AmpDisable:
        ampDisable = b;
        updateRouting();
        return;
    default:
        break;
    }

    if (parameter.section == Section::Drive)
    {
        applyToDrive(left ? keloLeft : keloRight, parameter.control, b);
        return;
    }
    OroModule& oro = parameter.section == Section::SecondEq ? (left ? secondOroLeft : secondOroRight)
                                                            : (left ? oroLeft : oroRight);
    applyToEq(oro, parameter.control, b);
}

template <typename Sample>
void TemplateProcessor::applyPolarityRule(Sample* left, Sample* right, int count) noexcept
{
    if (channelOnLeft == 1 && channelOnRight == 1 && keloLeft.state().polarityFlipPending == 1 &&
        keloRight.state().polarityFlipPending == 1)
    {
        keloLeft.applyPolarityPair(left, right, count, keloRight);
        return;
    }
    if (channelOnLeft == 1) keloLeft.applyPolarity(left, count);
    if (channelOnRight == 1) keloRight.applyPolarity(right, count);
}

void TemplateProcessor::applyPolarityInSpans(double* left, double* right, int count) noexcept
{
    // Span by span as the chain would see sub-blocks of 16 host samples: a pending switch falls
    // in the first, the others take the polarity as it then stands.
    // Modes 0, 1 and 2 run at one, two and four times the host rate.
    forEachPiece(count, kPolaritySpan << oversamplingMode,
                 [&](int at, int n) { applyPolarityRule(left + at, right + at, n); });
}

void TemplateProcessor::applyPolarityInSpans(KeloModule& kelo, double* x, int count) noexcept
{
    forEachPiece(count, kPolaritySpan << oversamplingMode,
                 [&](int at, int n) { kelo.applyPolarity(x + at, n); });
}

bool TemplateProcessor::equaliseAlone(OroModule& first, OroModule& second, double* x, int count) noexcept
{
#ifdef TEV_LANE_PAIR
    // Only where both modules then run at once: elsewhere one lane alone costs less.
    assert(count >= kBothModulesAtOnce);
    if (secondOroOn != 1 || !OroModule::twoAtOnce(first, first, second, second, count)) return false;
    using L = Lanes<LanePair>;
    LanePair lanes[OroModule::maxBlock];
    for (int i = 0; i < count; ++i)
        lanes[i] = L::of(x[i], x[i]);
    OroModule::processTwoLanePairs(first, first, second, second, lanes, count);
    for (int i = 0; i < count; ++i)
        x[i] = L::get(lanes[i], 0);
    return true;
#else
    (void)first;
    (void)second;
    (void)x;
    (void)count;
    return false;
#endif
}

void TemplateProcessor::processChannel(KeloModule& kelo, OroModule& first, OroModule& second, double* x,
                                       int count) noexcept
{
    if (keloOn == 1)
    {
        if (!polarityDoneAtBaseRate) applyPolarityInSpans(kelo, x, count);
        kelo.processPre(x, count);
    }
    // Short blocks never run both modules at once: they skip the question.
    if (count < kBothModulesAtOnce || !equaliseAlone(first, second, x, count))
    {
        first.process(x, count);
        if (secondOroOn == 1) second.process(x, count);
    }
    if (keloOn == 1) kelo.processPost(x, count);
}

#ifdef TEV_LANE_PAIR
bool TemplateProcessor::chainPairable() const noexcept
{
    if (channelOnLeft != 1 || channelOnRight != 1 || !OroModule::pairable(oroLeft, oroRight)) return false;
    return secondOroOn != 1 || OroModule::pairable(secondOroLeft, secondOroRight);
}

void TemplateProcessor::processChainLanePairs(double* left, double* right, int count) noexcept
{
    assert(count <= OroModule::maxBlock);
    using L = Lanes<LanePair>;
    LanePair x[OroModule::maxBlock];
    if (keloOn == 1)
    {
        if (!polarityDoneAtBaseRate) applyPolarityInSpans(left, right, count);
        KeloModule::processPreLanes(keloLeft, keloRight, left, right, x, count);
    }
    else
        for (int i = 0; i < count; ++i)
            x[i] = L::of(left[i], right[i]);
    if (secondOroOn == 1)
        OroModule::processTwoLanePairs(oroLeft, oroRight, secondOroLeft, secondOroRight, x, count);
    else
        OroModule::processLanePairs(oroLeft, oroRight, x, count);
    if (keloOn == 1)
    {
        KeloModule::processPostLanes(keloLeft, keloRight, x, left, right, count);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        left[i] = L::get(x[i], 0);
        right[i] = L::get(x[i], 1);
    }
}
#endif

void TemplateProcessor::processChainStereo(double* left, double* right, int count) noexcept
{
    if (power == 0) return;
    if (count > OroModule::maxBlock)
    {
        // Pieces of a whole number of polarity spans, so a pending switch falls where it would.
        forEachPiece(count, OroModule::maxBlock,
                     [&](int at, int n) { processChainStereo(left + at, right + at, n); });
        return;
    }
#ifdef TEV_LANE_PAIR
    // Where every equaliser module runs both channels side by side, the samples stay packed from
    // the first module to the last.
    if (chainPairable())
    {
        processChainLanePairs(left, right, count);
        return;
    }
#endif
    const bool onL = channelOnLeft == 1, onR = channelOnRight == 1;
    if (onL != onR)
    {
        // One channel on runs as a mono chain does.
        if (onL)
            processChannel(keloLeft, oroLeft, secondOroLeft, left, count);
        else
            processChannel(keloRight, oroRight, secondOroRight, right, count);
        return;
    }
    if (!onL) return;
    if (keloOn == 1)
    {
        if (!polarityDoneAtBaseRate) applyPolarityInSpans(left, right, count);
        KeloModule::processPrePair(keloLeft, keloRight, left, right, count);
    }
    // Both channels' equaliser modules run side by side.
    OroModule::processPair(oroLeft, oroRight, left, right, count);
    if (secondOroOn == 1) OroModule::processPair(secondOroLeft, secondOroRight, left, right, count);
    if (keloOn == 1) KeloModule::processPostPair(keloLeft, keloRight, left, right, count);
}

void TemplateProcessor::processChainMono(double* x, int count) noexcept
{
    if (power == 0 || channelOnLeft != 1) return;
    if (count > OroModule::maxBlock)
    {
        forEachPiece(count, OroModule::maxBlock, [&](int at, int n) { processChainMono(x + at, n); });
        return;
    }
    processChannel(keloLeft, oroLeft, secondOroLeft, x, count);
}

bool TemplateProcessor::memoryAcrossSamples(bool stereo) const noexcept
{
    return oversamplingMode != 0 || (power == 1 && (channelOnLeft == 1 || (stereo && channelOnRight == 1)));
}

template <typename Sample>
void TemplateProcessor::runStereo(Sample** inputs, Sample** outputs, int n) noexcept
{
    polarityDoneAtBaseRate = 0;
    if (n <= 0) return;
    Sample* const inL = inputs[0];
    Sample* const inR = inputStereo ? inputs[1] : inputs[0];
    Sample* const outL = outputs[0];
    Sample* const outR = outputs[1];

    // Host-rate polarity pass, only where each channel then carries exactly its own module's
    // polarity: two distinct input buffers, each read by its own channel. Otherwise the chain
    // switches each channel in its own internal-rate buffer.
    if (midSide == 0 && n > kPolaritySpan && inputStereo && inputs[0] != inputs[1])
    {
        polarityDoneAtBaseRate = 1;
        if (power == 1 && keloOn == 1) applyPolarityRule(inputs[0], inputs[1], n);
    }

    const bool spansMatter = memoryAcrossSamples(true);
    for (int start = 0, m = 0; start < n; start += m)
    {
        m = n - start < kSubBlock ? n - start : kSubBlock;
        if (spansMatter && m > kCheckSpan &&
            !(withinSafeRange(inL + start, m) && withinSafeRange(inR + start, m)))
            m = kCheckSpan;
        const int c = oversampler.up(oversamplingMode, inL + start, inR + start, m);
        double* const l = oversampler.left();
        double* const r = oversampler.right();
        if (midSide == 1)
            for (int i = 0; i < c; ++i)
            {
                const double a = l[i], b = r[i];
                l[i] = a + b;
                r[i] = a - b;
            }
        processChainStereo(l, r, c);
        if (midSide == 1)
            for (int i = 0; i < c; ++i)
            {
                const double a = l[i], b = r[i];
                l[i] = (a + b) * 0.5;
                r[i] = (a - b) * 0.5;
            }

        oversampler.down(oversamplingMode, true, m);
        const double* const hostL = oversampler.hostLeft();
        const double* const hostR = oversampler.hostRight();
        // The whole sub-block first: span by span only where something is not finite.
        if (!allFinite(hostL, m) || !allFinite(hostR, m))
            for (int at = 0; at < m; at += kCheckSpan)
            {
                const int span = m - at < kCheckSpan ? m - at : kCheckSpan;
                if (!allFinite(hostL + at, span) || !allFinite(hostR + at, span))
                    recoverFromNonFinite(at, span, true);
            }

        Sample* const oL = outL + start;
        Sample* const oR = outR + start;
        const int mode = power == 0 ? 2 : channelMode;
        switch (mode)
        {
        case 0:
            for (int i = 0; i < m; ++i)
                oL[i] = oR[i] = static_cast<Sample>(hostL[i] + hostR[i]);
            break;
        case 1:
            for (int i = 0; i < m; ++i)
                oL[i] = oR[i] = static_cast<Sample>(hostL[i]);
            break;
        case 3:
            for (int i = 0; i < m; ++i)
                oL[i] = oR[i] = static_cast<Sample>(hostR[i]);
            break;
        case 4:
            for (int i = 0; i < m; ++i)
                oL[i] = oR[i] = static_cast<Sample>(hostL[i] - hostR[i]);
            break;
        default:
            for (int i = 0; i < m; ++i)
            {
                oL[i] = static_cast<Sample>(hostL[i]);
                oR[i] = static_cast<Sample>(hostR[i]);
            }
            break;
        }
    }
}

template <typename Sample> void TemplateProcessor::runMono(Sample** inputs, Sample** outputs, int n) noexcept
{
    polarityDoneAtBaseRate = 0;
    if (n <= 0) return;
    Sample* const in = inputs[0];
    Sample* const out = outputs[0];
    if (midSide == 0 && n > kPolaritySpan)
    {
        polarityDoneAtBaseRate = 1;
        if (power == 1 && keloOn == 1 && channelOnLeft == 1) keloLeft.applyPolarity(in, n);
    }

    const Sample* const none = nullptr;
    const bool spansMatter = memoryAcrossSamples(false);
    for (int start = 0, m = 0; start < n; start += m)
    {
        m = n - start < kSubBlock ? n - start : kSubBlock;
        if (spansMatter && m > kCheckSpan && !withinSafeRange(in + start, m)) m = kCheckSpan;
        const int c = oversampler.up(oversamplingMode, in + start, none, m);
        double* const x = oversampler.left();

        if (midSide == 1)
        {
            for (int i = 0; i < c; ++i)
                x[i] *= 2.0;
            processChainMono(x, c);
            for (int i = 0; i < c; ++i)
                x[i] *= 0.5;
        }
        else
            processChainMono(x, c);

        oversampler.down(oversamplingMode, false, m);
        const double* const host = oversampler.hostLeft();
        if (!allFinite(host, m))
            for (int at = 0; at < m; at += kCheckSpan)
            {
                const int span = m - at < kCheckSpan ? m - at : kCheckSpan;
                if (!allFinite(host + at, span)) recoverFromNonFinite(at, span, false);
            }

        Sample* const o = out + start;
        const int mode = power == 0 ? 2 : channelMode;
        if (mode == 0)
            for (int i = 0; i < m; ++i)
                o[i] = static_cast<Sample>(2.0 * host[i]);
        else if (mode == 4)
            for (int i = 0; i < m; ++i)
                o[i] = static_cast<Sample>(0.0);
        else
            for (int i = 0; i < m; ++i)
                o[i] = static_cast<Sample>(host[i]);
    }
}

void TemplateProcessor::processStereo(float** inputs, float** outputs, int sampleFrames) noexcept
{
    runStereo(inputs, outputs, sampleFrames);
}

void TemplateProcessor::processMono(float** inputs, float** outputs, int sampleFrames) noexcept
{
    runMono(inputs, outputs, sampleFrames);
}

void TemplateProcessor::processStereoDouble(double** inputs, double** outputs, int sampleFrames) noexcept
{
    runStereo(inputs, outputs, sampleFrames);
}

void TemplateProcessor::processMonoDouble(double** inputs, double** outputs, int sampleFrames) noexcept
{
    runMono(inputs, outputs, sampleFrames);
}
