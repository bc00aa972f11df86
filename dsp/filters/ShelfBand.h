#pragma once

#include "dsp/filters/FilterSection.h"
#include "dsp/filters/MixFilterSection.h"

// Shelf band of the equaliser: a first-order section (one-pole low-pass for the low shelf,
// first-order high-pass for the high shelf)
// followed by a second section of the same type at frequency x ratio, mixed in by mix (0 to 1).
// The owner subtracts (1 - g) b from the signal. One sample at a time, noexcept, no allocation.
class ShelfBand
{
  public:
    // Creates both sections at the rate with the type, frequency 120, ratio 1, mix 0.
    ShelfBand(double rate, FilterType type) noexcept;

    // Sets the rate of both sections (frequencies are held to the new rate at the next update).
    void setSampleRate(double rate) noexcept;
    // Sets the second section's mix (held to [0, 1]) and frequency ratio, then updates.
    void setShape(double newMix, double newRatio) noexcept;
    // Writes frequencies and the mix into the sections and redesigns them.
    void update() noexcept;
    // Enables both sections.
    void enable() noexcept;

    // The band's output for one input sample.
    double processSample(double x) noexcept { return second.processSample(main.processSample(x)); }
    // The band's output for count samples of in into out (the same buffer or apart), a section at a
    // time: what processSample gives each.
    void processInto(const double* in, double* out, int count) noexcept
    {
        main.processInto(in, out, count);
        second.processInto(out, out, count);
    }

    double sampleRate;
    FilterSection main;
    MixFilterSection second;
    double mix = 0.0;
    double frequency = 120.0;
    double ratio = 1.0;
};
