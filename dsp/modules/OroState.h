#pragma once

#include "dsp/filters/BellBand.h"
#include "dsp/filters/FilterSection.h"
#include "dsp/filters/ShelfBand.h"
#include "dsp/filters/TopRollOffPair.h"

// Everything an equaliser module holds while it runs: its switches as the settings left them, its
// sections with their memories, the band gains with their ramps. OroModule owns it and alone writes
// it between blocks; the kernels (OroModuleKernels.h) run a block over it; tests read it.
struct OroState
{
    int proc = 1;
    double sampleRate = 96000.0;
    int midOn = 0;
    double midFrequency = 1000.0;
    double midGainDb = 0.0;
    int lowShelf = 0;
    int lowShelfActive = 0;
    int lowOn = 0;
    double lowFrequency = 1000.0;
    double lowGainDb = 0.0;
    int highShelf = 0;
    int highOn = 0;
    double highFrequency = 1000.0;
    double highGainDb = 0.0;
    FilterSection inputLowPass{96000.0, FilterType::OnePoleLowPass, 50.0};
    FilterSection inputHighPass{96000.0, FilterType::FirstOrderHighPass, 50.0};
    FilterSection outputLowPass{96000.0, FilterType::OnePoleLowPass, 30.0};
    FilterSection outputHighPass{96000.0, FilterType::FirstOrderHighPass, 30.0};
    int ampOn = 1;
    int inputTransformer = 1;
    int outputTransformer = 1;
    double ampK = 0.0;
    double ampBias = 0.25;
    FilterSection dcBlocker{96000.0, FilterType::FirstOrderHighPass, 1000.0};
    TopRollOffPair topRollOff{96000.0};
    double topRollOffAmount = 1.0;
    ShelfBand lowShelfBand{96000.0, FilterType::OnePoleLowPass};
    ShelfBand highShelfBand{96000.0, FilterType::FirstOrderHighPass};
    BellBand midBell{96000.0}, highBell{96000.0}, lowBell{96000.0};
    double lowGain = 1.0, midGain = 1.0, highGain = 1.0;
    double lowGainTarget = 1.0, midGainTarget = 1.0, highGainTarget = 1.0;
    double outputGainTarget = 1.0, outputGain = 1.0;
    unsigned rampCount = 0;
    unsigned rampLength = 14400;
    double lowStep = 0.0, midStep = 0.0, highStep = 0.0, outputStep = 0.0;
    int bandCode = 0;
    // Whether the amplifier's limiter was reached in the last block: chooses how the next block
    // runs the amplifier, never what it computes.
    bool ampKneeReached = false;
};
