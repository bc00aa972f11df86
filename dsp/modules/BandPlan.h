#pragma once

#include <cmath>

#include "dsp/modules/Voicing.h"
#include "params/ParameterTable.h"

// A band's gain in dB from its normalised value: -16 to +16 in the engine's 0.25 dB steps.
inline double gainDbFrom(double v) noexcept
{
    using namespace ParameterTable;
    return decibels(position(v, kBandGainSteps), kBandGainSteps);
}

// Which bands an equaliser module applies: the sum of the bits of the bands in circuit (the low
// band is a shelf or a bell, the high band too), or ProcOff alone while the equaliser is switched out.
namespace BandCode
{
constexpr int None = 0;
constexpr int LowShelf = 1;
constexpr int HighShelf = 2;
constexpr int LowBell = 4;
constexpr int MidBell = 8;
constexpr int HighBell = 16;
constexpr int ProcOff = 32;
} // namespace BandCode

// The equaliser module's settings that its band plan reads (as the module holds them).
struct BandSettings
{
    int proc = 1;
    int lowOn = 0, lowShelfActive = 0, midOn = 0, highOn = 0, highShelf = 0;
    double lowFrequency = 1000.0, midFrequency = 1000.0, highFrequency = 1000.0; // last steps, Hz
    double lowGainDb = 0.0, midGainDb = 0.0, highGainDb = 0.0;                   // band gains
};

// A selected shelf: its frequency and the second section's mix and frequency ratio.
struct ShelfPlan
{
    double frequency = 0.0;
    double mix = 0.0, ratio = 1.0;
};

// A selected bell: its voicing (frequency, q, gain) and the shapes of its skirts, (0, 1) leaving a
// skirt as voiced.
struct BellPlan
{
    Voicing voicing;
    double highPassMix = 0.0, highPassRatio = 1.0;
    double lowPassMix = 0.0, lowPassRatio = 1.0;
};

// What the settings make of the module's bands: which bands run, every band's linear gain target
// (a band not selected keeps its raw gain on a dB scale stretched by 1.02), the output gain target,
// the roll-off amount, and the filters of the selected bands after voicing and the neighbours'
// interaction. The plans of bands not selected are left at their defaults.
struct BandPlan
{
    int bandCode = BandCode::None;
    double lowGainTarget = 1.0, midGainTarget = 1.0, highGainTarget = 1.0;
    double outputGainTarget = 1.0;
    double topRollOffAmount = 0.6;
    ShelfPlan lowShelf, highShelf;
    BellPlan lowBell, midBell, highBell;
};

// Plans the bands for the settings. Pure: no state, no allocation, noexcept.
BandPlan planBands(const BandSettings& s) noexcept;
