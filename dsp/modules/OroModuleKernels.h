#pragma once

#include "dsp/lanes/LanePair.h"
#include "dsp/modules/OroState.h"

// The equaliser module's block processing over its state, in the widest registers the processor
// and the lanes allow; every path gives the same bits as the module's sample-by-sample chain. Runs
// on the audio thread: noexcept, no allocation. Blocks of any length go in pieces of kMaxLaneBlock.
namespace OroModuleKernels
{
// One channel's module over count samples in place.
void process(OroState& m, double* buffer, int count) noexcept;
// Two channels' modules side by side in the lanes of vector registers where their switches agree,
// else one after the other; the same bits either way.
void processPair(OroState& left, OroState& right, double* l, double* r, int count) noexcept;
#ifdef TEV_LANE_PAIR
// True when processPair runs the two modules side by side: their switches are equal.
bool pairable(const OroState& left, const OroState& right) noexcept;
// processPair on samples already packed as (left, right) lane pairs, for pairable modules.
void processLanePairs(OroState& left, OroState& right, LanePair* x, int count) noexcept;
// Two pairs of modules in series, where they allow it both at once in the four lanes of 256-bit
// registers (the second pair a fixed lag behind the first).
void processTwoLanePairs(OroState& left, OroState& right, OroState& nextLeft, OroState& nextRight, LanePair* x,
                         int count) noexcept;
// True when processTwoLanePairs over count samples runs both pairs at once.
bool twoAtOnce(const OroState& left, const OroState& right, const OroState& nextLeft, const OroState& nextRight,
               int count) noexcept;
#endif
} // namespace OroModuleKernels
