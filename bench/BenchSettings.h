#pragma once

// The processor settings the benchmarks run: "Power" off, the defaults, the heaviest (drive and
// second modules on with the drive's high-pass and air band, mid/side on, six bands at non-zero
// gains with every shelf switch on) and the same with the shelves off (bells only), and their
// noise. The settings and the noise are those the processor's tests use, so both speak of one
// configuration.

#include "tests/dsp/ProcessorTestSupport.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace bench
{
enum Settings
{
    PowerOff,
    Defaults,
    Heaviest,
    HeaviestBells,
};

// P: the processor, or anything with its setParameter(int, float).
template <typename P> void applySettings(P& p, int settings)
{
    if (settings == PowerOff) p.setParameter(0, 0.0f);
    if (settings == Heaviest) proctest::applyHeaviestShelves(p);
    if (settings == HeaviestBells) proctest::applyHeaviest(p);
}

// The (id, value) pairs that applySettings gives a processor, in order.
inline std::vector<std::pair<int, float>> settingsList(int settings)
{
    struct Recorder
    {
        std::vector<std::pair<int, float>> list;
        void setParameter(int id, float value) { list.emplace_back(id, value); }
    } recorder;
    applySettings(recorder, settings);
    return recorder.list;
}

// Uniform noise in [-amplitude, amplitude], the same for a seed on every build.
inline std::vector<float> noise(int n, float amplitude, uint32_t seed)
{
    const std::vector<double> x = proctest::noise(n, amplitude, seed);
    return std::vector<float>(x.begin(), x.end());
}
} // namespace bench
