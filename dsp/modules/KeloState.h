#pragma once

#include "dsp/filters/FilterSection.h"
#include "dsp/filters/Quantise.h"
#include "dsp/lanes/LanePair.h"

// The gains' one-pole smoothing: its coefficient is this over the sample rate, a time constant of
// about 45.35 ms at any rate.
constexpr double kGainSmoothingRate = 22.0500010473188;

// One step of a smoothed gain s toward its target t with the coefficient k; the flush leaves no
// denormal remainder once the gain has arrived.
template <typename V> inline V smoothingStep(V s, V t, V k) noexcept
{
    return flushRemainder((t - s) * k + s);
}

// Everything a drive module holds while it runs: its gains and their smoothing, the drive's
// per-sample compensation factors, the high-pass and air sections with their memories, the
// polarity. KeloModule owns it and alone writes it; tests read it.
struct KeloState
{
    double sampleRate = 44100.0;
    FilterSection highPass{44100.0, FilterType::SecondOrderHighPass, 1000.0};
    double outputGain = 1.0;
    double outputGainSmoothed = 1.0;
    double driveGain = 1.0;
    double driveGainSmoothed = 1.0;
    double makeUp = 1.0;
    double makeUpSmoothed = 1.0;
    double compensation[kMaxLaneBlock];
    double smoothing = kGainSmoothingRate / 44100.0;
    FilterSection airBand{44100.0, FilterType::BandPass, 1000.0};
    int airOn = 0;
    double airBoost = 1.0;
    int polarityInverted = 0;
    int polarityFlipPending = 0;
    // The smoothed drive and make-up gains where the last input stage began, for an output stage
    // longer than the compensation table.
    double blockStartDrive = 1.0;
    double blockStartMakeUp = 1.0;
};
