/*
 * Runs a recursive filter of up to second order over a buffer in place. design derives the
 * coefficients from type, frequency, q and sample rate; process applies them, carrying the last
 * two inputs and outputs from block to block. Setters store their value before calling update.
 */
#include "dsp/FilterSection.h"

#include <cmath>

FilterSection::FilterSection(double rate, unsigned type_, double frequency_) noexcept
    : sampleRate(rate), type(type_), frequency(frequency_)
{
}

void FilterSection::setSampleRate(double rate) noexcept
{
    // The negated test sends NaN to the fallback as well.
    if (!(rate >= 20000.0) || rate > 400000.0)
        rate = 44100.0;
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
    // Second-order high-pass: b0 + b1 + b2 is 0, so a constant input fades to nothing.
    case 1:
    {
        // q narrows towards the Nyquist frequency so the response stays near its analogue shape.
        const double r = std::pow(f / (fs * 0.5001), 6.0);
        const double alpha = sw / ((1.0 - r) * q * 2.0);
        const double a0 = 1.0 + alpha;
        b0 = (1.0 + cw) * 0.5 / a0;
        b2 = b0;
        b1 = -(1.0 + cw) / a0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha) / a0;
        break;
    }
    // First-order high-pass with unity gain at Nyquist. At a quarter of the sample rate p is 0,
    // giving b0 = 0.5 and b1 = -0.5.
    case 2:
    {
        const double p = cw / (1.0 + sw);
        b0 = (p + 1.0) * 0.5;
        b1 = -b0;
        b2 = 0.0;
        a1 = -p;
        a2 = 0.0;
        break;
    }
    // Band-pass with unity gain at the centre frequency; the lower exponent makes q shrink from
    // lower frequencies than in type 1.
    case 5:
    {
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
    // One-pole low-pass, 3 dB down at the frequency and unity at DC. At a quarter of the sample
    // rate c is 2, a about -0.268 and b0 about 0.732.
    case 9:
    {
        const double c = 2.0 - cw;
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
    // Staying below 0.5001 of the rate keeps 1 - r positive in design. The limit follows the rate
    // held now, 22005.9 at 44100, so set the rate first.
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

void FilterSection::process(double* buffer, int count) noexcept
{
    if (enabled == 0)
    {
        clear();
        return;
    }
    // Locals let the compiler keep the recursion in registers; the arithmetic is that of tick.
    const double c0 = b0, c1 = b1, c2 = b2, d1 = a1, d2 = a2;
    double sx1 = x1, sx2 = x2, sy1 = y1, sy2 = y2;
    for (int i = 0; i < count; ++i)
    {
        const double x = buffer[i];
        double y = c2 * sx2 + c0 * x + c1 * sx1 - d1 * sy1 - d2 * sy2;
        // Flushes tiny values to exact zero: 1e-60 vanishes when added to 1e-36. Without it a
        // decaying tail would recirculate denormals, which are slow.
        y = (y + 1e-36) - 1e-36;
        buffer[i] = y;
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
