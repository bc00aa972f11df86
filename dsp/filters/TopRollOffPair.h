#pragma once

#include "dsp/filters/MixFilterSection.h"

// Two gentle one-pole low-passes at 71355 Hz (or just below half the rate), each mixed in by
// half the roll-off amount (0 to 2 gives mixes 0 to 1). Block processing in place, noexcept.
class TopRollOffPair
{
  public:
    // Amount 1; both sections at 71355 Hz, enabled.
    explicit TopRollOffPair(double rate) noexcept;

    // Stores the amount and sets each section's mix to amount x 0.5, held to [0, 1].
    void setAmount(float newAmount) noexcept;
    // Stores the rate and re-tunes both sections to their requested frequency at that rate.
    void setSampleRate(double rate) noexcept;
    // The block through the first section, then the second.
    void process(double* buffer, int count) noexcept
    {
        first.process(buffer, count);
        second.process(buffer, count);
    }

    double sampleRate;
    double amount = 1.0;
    MixFilterSection first;
    MixFilterSection second;
};
