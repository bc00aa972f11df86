/*
 * Turns a type, frequency, q and rate into the five coefficients of a second-order recursion,
 * scaled so that the current output's own coefficient is 1. The setters store their value and
 * redesign at once but leave the sample memory alone, so the recursion carries on from its old
 * state. Block processing runs that recursion, or passes the input through while the section is
 * off.
 */
#include "dsp/filters/FilterSection.h"

#include <cmath>

#include "dsp/filters/SectionStages.h"

FilterSection::FilterSection(double rate, FilterType type_, double frequency_) noexcept
    : sampleRate(rate), type(type_), frequency(frequency_)
{
}

void FilterSection::setSampleRate(double rate) noexcept
{
    // The negated test sends NaN to the fallback as well.
    if (!(rate >= 20000.0) || rate > 400000.0) rate = 44100.0;
    sampleRate = rate;
    update();
}

void FilterSection::design() noexcept
{
    const double fs = sampleRate;
    const double f = frequency;
    const double w = f / fs * 6.283185307179586;
    const double cw = std::cos(w);
    const double sw = std::sin(w);
    switch (type)
    {
    case FilterType::SecondOrderHighPass:
    {
        // q narrows towards the Nyquist frequency so the response stays near its analogue shape.
        const double r = std::pow(f / (fs * 0.5001), 6.0);
        // At a quarter of the rate r is about 0.016 and q hardly changes; at setFrequency's upper
        // limit r is about 0.987, so 1 - r stays above 0.
        const double alpha = sw / ((1.0 - r) * q * 2.0);
        const double a0 = 1.0 + alpha;
        b0 = (1.0 + cw) * 0.5 / a0;
        b2 = b0;
        b1 = -(1.0 + cw) / a0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha) / a0;
        break;
    }
    case FilterType::FirstOrderHighPass:
    {
        const double p = cw / (1.0 + sw);
        b0 = (p + 1.0) * 0.5;
        b1 = -b0;
        b2 = 0.0;
        a1 = -p;
        a2 = 0.0;
        break;
    }
    case FilterType::BandPass:
    {
        // The lower exponent acts earlier: r is already about 0.14 at a quarter of the rate.
        const double r = std::pow(f / (fs * 0.5001), 2.8);
        const double alpha = sw / ((1.0 - r) * q * 2.0);
        const double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b1 = 0.0;
        b2 = -alpha / a0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha) / a0;
        break;
    }
    case FilterType::OnePoleLowPass:
    {
        const double c = 2.0 - cw;
        // Of the two roots of a * a + 2 c a + 1 = 0, the one of magnitude at most 1, which keeps
        // the recursion from growing; c = 2 gives about -0.268.
        const double a = std::sqrt(c * c - 1.0) - c;
        b0 = 1.0 + a;
        a1 = a;
        b1 = 0.0;
        b2 = 0.0;
        a2 = 0.0;
        break;
    }
    default:
        // Unknown types keep their coefficients; owners never process them.
        break;
    }
}

void FilterSection::setFrequency(double f) noexcept
{
    const double top = 0.499 * sampleRate;
    if (f < 0.001)
        f = 0.001;
    else if (f > top)
        f = top;
    frequency = f;
    update();
}

void FilterSection::setQ(double newQ) noexcept
{
    q = newQ;
    update();
}

void FilterSection::enable() noexcept
{
    if (enabled != 1)
    {
        enabled = 1;
        update();
    }
}

void FilterSection::disable() noexcept
{
    if (enabled != 0)
    {
        enabled = 0;
        update();
    }
}

void FilterSection::processInto(const double* in, double* out, int count) noexcept
{
    if (enabled == 0)
    {
        // Cleared while off, so that a later enable does not resume an old tail.
        clear();
        if (in != out)
            for (int i = 0; i < count; ++i)
                out[i] = in[i];
        return;
    }
    runFilter(*this, in, count, [out](int i, double, double y) { out[i] = y; });
}
