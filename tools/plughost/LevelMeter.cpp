/*
 * Turns sample buffers into peak and RMS figures in dBFS and prints them per channel. Printing
 * measures a channel, formats both figures and adds up the non-finite samples, whose total the
 * caller can use to judge the signal. Nothing is kept between calls.
 */
#include "tools/plughost/LevelMeter.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace plughost
{

LevelMeter::Levels LevelMeter::measure(const float* samples, size_t frames)
{
    double peak = 0.0;
    double sumSquares = 0.0;
    size_t counted = 0;
    size_t nonFinite = 0;
    for (size_t i = 0; i < frames; ++i)
    {
        const double x = samples[i];
        // One NaN or infinity would spoil the sum for the whole channel, so such samples are
        // counted apart and left out of the divisor too.
        if (!std::isfinite(x))
        {
            ++nonFinite;
            continue;
        }
        peak = std::max(peak, std::fabs(x));
        sumSquares += x * x;
        ++counted;
    }
    // With no finite sample, counted is 0 and the division is skipped. Samples 0.5 and -0.5 give
    // an RMS of 0.5, which is -6.02 dBFS.
    const double rms = counted > 0 ? std::sqrt(sumSquares / static_cast<double>(counted)) : 0.0;
    const double minusInfinity = -std::numeric_limits<double>::infinity();
    return Levels{peak > 0.0 ? 20.0 * std::log10(peak) : minusInfinity,
                  rms > 0.0 ? 20.0 * std::log10(rms) : minusInfinity, nonFinite};
}

std::string LevelMeter::format(double db)
{
    if (std::isinf(db)) return db < 0 ? "-inf" : "inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", db);
    return text;
}

size_t LevelMeter::print(const char* kind, const Audio& audio)
{
    size_t nonFinite = 0;
    for (size_t c = 0; c < audio.channels.size(); ++c)
    {
        const Levels levels = measure(audio.channels[c].data(), audio.frames());
        std::printf("%-6s %zu: peak %s dBFS, RMS %s dBFS\n", kind, c + 1, format(levels.peakDb).c_str(),
                    format(levels.rmsDb).c_str());
        nonFinite += levels.nonFinite;
    }
    return nonFinite;
}

} // namespace plughost
