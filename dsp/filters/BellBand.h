#pragma once

#include "dsp/filters/FilterSection.h"
#include "dsp/filters/MixFilterSection.h"

// Bell band of the equaliser: a 0 dB band-pass at frequency with quality q, whose skirts are
// steepened by a mixed-in one-pole low-pass (upper skirt) and first-order high-pass (lower
// skirt). The owner subtracts (1 - g) b from the signal. One sample at a time, noexcept.
class BellBand
{
  public:
    // Creates the three sections at the rate; frequency 120, q 1, both shapes (0, 1).
    explicit BellBand(double rate) noexcept;

    // Sets the rate of the three sections.
    void setSampleRate(double rate) noexcept;
    // Low-pass mix (held to [0, 1]) and ratio to the upper edge (at most 1), then update.
    void setLowPassShape(double mix, double ratio) noexcept;
    // High-pass mix (held to [0, 1]) and ratio to the lower edge (at least 1), then update.
    void setHighPassShape(double mix, double ratio) noexcept;
    // Designs the three sections from frequency, q and the shapes.
    void update() noexcept;
    // Enables the three sections.
    void enable() noexcept;

    // The band's output for one input sample: band-pass, then low-pass mix, then high-pass mix.
    double processSample(double x) noexcept
    {
        return highPass.processSample(lowPass.processSample(bandPass.processSample(x)));
    }
    // The band's output for count samples of in into out (the same buffer or apart), a section at a
    // time: what processSample gives each.
    void processInto(const double* in, double* out, int count) noexcept
    {
        bandPass.processInto(in, out, count);
        lowPass.processInto(out, out, count);
        highPass.processInto(out, out, count);
    }

    double sampleRate;
    FilterSection bandPass;
    MixFilterSection highPass;
    MixFilterSection lowPass;
    double highPassMix = 0.0;
    double lowPassMix = 0.0;
    double highPassRatio = 1.0;
    double lowPassRatio = 1.0;
    double frequency = 120.0;
    double q = 1.0;
};
