/*
 * Derives the corner frequencies of three sections from one centre, a quality and two skirt
 * shapes. The shape setters hold their values in range, then run update, which hands the designs
 * to the sections. Since frequency and q are plain fields, writing them has no effect until the
 * next update.
 */
#include "dsp/filters/BellBand.h"

#include <cmath>

BellBand::BellBand(double rate) noexcept
    : sampleRate(rate), bandPass(rate, FilterType::BandPass, 1000.0),
      highPass(rate, FilterType::FirstOrderHighPass, 1000.0),
      lowPass(rate, FilterType::OnePoleLowPass, 1000.0)
{
    update();
}

void BellBand::setSampleRate(double rate) noexcept
{
    sampleRate = rate;
    bandPass.setSampleRate(rate);
    highPass.setSampleRate(rate);
    lowPass.setSampleRate(rate);
}

void BellBand::setLowPassShape(double mix, double ratio) noexcept
{
    lowPassMix = mix < 0.0 ? 0.0 : (mix > 1.0 ? 1.0 : mix);
    // A NaN ratio passes through here; the negated test in update turns it into the floor
    // frequency.
    lowPassRatio = ratio > 1.0 ? 1.0 : ratio;
    update();
}

void BellBand::setHighPassShape(double mix, double ratio) noexcept
{
    highPassMix = mix < 0.0 ? 0.0 : (mix > 1.0 ? 1.0 : mix);
    // The negated test also catches NaN.
    highPassRatio = !(ratio >= 1.0) ? 1.0 : ratio;
    update();
}

void BellBand::update() noexcept
{
    const double f = frequency;
    // -3 dB edges of a band-pass of centre f and quality q.
    const double fLo = (std::sqrt(1.0 / (4.0 * q * q) + 1.0) - 1.0 / (2.0 * q)) * f;
    // The edges lie f / q apart around f: f 1000 and q 1 give 618 and 1618 Hz.
    const double fHi = f / q + fLo;
    double fHp = fLo * highPassRatio;
    if (fHp > 4.0 * fHi) fHp = 4.0 * fHi;
    double fLp = fHi * lowPassRatio;
    if (!(fLp >= 0.25 * fLo)) fLp = 0.25 * fLo;
    bandPass.setFrequency(f);
    highPass.setFrequency(fHp);
    lowPass.setFrequency(fLp);
    highPass.setMix(highPassMix);
    lowPass.setMix(lowPassMix);
    double bq = q;
    if (!(bq >= 0.0001))
        bq = 0.0001;
    else if (bq > 1000.0)
        bq = 1000.0;
    bandPass.setQ(bq);
}

void BellBand::enable() noexcept
{
    bandPass.enable();
    highPass.enable();
    lowPass.enable();
}
