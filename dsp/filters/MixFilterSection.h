#pragma once

#include "dsp/filters/FilterSection.h"

// A FilterSection whose output is a dry/wet mix (0 = input, 1 = filtered signal); the memory
// keeps the unmixed filter output. Same real-time guarantees as FilterSection.
class MixFilterSection : public FilterSection
{
  public:
    // A section of the given type with mix 0; requestedFrequency starts at the frequency.
    MixFilterSection(double rate, FilterType type, double frequency) noexcept;
    // The top roll-off variant: a one-pole low-pass at 71355 Hz, q 1, mix 0, requestedFrequency 71355.
    explicit MixFilterSection(double rate) noexcept;

    // setSampleRate, then frequency = requestedFrequency held to [0.001, 0.499 x rate]; redesign.
    void setSampleRateClamped(double rate) noexcept;
    // Sets the mix held to [0, 1] (NaN gives 0) and redesigns.
    void setMix(double m) noexcept;

    // Filters in place and writes (1 - mix) x + mix y; does nothing for FilterType::None.
    void process(double* buffer, int count) noexcept { processInto(buffer, buffer, count); }
    // The same from in into out (the same buffer or apart); FilterType::None copies in to out.
    void processInto(const double* in, double* out, int count) noexcept;

    // One sample, the same arithmetic as process(&x, 1).
    double processSample(double x) noexcept
    {
        if (type == FilterType::None) return x;
        if (enabled == 0)
        {
            clear();
            return x;
        }
        const double y = tick(x);
        return (1.0 - mix) * x + mix * y;
    }

    double mix = 0.0;
    double requestedFrequency;
};
