/*
 * Turns an equaliser module's settings into switches, filter coefficients and gain ramps, and
 * hands the audio to the kernels. Settings pass through selectStep and bandGainDb into the
 * inherited state; updateCoefficients then has planBands choose the bands and applies the plan to
 * their sections. The kernels work on that same state: they read bandCode and the targets, and
 * move the gains and rampCount as samples pass. A change of settings or rate must therefore fall
 * between blocks.
 */
#include "dsp/modules/OroModule.h"

#include <cmath>

#include "dsp/modules/BandPlan.h"
#include "dsp/modules/OroModuleKernels.h"
#include "dsp/filters/Quantise.h"
#include "params/ParameterTable.h"

namespace
{
// References to arrays of exactly ten, so a table of another length does not compile and the clamp
// to 0..9 in selectStep stays right.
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

// A frequency step: the first entry switches the band off and keeps its last frequency.
void selectStep(const double (&table)[10], int step, double& frequency, int& on) noexcept
{
    // An index out of range takes the nearest end: -1 reads entry 0, 12 reads entry 9.
    const double f = table[step < 0 ? 0 : (step > 9 ? 9 : step)];
    on = f > 0.0 ? 1 : 0;
    if (on) frequency = f;
}

// Position 64 is 0 dB and each step 0.25 dB, so 80 gives +4 dB.
double bandGainDb(int position) noexcept
{
    return ParameterTable::decibels(position, ParameterTable::kBandGainSteps);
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
{
    ampK = amplifierConstant();
    inputLowPass.enable();
    inputHighPass.enable();
    outputLowPass.enable();
    outputHighPass.enable();
    updateFixedSections();
    updateCoefficients();
}

void OroModule::prepare(double rate) noexcept
{
    sampleRate = rate;
    // Only the transformers get the rate here. The other fixed sections and the selected bands
    // compare their own rate with sampleRate inside updateCoefficients; an unselected band catches
    // up when it is next selected.
    FilterSection* transformers[] = {&inputLowPass, &inputHighPass, &outputLowPass, &outputHighPass};
    for (FilterSection* s : transformers)
    {
        s->setSampleRate(rate);
        s->enable();
    }
    // Has to come before the gains are copied, since it computes their targets. It also starts a
    // ramp with the old rampLength, which the lines below cancel.
    updateCoefficients();
    lowGain = lowGainTarget;
    midGain = midGainTarget;
    highGain = highGainTarget;
    outputGain = outputGainTarget;
    const double length = std::trunc(rate * 0.15);
    // At 96000 Hz this is 14400 samples. A length below 1, too large for unsigned or NaN becomes
    // 0, because converting such a value would be undefined; gains then jump.
    rampLength = length >= 1.0 && length < 4294967295.0 ? static_cast<unsigned>(length) : 0u;
    rampCount = 0;
    lowStep = midStep = highStep = outputStep = 0.0;
}

void OroModule::set(const Settings& s) noexcept
{
    current = s;
    proc = s.proc ? 1 : 0;
    lowShelf = s.lowShelf ? 1 : 0;
    selectStep(lowTable, s.lowStep, lowFrequency, lowOn);
    // Both ends count: 300 and 63 Hz pass, 370 and 33 Hz do not. With the band off, the test sees
    // the frequency kept from before.
    lowShelfActive = lowShelf != 0 && lowFrequency >= 63.0 && lowFrequency <= 300.0 ? 1 : 0;
    lowGainDb = bandGainDb(s.lowGain);
    selectStep(midTable, s.midStep, midFrequency, midOn);
    midGainDb = bandGainDb(s.midGain);
    highShelf = s.highShelf ? 1 : 0;
    selectStep(highTable, s.highStep, highFrequency, highOn);
    highGainDb = bandGainDb(s.highGain);
    ampOn = s.ampOn ? 1 : 0;
    inputTransformer = s.inputTransformer ? 1 : 0;
    outputTransformer = s.outputTransformer ? 1 : 0;
    updateCoefficients();
}

void OroModule::updateFixedSections() noexcept
{
    if (sampleRate != dcBlocker.sampleRate) dcBlocker.setSampleRate(sampleRate);
    dcBlocker.enable();
    // Keeps the 5 Hz corner below half the rate; it takes over only at rates under about 10 Hz.
    const double top = 0.499 * dcBlocker.sampleRate;
    dcBlocker.frequency = top < 5.0 ? top : 5.0;
    dcBlocker.update();
    if (sampleRate != topRollOff.sampleRate) topRollOff.setSampleRate(sampleRate);
    topRollOff.setAmount(static_cast<float>(topRollOffAmount));
}

// Lists the sections by hand, so a section added to the state needs an entry here too.
void OroModule::reset() noexcept
{
    FilterSection* const sections[] = {
        &inputLowPass,        &inputHighPass,      &outputLowPass,        &outputHighPass,
        &dcBlocker,           &topRollOff.first,   &topRollOff.second,    &lowShelfBand.main,
        &lowShelfBand.second, &highShelfBand.main, &highShelfBand.second, &midBell.bandPass,
        &midBell.highPass,    &midBell.lowPass,    &highBell.bandPass,    &highBell.highPass,
        &highBell.lowPass,    &lowBell.bandPass,   &lowBell.highPass,     &lowBell.lowPass};
    for (FilterSection* s : sections)
        s->clear();
    // Selects only between two forms of the amplifier that give the same values, so clearing it
    // does not alter the sound.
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
    const BandPlan plan = planBands(settings);

    // The kernels run just the bands whose bits are set here, so the sections of the others can
    // stay as they are.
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

    // Must follow the plan, whose topRollOffAmount it reads.
    updateFixedSections();

    const double length = static_cast<double>(rampLength);
    rampCount = rampLength;
    // Linear steps from where each gain stands, even in mid-ramp: 1.0 to 1.5 over 14400 samples
    // adds about 0.0000347 per sample. Once rampCount reaches 0 the kernels take the target
    // itself, so rounding does not remain. With rampLength 0 the quotients are not finite, but
    // rampCount is 0 as well and they are not added.
    lowStep = flushRemainder((lowGainTarget - lowGain) / length);
    midStep = flushRemainder((midGainTarget - midGain) / length);
    highStep = flushRemainder((highGainTarget - highGain) / length);
    outputStep = flushRemainder((outputGainTarget - outputGain) / length);
}

void OroModule::process(double* buffer, int count) noexcept
{
    // The state is a private base, so the conversion to OroState that the kernels need is possible
    // only inside the class.
    OroModuleKernels::process(*this, buffer, count);
}

// Modules that are not pairable run one after the other, left first.
void OroModule::processPair(OroModule& left, OroModule& right, double* l, double* r, int count) noexcept
{
    OroModuleKernels::processPair(left, right, l, r, count);
}

#ifdef TEV_LANE_PAIR
bool OroModule::pairable(const OroModule& left, const OroModule& right) noexcept
{
    return OroModuleKernels::pairable(left, right);
}

// The caller checks pairable beforehand: lanes that run together follow the left module's
// switches.
void OroModule::processLanePairs(OroModule& left, OroModule& right, LanePair* x, int count) noexcept
{
    OroModuleKernels::processLanePairs(left, right, x, count);
}

void OroModule::processTwoLanePairs(OroModule& left, OroModule& right, OroModule& nextLeft, OroModule& nextRight,
                                    LanePair* x, int count) noexcept
{
    OroModuleKernels::processTwoLanePairs(left, right, nextLeft, nextRight, x, count);
}

// False while a ramp runs in a module that processes, hence for about 0.15 s of audio after set.
bool OroModule::twoAtOnce(const OroModule& left, const OroModule& right, const OroModule& nextLeft,
                          const OroModule& nextRight, int count) noexcept
{
    return OroModuleKernels::twoAtOnce(left, right, nextLeft, nextRight, count);
}
#endif
