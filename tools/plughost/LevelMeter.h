// Peak and RMS levels of one channel, in dBFS.
#pragma once

#include "tools/plughost/WavFile.h"

#include <cstddef>
#include <string>

namespace plughost
{

// Measures a whole channel at once; silence reads as minus infinity.
class LevelMeter
{
  public:
    struct Levels
    {
        double peakDb;
        double rmsDb;
        size_t nonFinite; // samples that are not numbers or infinite, left out of both figures
    };

    static Levels measure(const float* samples, size_t frames);

    // "-6.02" or "-inf".
    static std::string format(double db);

    // One line per channel: "<kind> <n>: peak ... dBFS, RMS ... dBFS"; the non-finite samples counted.
    static size_t print(const char* kind, const Audio& audio);
};

} // namespace plughost
