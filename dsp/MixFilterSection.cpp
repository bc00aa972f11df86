/*
 * Adds to FilterSection a dry/wet mix and a memory of the requested frequency, so that a clamp at
 * one sample rate does not carry over to the next.
 */
#include "dsp/MixFilterSection.h"

MixFilterSection::MixFilterSection(double rate, unsigned type_, double frequency_) noexcept
    : FilterSection(rate, type_, frequency_), requestedFrequency(frequency_)
{
}

MixFilterSection::MixFilterSection(double rate) noexcept : MixFilterSection(rate, 9, 71355.0) {}

void MixFilterSection::setSampleRateClamped(double rate) noexcept
{
    setSampleRate(rate);
    const double top = 0.499 * sampleRate;
    // With 71355 Hz requested, 96 kHz gives a top of 47904 Hz, which is used; at 192 kHz the top
    // is 95808 Hz and the request applies in full.
    if (requestedFrequency < 0.001)
        frequency = 0.001;
    else
        frequency = requestedFrequency < top ? requestedFrequency : top;
    update();
}

void MixFilterSection::setMix(double m) noexcept
{
    // The negated test sends NaN to 0.
    if (!(m >= 0.0))
        m = 0.0;
    else if (m > 1.0)
        m = 1.0;
    mix = m;
    update();
}

void MixFilterSection::process(double* buffer, int count) noexcept
{
    if (type == 0)
        return;
    if (enabled == 0)
    {
        clear();
        return;
    }
    const double c0 = b0, c1 = b1, c2 = b2, d1 = a1, d2 = a2;
    const double wet = mix, dry = 1.0 - mix;
    double sx1 = x1, sx2 = x2, sy1 = y1, sy2 = y2;
    for (int i = 0; i < count; ++i)
    {
        const double x = buffer[i];
        double y = c2 * sx2 + c0 * x + c1 * sx1 - d1 * sy1 - d2 * sy2;
        // Rounding swallows a y below roughly 1e-52 here, so a decaying tail ends at exact zero
        // instead of lingering in subnormals.
        y = (y + 1e-36) - 1e-36;
        buffer[i] = dry * x + wet * y;
        sx2 = sx1;
        sx1 = x;
        sy2 = sy1;
        sy1 = y;
    }
    x1 = sx1;
    x2 = sx2;
    y1 = sy1;
    y2 = sy2;
}
