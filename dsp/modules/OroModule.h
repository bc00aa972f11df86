#pragma once

#include "dsp/lanes/LanePair.h"
#include "dsp/modules/OroState.h"

// Equaliser module of one channel: a low band (shelf at 63-300 Hz when switched, else bell), a
// mid bell and a high band (shelf or bell), each with a stepped frequency whose first step is off
// and a gain of -16 to +16 dB in 0.25 dB steps, between fixed stages: input transformer, DC
// blocker, top roll-off, amplifier and output transformer. Band and output gains ramp linearly
// over 0.15 s. prepare and set run between blocks; process runs at the internal rate on blocks of
// any length (in pieces of at most maxBlock), in place, noexcept and without allocation. Its state
// is its own: set is the only way in, state() a read-only view.
class OroModule : private OroState
{
  public:
    static constexpr int maxBlock = kMaxLaneBlock;

    // What the processor sets, in the engine's steps (ParameterTable): frequencies as indexes into
    // the band tables (0 off, the band keeping its last frequency), gains as positions of 0.25 dB
    // from -16 dB (64 is 0 dB).
    struct Settings
    {
        bool proc = true;
        bool lowShelf = false; // effective at 63-300 Hz only
        int lowStep = 0;       // off, 550, 430, 370, 300, 200, 120, 82, 63, 33 Hz
        int lowGain = 64;
        int midStep = 0; // off, 5600, 4600, 3800, 3000, 2500, 1800, 1200, 800, 680 Hz
        int midGain = 64;
        bool highShelf = false;
        int highStep = 0; // off, 28000, 24000, 20000, 17500, 14000, 12000, 10000, 8200, 6800 Hz
        int highGain = 64;
        bool ampOn = true;
        bool inputTransformer = true;
        bool outputTransformer = true;
    };

    // Rate 96000, default settings: bands off, all gains 0 dB, transformers and amplifier in circuit.
    OroModule() noexcept;

    // Sets the internal rate; gains jump to their targets, no ramp runs afterwards.
    void prepare(double rate) noexcept;
    // Takes the settings: voices the selected bands, sets their interaction and restarts the gain
    // ramp from where the gains stand (also when nothing changed).
    void set(const Settings& settings) noexcept;
    const Settings& settings() const noexcept { return current; }
    // Clears the memory of every section, selected or not: the signal restarts from silence with
    // the settings, gains and ramps as they are.
    void reset() noexcept;
    // A read-only view of everything the module holds.
    const OroState& state() const noexcept { return *this; }

    // Processes count samples in place (any number; in pieces of at most maxBlock).
    void process(double* buffer, int count) noexcept;
    // left.process(l, count) and right.process(r, count) in one pass, the two channels side by
    // side in the lanes of vector registers; the results are the same bit for bit.
    static void processPair(OroModule& left, OroModule& right, double* l, double* r, int count) noexcept;
#ifdef TEV_LANE_PAIR
    // True when processPair runs the two modules side by side: their switches are equal.
    static bool pairable(const OroModule& left, const OroModule& right) noexcept;
    // processPair on samples already packed as (left, right) lane pairs, any count, for modules
    // that are pairable; callers that chain several modules pack and unpack once.
    static void processLanePairs(OroModule& left, OroModule& right, LanePair* x, int count) noexcept;
    // processLanePairs(left, right, ...) and then processLanePairs(nextLeft, nextRight, ...): two
    // modules in series, where they allow it both at once in the four lanes of 256-bit registers;
    // the results are the same bit for bit.
    static void processTwoLanePairs(OroModule& left, OroModule& right, OroModule& nextLeft,
                                    OroModule& nextRight, LanePair* x, int count) noexcept;
    // True when processTwoLanePairs over count samples runs the two modules at once (on this
    // processor, as the modules now stand); elsewhere it costs what the modules in turn cost.
    static bool twoAtOnce(const OroModule& left, const OroModule& right, const OroModule& nextLeft,
                          const OroModule& nextRight, int count) noexcept;
#endif

  private:
    Settings current;

    // Voices the selected bands from the switches, sets their interaction and restarts the ramp.
    void updateCoefficients() noexcept;
    // Brings the DC blocker and the roll-off pair to the module rate and roll-off amount.
    void updateFixedSections() noexcept;
};
