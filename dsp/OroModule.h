#pragma once

#include "dsp/BellBand.h"
#include "dsp/FilterSection.h"
#include "dsp/LanePair.h"
#include "dsp/ShelfBand.h"
#include "dsp/TopRollOffPair.h"

// Equaliser module of one channel: a low band (shelf at 63-300 Hz when switched, else bell), a
// mid bell and a high band (shelf or bell), each with a stepped frequency whose first step is off
// and a gain of -16 to +16 dB in 0.25 dB steps, between fixed stages: input transformer, DC
// blocker, top roll-off, amplifier and output transformer. Band and output gains ramp linearly
// over 0.15 s. process runs at the internal rate on blocks of any length (in pieces of at most
// maxBlock), in place, noexcept and without allocation; setters run on the audio thread between
// blocks.
class OroModule
{
  public:
    static constexpr int maxBlock = kMaxLaneBlock;

    // Rate 96000, bands off, all gains 0 dB, transformers and amplifier in circuit.
    OroModule() noexcept;

    // Sets the internal rate; gains jump to their targets, no ramp runs afterwards.
    void setSampleRate(double rate) noexcept;
    // Amplifier model out of circuit for a normalised value that rounds to 1.
    void setAmpDisabled(double v) noexcept;
    // The low band's shelf switch (effective at 63-300 Hz only).
    void setLowShelf(double v) noexcept;
    // Low frequency step: off, 550, 430, 370, 300, 200, 120, 82, 63, 33 Hz.
    void setLowFrequency(double v) noexcept;
    // Low gain: 0 is -16 dB, 0.5 is 0 dB, 1 is +16 dB, in 0.25 dB steps.
    void setLowGain(double v) noexcept;
    // Mid frequency step: off, 5600, 4600, 3800, 3000, 2500, 1800, 1200, 800, 680 Hz.
    void setMidFrequency(double v) noexcept;
    // Mid gain, as setLowGain.
    void setMidGain(double v) noexcept;
    // High frequency step: off, 28000, 24000, 20000, 17500, 14000, 12000, 10000, 8200, 6800 Hz.
    void setHighFrequency(double v) noexcept;
    // High gain, as setLowGain.
    void setHighGain(double v) noexcept;
    // Voices the selected bands, sets their interaction and restarts the gain ramp.
    void updateCoefficients() noexcept;
    // Brings the DC blocker and the roll-off pair to the module rate and roll-off amount.
    void updateFixedSections() noexcept;
    // Clears the memory of every section, selected or not: the signal restarts from silence with
    // the settings, gains and ramps as they are.
    void clearMemories() noexcept;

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
#endif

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
    FilterSection inputLowPass, inputHighPass;
    FilterSection outputLowPass, outputHighPass;
    int ampOn = 1;
    int inputTransformer = 1;
    int outputTransformer = 1;
    double ampK;
    double ampBias = 0.25;
    FilterSection dcBlocker;
    TopRollOffPair topRollOff;
    double topRollOffAmount = 1.0;
    double midGainValue = 0.5, lowGainValue = 0.5, highGainValue = 0.5;
    ShelfBand lowShelfBand;
    ShelfBand highShelfBand;
    BellBand midBell, highBell, lowBell;
    double lowGain = 1.0, midGain = 1.0, highGain = 1.0;
    double lowGainTarget = 1.0, midGainTarget = 1.0, highGainTarget = 1.0;
    double outputGainTarget = 1.0, outputGain = 1.0;
    unsigned rampCount = 0;
    unsigned rampLength = 14400;
    double lowStep = 0.0, midStep = 0.0, highStep = 0.0, outputStep = 0.0;
    int bandCode = 0;

  private:
    // Whether the amplifier's limiter was reached in the last block: chooses how the next block
    // runs the amplifier, never what it computes.
    bool ampKneeReached = false;

    void updateLowShelfActive() noexcept;
    // The gains of the next count samples, advancing the ramp.
    void rampGains(int count, double* low, double* mid, double* high, double* output) noexcept;
    // The module chain over samples of lane type V (double, or LanePair with one module per lane;
    // the modules' switches and band selection are equal); count <= maxBlock.
    template <typename V, typename... Module>
    static void processLanes(V* buffer, int count, Module&... m) noexcept;
    // Input transformer, then DC blocker and roll-off pair as a pipeline; false when a section
    // is in a state the pipeline does not cover (the caller then runs the stages one by one).
    template <typename V, typename... Module>
    static bool processFront(V* buffer, int count, Module&... m) noexcept;
    // Amplifier and output transformer as one pipeline; false as for processFront.
    template <typename V, typename... Module>
    static bool processBack(V* buffer, int count, Module&... m) noexcept;
    template <int Code, typename V, typename... Module>
    static void processBands(V* buffer, int count, Module&... m) noexcept;
    // The front and back stages one section at a time, for states the pipelines do not cover.
    void processFrontSections(double* buffer, int count) noexcept;
    void processBackSections(double* buffer, int count) noexcept;
    void inputTransformerSections(double* buffer, int count) noexcept;
    void outputTransformerSections(double* buffer, int count) noexcept;
    // The transformer stages alone, as a pipeline where it covers them.
    template <typename V, typename... Module>
    static void processInputTransformer(V* buffer, int count, Module&... m) noexcept;
    template <typename V, typename... Module>
    static void processOutputTransformer(V* buffer, int count, Module&... m) noexcept;
#ifdef TEV_LANE_PAIR
    // How far the second module of processTwoLanePairs runs behind the first.
    static constexpr int quadLag = 128;
    // True when processTwoLanePairs can run the two modules side by side: the processor has the
    // registers, the switches agree, no gain ramp runs.
    static bool quadable(const OroModule& left, const OroModule& right, const OroModule& nextLeft,
                         const OroModule& nextRight) noexcept;
    static void processQuads(OroModule& left, OroModule& right, OroModule& nextLeft, OroModule& nextRight,
                             LanePair* x, int count) noexcept;
#endif
};
