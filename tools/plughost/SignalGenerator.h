// Test signals for rendering: sine, logarithmic sweep, white noise and a unit impulse.
#pragma once

#include <string>
#include <vector>

namespace plughost
{

// Fills one channel of a generated signal; deterministic (the noise has a fixed seed).
class SignalGenerator
{
  public:
    enum class Kind
    {
        sine,
        sweep,
        noise,
        impulse
    };

    // Reads "sine", "sweep", "noise" or "impulse"; false for anything else.
    static bool parseKind(const std::string& name, Kind& kind);

    // frames samples at rate Hz with peak amplitude; frequency is the sine's (the sweep runs from
    // 20 Hz to 20 kHz, or to 0.45 of the rate when that is lower).
    static std::vector<float> generate(Kind kind, double frequency, double amplitude, double rate,
                                       size_t frames);
};

} // namespace plughost
