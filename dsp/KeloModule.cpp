/*
 * Scales one channel by a smoothed drive, filters it, and later takes the drive back out, in two
 * halves with room for other processing between them. processPre records each sample's inverse
 * drive times make-up in compensation; processPost multiplies by that table and by the smoothed
 * output gain. So processPost relies on a processPre for the same block, with a count no larger.
 * Setters move the targets that the smoothed gains glide to, whereas setSampleRate makes those
 * gains jump there. Polarity is a separate pass that flips sign at the block's quietest sample.
 */
#include "dsp/KeloModule.h"

#include <cmath>

#include "dsp/Quantise.h"
#include "dsp/SectionPipeline.h"

namespace
{
// High-pass steps in Hz; entry 0 switches the filter off.
constexpr double highPassTable[12] = {-1.0,  20.0,  30.0,  50.0,  70.0,  100.0,
                                      140.0, 200.0, 280.0, 400.0, 560.0, 800.0};

template <typename M, typename... Rest> M& firstOf(M& first, Rest&...) noexcept
{
    return first;
}

// The strict comparison keeps the first of equal magnitudes, so {0.5, -0.1, 0.1} gives 1; an empty
// block gives 0.
template <typename T> int quietestIndex(const T* x, int count) noexcept
{
    int q = 0;
    double smallest = count > 0 ? std::fabs(static_cast<double>(x[0])) : 0.0;
    for (int i = 1; i < count; ++i)
    {
        const double m = std::fabs(static_cast<double>(x[i]));
        if (m < smallest)
        {
            smallest = m;
            q = i;
        }
    }
    return q;
}

// Sums the magnitudes so that both channels share one switch point: l = {0, 0.2} and r = {0.9,
// 0.1} give 0.9 and 0.3, hence 1, though l alone would choose 0.
template <typename T> int quietestPairIndex(const T* l, const T* r, int count) noexcept
{
    int q = 0;
    double smallest =
        count > 0 ? std::fabs(static_cast<double>(l[0])) + std::fabs(static_cast<double>(r[0])) : 0.0;
    for (int i = 1; i < count; ++i)
    {
        const double m = std::fabs(static_cast<double>(l[i])) + std::fabs(static_cast<double>(r[i]));
        if (m < smallest)
        {
            smallest = m;
            q = i;
        }
    }
    return q;
}

template <typename T> void applySigns(T* x, int count, int q, double before, double after) noexcept
{
    for (int i = 0; i < q; ++i)
        x[i] = static_cast<T>(static_cast<double>(x[i]) * before);
    for (int i = q; i < count; ++i)
        x[i] = static_cast<T>(static_cast<double>(x[i]) * after);
}

// Toggles the module's polarity and answers the factors before and after the switch point.
void togglePolarity(KeloModule& m, double& before, double& after) noexcept
{
    if (m.polarityInverted == 1)
    {
        before = -1.0;
        after = 1.0;
        m.polarityInverted = 0;
    }
    else
    {
        before = 1.0;
        after = -1.0;
        m.polarityInverted = 1;
    }
}

// A pending flip changes the sign from sample q onward, and polarityInverted then holds the state
// that the next block continues with.
template <typename T> void polarity(KeloModule& m, T* x, int count) noexcept
{
    if (m.polarityFlipPending == 1)
    {
        const int q = quietestIndex(x, count);
        double before, after;
        togglePolarity(m, before, after);
        applySigns(x, count, q, before, after);
        m.polarityFlipPending = 0;
    }
    else if (m.polarityInverted == 1)
    {
        for (int i = 0; i < count; ++i)
            x[i] = -x[i];
    }
}

// Toggles both modules without reading or clearing polarityFlipPending, which is left to the
// caller. The modules may start from opposite polarities, hence the separate factors around the
// one index q.
template <typename T> void polarityPair(KeloModule& left, KeloModule& right, T* l, T* r, int count) noexcept
{
    const int q = quietestPairIndex(l, r, count);
    double beforeL, afterL, beforeR, afterR;
    togglePolarity(left, beforeL, afterL);
    togglePolarity(right, beforeR, afterR);
    applySigns(l, count, q, beforeL, afterL);
    applySigns(r, count, q, beforeR, afterR);
}
} // namespace

KeloModule::KeloModule() noexcept
    : highPass(44100.0, 1, 1000.0), compensation{}, smoothing(22.0500010473188 / 44100.0),
      airBand(44100.0, 5, 1000.0), airBoost(1.0)
{
    // Zeros here would mute a processPost that runs before any processPre.
    for (double& c : compensation)
        c = 1.0;
}

void KeloModule::setSampleRate(double rate) noexcept
{
    sampleRate = rate;
    highPass.setSampleRate(rate);
    airBand.setSampleRate(rate);
    outputGainSmoothed = outputGain;
    driveGainSmoothed = driveGain;
    makeUpSmoothed = makeUp;
    smoothing = 22.0500010473188 / sampleRate;
    for (double& c : compensation)
        c = 1.0 / driveGain;
    if (polarityFlipPending)
    {
        // With no block at hand to search for a quiet sample, the pending flip takes effect at
        // once.
        polarityFlipPending = 0;
        polarityInverted = 1 - polarityInverted;
    }
}

void KeloModule::setDrive(double v) noexcept
{
    // Rounds to hundredths of a dB, from -16 to +16 for v from 0 to 1: 0.5 gives trunc(1600.5) *
    // 0.01 - 16 = 0 dB, a gain of 1.
    const double d = std::trunc(v * 3200.0 + 0.5) * 0.01 - 16.0;
    driveGain = std::pow(10.0, d * 0.05);
    // Keeps 3.1 % of the drive in dB: at +16 dB the drive is about 6.31 and this about 1.059, so
    // roughly +0.5 dB remains once compensation has divided the drive out.
    makeUp = std::pow(10.0, d * (0.031 * 0.05));
}

void KeloModule::setHighPass(double v) noexcept
{
    // Rounds to the nearest of the twelve steps: 0.5 gives trunc(6.0) = 6, which is 140 Hz.
    const int index = static_cast<int>(clampUnit(v) * 11.0 + 0.5);
    const double f = highPassTable[index];
    if (f > 0.0)
    {
        highPass.enable();
        highPass.setFrequency(f);
        highPass.setQ(0.5);
    }
    else
    {
        highPass.disable();
    }
}

void KeloModule::set28k(double v) noexcept
{
    const int on = truncToInt(v + 0.5);
    if (on == airOn) return;
    airOn = on;
    airBoost = std::pow(10.0, 0.325);
    if (sampleRate != airBand.sampleRate) airBand.setSampleRate(sampleRate);
    // Holds the frequency below half the sample rate: 22005.9 Hz at 44.1 kHz, but the full 28000
    // Hz at 96 kHz, where the limit is 47904.
    const double top = 0.499 * airBand.sampleRate;
    airBand.frequency = top >= 28000.0 ? 28000.0 : top;
    airBand.update();
    airBand.setQ(0.6);
    airBand.enable();
}

void KeloModule::processPre(double* buffer, int count) noexcept
{
    // The compensation table holds one block; a longer call is cut to it rather than overrun it.
    if (count > maxBlock) count = maxBlock;
    applyDrive(buffer, count);
    filterLanes(buffer, count, *this);
}

void KeloModule::processPrePair(KeloModule& left, KeloModule& right, double* l, double* r, int count) noexcept
{
    if (count > maxBlock) count = maxBlock;
#ifdef TEV_LANE_PAIR
    // filterLanes reads airOn from the first module alone, so the two may share lanes only when
    // they agree on it.
    if (left.airOn == right.airOn)
    {
        left.applyDrive(l, count);
        right.applyDrive(r, count);
        asLanePairs(l, r, count, [&](LanePair* x, int n) { filterLanes(x, n, left, right); });
        return;
    }
#endif
    left.processPre(l, count);
    right.processPre(r, count);
}

void KeloModule::applyDrive(double* buffer, int count) noexcept
{
    double drive = driveGainSmoothed;
    double make = makeUpSmoothed;
    const double target = driveGain, makeTarget = makeUp;
    if (smooth(drive, target) == drive && smooth(make, makeTarget) == make)
    {
        // Both gains sit on a fixed point of their smoothing step, so every sample of the block
        // would compute these same values: apply them without the step.
        const double c = 1.0 / drive * make;
        for (int i = 0; i < count; ++i)
        {
            buffer[i] = buffer[i] * drive;
            compensation[i] = c;
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            drive = smooth(drive, target);
            buffer[i] = buffer[i] * drive;
            const double c = 1.0 / drive;
            make = smooth(make, makeTarget);
            compensation[i] = c * make;
        }
        driveGainSmoothed = drive;
        makeUpSmoothed = make;
    }
}

// Filters in place with one module per lane, high-pass first and then the air band. Where a kernel
// does not fit, eachLane runs each module's own section instead.
template <typename V, typename... Module>
void KeloModule::filterLanes(V* buffer, int count, Module&... m) noexcept
{
    // The biquad kernel where FilterSection would choose it too: the lighter kernels it picks
    // for zero coefficients match the full expression only for finite signals.
    if (BiquadKernel<V>::fits(m.highPass...) && !(FirstOrderStage::fits(m.highPass) || ...))
    {
        BiquadKernel<V> highPass(m.highPass...);
        for (int i = 0; i < count; ++i)
            buffer[i] = highPass(buffer[i]);
        // Hands the recursion's memory back to the sections, so that the next block resumes from
        // it.
        highPass.store(m.highPass...);
    }
    else
        eachLane(
            buffer, buffer, count,
            [](const double*, double* x, int n, KeloModule& k) { k.highPass.process(x, n); }, m...);

    if (!firstOf(m...).airOn) return;
    // With airBoost at 10^0.325, about 2.11, this is about -1.11, so subtracting boost times the
    // band adds to the signal: a tone the section passes unchanged gains 6.5 dB.
    const V boost = Lanes<V>::of((1.0 - m.airBoost)...);
    if (BiquadKernel<V>::fits(m.airBand...))
    {
        // The section's memory in locals keeps the recursion in registers.
        BiquadKernel<V> air(m.airBand...);
        for (int i = 0; i < count; ++i)
            buffer[i] = buffer[i] - boost * air(buffer[i]);
        air.store(m.airBand...);
        return;
    }
    eachLane(
        buffer, buffer, count,
        [](const double*, double* x, int n, KeloModule& k)
        {
            const double b = 1.0 - k.airBoost;
            for (int i = 0; i < n; ++i)
                x[i] = x[i] - b * k.airBand.processSample(x[i]);
        },
        m...);
}

// Entry i of compensation belongs to sample i as processPre saw it, so the samples must still be
// in the same positions here.
void KeloModule::processPost(double* buffer, int count) noexcept
{
    if (count > maxBlock) count = maxBlock;
    double out = outputGainSmoothed;
    const double target = outputGain;
    if (smooth(out, target) == out)
    {
        // On a fixed point of the smoothing step the gain is the same for every sample.
        for (int i = 0; i < count; ++i)
            buffer[i] = buffer[i] * compensation[i] * out;
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        buffer[i] = buffer[i] * compensation[i];
        // The step precedes the multiplication, so the first sample already takes a moved gain.
        out = smooth(out, target);
        buffer[i] = buffer[i] * out;
    }
    outputGainSmoothed = out;
}

void KeloModule::applyPolarity(float* samples, int count) noexcept
{
    polarity(*this, samples, count);
}

void KeloModule::applyPolarity(double* samples, int count) noexcept
{
    polarity(*this, samples, count);
}

// This module holds the left channel's polarity state and rightModule the right channel's.
void KeloModule::applyPolarityPair(float* left, float* right, int count, KeloModule& rightModule) noexcept
{
    polarityPair(*this, rightModule, left, right, count);
}

void KeloModule::applyPolarityPair(double* left, double* right, int count, KeloModule& rightModule) noexcept
{
    polarityPair(*this, rightModule, left, right, count);
}
