#include "dsp/OroModule.h"

#include <cmath>

#include "dsp/BandInteraction.h"
#include "dsp/CircuitModels.h"
#include "dsp/Quantise.h"
#include "dsp/Voicing.h"

namespace
{
constexpr double lowTable[10] = {-1.0, 550.0, 430.0, 370.0, 300.0, 200.0, 120.0, 82.0, 63.0, 33.0};
constexpr double midTable[10] = {-1.0, 5600.0, 4600.0, 3800.0, 3000.0, 2500.0, 1800.0, 1200.0, 800.0, 680.0};
constexpr double highTable[10] = {-1.0,    28000.0, 24000.0, 20000.0, 17500.0,
                                  14000.0, 12000.0, 10000.0, 8200.0,  6800.0};

constexpr int lowShelfBit = 1, highShelfBit = 2, lowBellBit = 4, midBellBit = 8, highBellBit = 16;

// Index into a ten-entry frequency table from a normalised value.
int stepIndex(double v) noexcept
{
    const int index = static_cast<int>(clampUnit(v) * 9.0 + 0.5);
    return index > 9 ? 9 : (index < 0 ? 0 : index);
}

// Gain in dB from a normalised value, 0.25 dB steps, unclamped.
double gainDbFrom(double v) noexcept { return std::trunc(v * 128.0 + 0.5) * 0.25 - 16.0; }

// Applies a voiced bell's frequency and q at the module rate and enables it.
void setUpBell(BellBand& band, double rate, const Voicing& v) noexcept
{
    if (rate != band.sampleRate)
        band.setSampleRate(rate);
    band.frequency = v.frequency;
    band.q = v.q;
    band.update();
    band.enable();
}

// Applies a shelf frequency at the module rate and enables it.
void setUpShelf(ShelfBand& band, double rate, double frequency) noexcept
{
    if (rate != band.sampleRate)
        band.setSampleRate(rate);
    band.frequency = frequency;
    band.update();
    band.enable();
}
} // namespace

OroModule::OroModule() noexcept
    : inputLowPass(96000.0, 9, 50.0), inputHighPass(96000.0, 2, 50.0), outputLowPass(96000.0, 9, 30.0),
      outputHighPass(96000.0, 2, 30.0), ampK(1.0 / (1000.0 / (0.09646874999999999 / std::pow(0.01, 0.75)))),
      dcBlocker(96000.0, 2, 1000.0), topRollOff(96000.0), lowShelfBand(96000.0, 9), highShelfBand(96000.0, 2),
      midBell(96000.0), highBell(96000.0), lowBell(96000.0)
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
    ampOn = 1 - truncToInt(v + 0.5);
    ampBias = 0.25;
    ampK = 1.0 / (1000.0 / (0.09646874999999999 / std::pow(0.01, 0.75)));
    updateCoefficients();
}

void OroModule::updateLowShelfActive() noexcept
{
    lowShelfActive = lowShelf != 0 && lowFrequency >= 63.0 && lowFrequency <= 300.0 ? 1 : 0;
}

void OroModule::setLowShelf(double v) noexcept
{
    lowShelf = truncToInt(v + 0.5);
    updateLowShelfActive();
    updateCoefficients();
}

void OroModule::setLowFrequency(double v) noexcept
{
    const double f = lowTable[stepIndex(v)];
    if (f > 0.0)
    {
        lowFrequency = f;
        lowOn = 1;
    }
    else
    {
        lowOn = 0;
    }
    if (lowShelf)
        updateLowShelfActive();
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
    const double f = midTable[stepIndex(v)];
    if (f > 0.0)
    {
        midFrequency = f;
        midOn = 1;
    }
    else
    {
        midOn = 0;
    }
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
    const double f = highTable[stepIndex(v)];
    if (f > 0.0)
    {
        highFrequency = f;
        highOn = 1;
    }
    else
    {
        highOn = 0;
    }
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
    if (sampleRate != dcBlocker.sampleRate)
        dcBlocker.setSampleRate(sampleRate);
    dcBlocker.enable();
    const double top = 0.499 * dcBlocker.sampleRate;
    dcBlocker.frequency = top < 5.0 ? top : 5.0;
    dcBlocker.update();
    if (sampleRate != topRollOff.sampleRate)
        topRollOff.setSampleRate(sampleRate);
    topRollOff.setAmount(static_cast<float>(topRollOffAmount));
}

void OroModule::updateCoefficients() noexcept
{
    if (proc == 0)
        bandCode = 32;
    else
        bandCode = (lowShelfActive ? lowOn : 4 * lowOn) + (highShelf ? 2 * highOn : 16 * highOn) + 8 * midOn;

    lowGainTarget = std::pow(10.0, lowGainDb * 0.051);
    midGainTarget = std::pow(10.0, midGainDb * 0.051);
    highGainTarget = std::pow(10.0, highGainDb * 0.051);

    if (bandCode == 0)
    {
        topRollOffAmount = 0.6;
        outputGainTarget = 1.0;
    }
    else if (bandCode == 32)
    {
        topRollOffAmount = 0.9;
        outputGainTarget = 1.0;
    }
    else
    {
        const bool hasLow = (bandCode & (lowShelfBit | lowBellBit)) != 0;
        const bool hasMid = (bandCode & midBellBit) != 0;
        const bool hasHigh = (bandCode & (highShelfBit | highBellBit)) != 0;
        const bool lowIsShelf = (bandCode & lowShelfBit) != 0;
        const bool highIsShelf = (bandCode & highShelfBit) != 0;
        const int count = (hasLow ? 1 : 0) + (hasMid ? 1 : 0) + (hasHigh ? 1 : 0);

        const double dLow = gainDbFrom(lowGainValue);
        const double dMid = gainDbFrom(midGainValue);
        const double dHigh = gainDbFrom(highGainValue);
        Voicing low, mid, high;
        if (hasLow)
            low = lowIsShelf ? voiceLowShelf(lowFrequency, dLow) : voiceLowBell(lowFrequency, dLow);
        if (hasMid)
            mid = voiceMidBell(midFrequency, dMid);
        if (hasHigh)
            high = highIsShelf ? voiceHighShelf(highFrequency, dHigh) : voiceHighBell(highFrequency, dHigh);

        // Skirt shapes; (0, 1) leaves a band as voiced.
        double lowMix = 0.0, lowRatio = 1.0, highMix = 0.0, highRatio = 1.0;
        double midHpMix = 0.0, midHpRatio = 1.0, midLpMix = 0.0, midLpRatio = 1.0;

        if (count == 1)
        {
            const Voicing& only = hasLow ? low : (hasMid ? mid : high);
            outputGainTarget = only.outputGain;
            topRollOffAmount = only.rollOff;
        }
        else
        {
            // Low band against the neighbour above: its r and the neighbour's dB.
            double lowR = 0.0, lowOther = 0.0, highR = 0.0, highOther = 0.0;
            if (count == 3)
            {
                lowR = lowFrequency / midFrequency + 0.5 * lowFrequency / highFrequency;
                highR = (midFrequency + 0.5 * lowFrequency) / highFrequency;
                lowOther = midGainDb;
                highOther = midGainDb;
            }
            else if (hasLow && hasHigh)
            {
                lowR = highR = lowFrequency / highFrequency;
                if (bandCode == 3)
                {
                    lowOther = high.gainDb;
                    highOther = low.gainDb;
                }
                else
                {
                    lowOther = highGainDb;
                    highOther = lowGainDb;
                }
            }
            else if (hasLow)
            {
                lowR = lowFrequency / midFrequency;
                lowOther = midGainDb;
            }
            else
            {
                highR = midFrequency / highFrequency;
                highOther = midGainDb;
            }

            if (hasMid)
            {
                if (hasHigh)
                {
                    const BandInteraction a =
                        interactBell(midFrequency / highFrequency, mid.q, mid.gainDb, highGainDb);
                    midLpMix = a.mix;
                    midLpRatio = a.ratio;
                }
                if (hasLow)
                {
                    const BandInteraction b = interactBell(lowFrequency / midFrequency, mid.q, mid.gainDb, lowGainDb);
                    midHpMix = b.mix;
                    midHpRatio = 1.0 / b.ratio;
                }
            }
            if (hasLow)
            {
                if (lowIsShelf)
                {
                    const BandInteraction s = interactShelf(lowR, low.gainDb, lowOther);
                    low.frequency = low.frequency * s.c;
                    lowMix = s.mix;
                    lowRatio = s.ratio;
                }
                else
                {
                    const BandInteraction b = interactBell(lowR, low.q, low.gainDb, lowOther);
                    lowMix = b.mix;
                    lowRatio = b.ratio;
                }
            }
            if (hasHigh)
            {
                if (highIsShelf)
                {
                    const BandInteraction s = interactShelf(highR, high.gainDb, highOther);
                    high.frequency = high.frequency / s.c;
                    highMix = s.mix;
                    highRatio = 1.0 / s.ratio;
                }
                else
                {
                    const BandInteraction b = interactBell(highR, high.q, high.gainDb, highOther);
                    highMix = b.mix;
                    highRatio = 1.0 / b.ratio;
                }
            }

            if (count == 3)
            {
                outputGainTarget = (high.outputGain + mid.outputGain + low.outputGain) * 0.33;
                topRollOffAmount = (high.rollOff + mid.rollOff + low.rollOff) * 0.33;
            }
            else
            {
                const Voicing& upper = hasHigh ? high : mid;
                const Voicing& lower = hasLow ? low : mid;
                if (bandCode == 9)
                    outputGainTarget = 0.2 * mid.outputGain + 0.8 * low.outputGain;
                else
                    outputGainTarget = std::sqrt(upper.outputGain * lower.outputGain);
                topRollOffAmount = 0.4 * upper.rollOff + 0.7 * lower.rollOff;
            }
        }

        // Set up the selected bands with their final voicing and shapes.
        if (hasHigh)
        {
            highGainTarget = std::pow(10.0, high.gainDb / 20.0);
            if (highIsShelf)
            {
                setUpShelf(highShelfBand, sampleRate, high.frequency);
                highShelfBand.setShape(highMix, highRatio);
            }
            else
            {
                setUpBell(highBell, sampleRate, high);
                highBell.setHighPassShape(highMix, highRatio);
                highBell.setLowPassShape(0.0, 1.0);
            }
        }
        if (hasMid)
        {
            midGainTarget = std::pow(10.0, mid.gainDb / 20.0);
            setUpBell(midBell, sampleRate, mid);
            midBell.setHighPassShape(midHpMix, midHpRatio);
            midBell.setLowPassShape(midLpMix, midLpRatio);
        }
        if (hasLow)
        {
            lowGainTarget = std::pow(10.0, low.gainDb / 20.0);
            if (lowIsShelf)
            {
                setUpShelf(lowShelfBand, sampleRate, low.frequency);
                lowShelfBand.setShape(lowMix, lowRatio);
            }
            else
            {
                setUpBell(lowBell, sampleRate, low);
                lowBell.setHighPassShape(0.0, 1.0);
                lowBell.setLowPassShape(lowMix, lowRatio);
            }
        }
    }

    updateFixedSections();

    const double length = static_cast<double>(rampLength);
    rampCount = rampLength;
    lowStep = ((lowGainTarget - lowGain) / length + 1e-14) - 1e-14;
    midStep = ((midGainTarget - midGain) / length + 1e-14) - 1e-14;
    highStep = ((highGainTarget - highGain) / length + 1e-14) - 1e-14;
    outputStep = ((outputGainTarget - outputGain) / length + 1e-14) - 1e-14;
}

template <int Code>
void OroModule::processBands(double* buffer, int count) noexcept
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
        if constexpr (Code != 0)
        {
            double y = buffer[i];
            if constexpr ((Code & highShelfBit) != 0)
                y = y - (1.0 - hg) * highShelfBand.processSample(y);
            if constexpr ((Code & highBellBit) != 0)
                y = y - (1.0 - hg) * highBell.processSample(y);
            if constexpr ((Code & midBellBit) != 0)
                y = y - (1.0 - mg) * midBell.processSample(y);
            if constexpr ((Code & lowShelfBit) != 0)
                y = y - (1.0 - lg) * lowShelfBand.processSample(y);
            if constexpr ((Code & lowBellBit) != 0)
                y = y - (1.0 - lg) * lowBell.processSample(y);
            buffer[i] = y * og;
        }
    }
    lowGain = lg;
    midGain = mg;
    highGain = hg;
    outputGain = og;
}

void OroModule::process(double* buffer, int count) noexcept
{
    if (inputTransformer)
    {
        for (int i = 0; i < count; ++i)
        {
            const double x = buffer[i];
            const double lo = inputLowPass.processSample(x);
            const double hi = inputHighPass.processSample(x);
            buffer[i] = hi + transformerShape(lo);
        }
    }
    dcBlocker.process(buffer, count);
    topRollOff.process(buffer, count);
    if (proc)
    {
        switch (bandCode)
        {
        case 0: processBands<0>(buffer, count); break;
        case 1: processBands<1>(buffer, count); break;
        case 2: processBands<2>(buffer, count); break;
        case 3: processBands<3>(buffer, count); break;
        case 4: processBands<4>(buffer, count); break;
        case 6: processBands<6>(buffer, count); break;
        case 8: processBands<8>(buffer, count); break;
        case 9: processBands<9>(buffer, count); break;
        case 10: processBands<10>(buffer, count); break;
        case 11: processBands<11>(buffer, count); break;
        case 12: processBands<12>(buffer, count); break;
        case 14: processBands<14>(buffer, count); break;
        case 16: processBands<16>(buffer, count); break;
        case 17: processBands<17>(buffer, count); break;
        case 20: processBands<20>(buffer, count); break;
        case 24: processBands<24>(buffer, count); break;
        case 25: processBands<25>(buffer, count); break;
        case 28: processBands<28>(buffer, count); break;
        default: break;
        }
    }
    if (ampOn)
    {
        for (int i = 0; i < count; ++i)
            buffer[i] = amplifierModel(buffer[i], ampK, ampBias);
    }
    if (outputTransformer)
    {
        for (int i = 0; i < count; ++i)
        {
            const double s = 0.05 * buffer[i];
            const double lo = outputLowPass.processSample(s);
            const double hi = outputHighPass.processSample(s);
            buffer[i] = (hi + transformerShape(lo)) * 20.0;
        }
    }
}
