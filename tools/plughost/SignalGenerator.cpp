/*
 * Produces the built-in test signals as one channel of float samples, after a lookup that turns a
 * signal's name into its kind. Each signal is computed from its arguments alone, so the same
 * request gives the same samples on every run.
 */
#include "tools/plughost/SignalGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plughost
{

bool SignalGenerator::parseKind(const std::string& name, Kind& kind)
{
    static const struct
    {
        const char* name;
        Kind kind;
    } kinds[] = {
        {"sine", Kind::sine}, {"sweep", Kind::sweep}, {"noise", Kind::noise}, {"impulse", Kind::impulse}};
    for (const auto& k : kinds)
        if (name == k.name)
        {
            kind = k.kind;
            return true;
        }
    // kind is left untouched here, so the caller's default survives an unknown name.
    return false;
}

std::vector<float> SignalGenerator::generate(Kind kind, double frequency, double amplitude, double rate,
                                             size_t frames)
{
    constexpr double twoPi = 6.283185307179586;
    std::vector<float> samples(frames, 0.0f);
    switch (kind)
    {
    case Kind::sine:
        for (size_t i = 0; i < frames; ++i)
            samples[i] =
                static_cast<float>(amplitude * std::sin(twoPi * frequency * static_cast<double>(i) / rate));
        break;
    case Kind::sweep:
    {
        // Exponential sweep: the phase is the integral of f(t) = f0 * (f1 / f0)^(t / T).
        const double f0 = 20.0;
        // The 0.45 keeps the end below half the sample rate: 19845 Hz at 44100, but the full 20000
        // at 48000.
        const double f1 = std::min(20000.0, 0.45 * rate);
        const double duration = static_cast<double>(frames) / rate;
        const double k = std::log(f1 / f0);
        for (size_t i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / rate;
            // Starts at 0 and grows faster as t rises, so the frequency climbs from f0 towards f1.
            // k must not be zero, so f1 has to differ from f0.
            const double phase = twoPi * f0 * duration / k * (std::exp(t / duration * k) - 1.0);
            samples[i] = static_cast<float>(amplitude * std::sin(phase));
        }
        break;
    }
    case Kind::noise:
    {
        uint32_t state = 0x12345678u; // xorshift32: the same noise on every run
        for (size_t i = 0; i < frames; ++i)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // A xorshift state that starts nonzero never becomes zero, so it runs from 1 to
            // 4294967295. Dividing gives at most 2, and the result lies between -1 and 1 before
            // scaling.
            samples[i] = static_cast<float>(amplitude * (static_cast<double>(state) / 2147483647.5 - 1.0));
        }
        break;
    }
    case Kind::impulse:
        if (frames > 0) samples[0] = static_cast<float>(amplitude);
        break;
    }
    return samples;
}

} // namespace plughost
