/*
 * Tunes two filter sections in series from one base frequency and a ratio; a changed frequency
 * reaches them only through update.
 */
#include "dsp/filters/ShelfBand.h"

ShelfBand::ShelfBand(double rate, FilterType type) noexcept
    : sampleRate(rate), main(rate, type, 1000.0), second(rate, type, 1000.0)
{
    update();
}

void ShelfBand::setSampleRate(double rate) noexcept
{
    sampleRate = rate;
    main.setSampleRate(rate);
    second.setSampleRate(rate);
}

void ShelfBand::setShape(double newMix, double newRatio) noexcept
{
    if (newMix > 1.0)
        newMix = 1.0;
    else if (newMix < 0.0)
        newMix = 0.0;
    mix = newMix;
    ratio = newRatio;
    update();
}

void ShelfBand::update() noexcept
{
    const double f = frequency;
    // With f = 1000 the second section stays within 31.75 to 31480 Hz, so ratio 0.01 gives 31.75,
    // not 10.
    double f2 = f * ratio;
    // The negated test also catches NaN.
    if (!(f2 >= f * 0.03175))
        f2 = f * 0.03175;
    else if (f2 > f * 31.48)
        f2 = f * 31.48;
    main.setFrequency(f);
    second.setFrequency(f2);
    second.setMix(mix);
}

void ShelfBand::enable() noexcept
{
    main.enable();
    second.enable();
}
