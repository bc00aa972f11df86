/*
 * Filters a block and blends the result with its input, holding the mix within 0 to 1 and the
 * frequency below half the sample rate.
 */
#include "dsp/filters/MixFilterSection.h"

#include "dsp/filters/SectionStages.h"

MixFilterSection::MixFilterSection(double rate, FilterType type_, double frequency_) noexcept
    : FilterSection(rate, type_, frequency_), requestedFrequency(frequency_)
{
}

MixFilterSection::MixFilterSection(double rate) noexcept
    : MixFilterSection(rate, FilterType::OnePoleLowPass, 71355.0)
{
}

void MixFilterSection::setSampleRateClamped(double rate) noexcept
{
    setSampleRate(rate);
    // Works from the requested frequency, not the last held one, so a higher rate restores it:
    // 71355 becomes 47904 at 96000 Hz and is 71355 again at 192000 Hz.
    const double top = 0.499 * sampleRate;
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

void MixFilterSection::processInto(const double* in, double* out, int count) noexcept
{
    if (type == FilterType::None || enabled == 0)
    {
        if (type != FilterType::None) clear();
        if (in != out)
            for (int i = 0; i < count; ++i)
                out[i] = in[i];
        return;
    }
    const double wet = mix, dry = 1.0 - mix;
    // Each x is read before out[i] is written, so out may be in; the recursion keeps the unmixed
    // y.
    runFilter(*this, in, count, [out, wet, dry](int i, double x, double y) { out[i] = dry * x + wet * y; });
}
