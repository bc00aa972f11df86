#pragma once

#include "dsp/modules/KeloState.h"
#include "dsp/filters/Quantise.h"

// Drive module ("Sora") of one channel. processPre raises the level by the drive gain (-16 to
// +16 dB in 0.01 dB steps), applies the stepped high-pass (20 to 800 Hz) and the optional +6.5 dB
// air peak at 28 kHz (or just below half the rate); processPost removes the drive gain with the
// same per-sample factors, adds the make-up gain and applies the output gain. Gains move by a
// one-pole of about 45 ms. Runs at the internal rate on blocks of any length (in pieces of at most
// maxBlock), in place, noexcept and without allocation. Also carries the channel's polarity switch.
// Its state is its own: set is the only way in, state() a read-only view.
class KeloModule : private KeloState
{
  public:
    static constexpr int maxBlock = kMaxLaneBlock;

    // What the processor sets, in the engine's steps (ParameterTable): levels as positions of
    // 0.01 dB from -16 dB (1600 is 0 dB), the high-pass as an index into its table.
    struct Settings
    {
        int drive = 1600;
        int highPassStep = 0; // off, 20, 30, 50, 70, 100, 140, 200, 280, 400, 560, 800 Hz
        int output = 1600;
        bool air = false;
        // The polarity switch: a change is pending until a block carries it out at its quietest
        // sample (applyPolarity) or the rate changes.
        bool polarityInverted = false;
    };

    // Start values: rate 44100, default settings (unity gains, high-pass and air band off).
    KeloModule() noexcept;

    // Sets the internal rate; gains jump to their targets and a pending polarity switch happens.
    void prepare(double rate) noexcept;
    // Takes what changed in the settings; the gains glide to new levels.
    void set(const Settings& settings) noexcept;
    const Settings& settings() const noexcept { return current; }
    // Clears the high-pass and air band memories: the signal restarts from silence.
    void reset() noexcept
    {
        highPass.clear();
        airBand.clear();
    }
    // A read-only view of everything the module holds.
    const KeloState& state() const noexcept { return *this; }

    // Input stage over count samples in place, before the equaliser modules.
    void processPre(double* buffer, int count) noexcept;
    // left.processPre(l, count) and right.processPre(r, count) in one pass, the two channels'
    // filters side by side in the lanes of vector registers; the results are the same bit for bit.
    static void processPrePair(KeloModule& left, KeloModule& right, double* l, double* r, int count) noexcept;
    // Output stage over the same block, after the equaliser modules. The compensation table holds
    // the factors of one piece of maxBlock samples: for a longer block they are worked out again,
    // piece by piece, from the gains at the start of the block (the same values).
    void processPost(double* buffer, int count) noexcept;
    // left.processPost(l, count) and right.processPost(r, count), the same bit for bit; while an
    // output gain glides, the two channels' smoothing runs side by side.
    static void processPostPair(KeloModule& left, KeloModule& right, double* l, double* r,
                                int count) noexcept;
#ifdef TEV_LANE_PAIR
    // processPrePair with its result left packed in x as (left, right) lane pairs, for equaliser
    // modules that run on lane pairs next.
    static void processPreLanes(KeloModule& left, KeloModule& right, const double* l, const double* r,
                                LanePair* x, int count) noexcept;
    // processPostPair on packed samples, unpacking the results into l and r.
    static void processPostLanes(KeloModule& left, KeloModule& right, const LanePair* x, double* l, double* r,
                                 int count) noexcept;
#endif

    // Carries out a pending polarity switch at the quietest sample, or applies the inversion.
    void applyPolarity(float* samples, int count) noexcept;
    // Double variant of applyPolarity.
    void applyPolarity(double* samples, int count) noexcept;
    // Switches this (left) module and the right module, both with a switch pending, at the one
    // sample with the smallest |L| + |R|; neither is pending afterwards.
    void applyPolarityPair(float* left, float* right, int count, KeloModule& rightModule) noexcept;
    // Double variant of applyPolarityPair.
    void applyPolarityPair(double* left, double* right, int count, KeloModule& rightModule) noexcept;

  private:
    Settings current;

    // Drive from a position of 0.01 dB steps.
    void setDrive(int position) noexcept;
    // High-pass step from an index into the high-pass table.
    void setHighPass(int step) noexcept;
    // The air switch (28 kHz).
    void set28k(bool on) noexcept;
    // Notes the gains at the start of an input stage.
    void startBlock() noexcept
    {
        blockStartDrive = driveGainSmoothed;
        blockStartMakeUp = makeUpSmoothed;
    }
    // Fills compensation[0 .. count) (count <= maxBlock) as the input stage did from the gains
    // drive and make, and advances them.
    void compensationFrom(double& drive, double& make, int count) noexcept;
    // The output stage over one piece of at most maxBlock samples.
    void postPiece(double* buffer, int count) noexcept;
    // True when the drive and make-up gains sit on a fixed point of their smoothing step.
    bool driveSettled() const noexcept;
    // The drive gain on the block; fills the compensation table for processPost.
    void applyDrive(double* buffer, int count) noexcept;
#ifdef TEV_LANE_PAIR
    // processPostLanes over one piece of at most maxBlock samples.
    static void postLanesPiece(KeloModule& left, KeloModule& right, const LanePair* x, double* l, double* r,
                               int count) noexcept;
    // applyDrive on both channels, packing the driven samples into x (left, right).
    static void driveLanes(LanePair* x, const double* l, const double* r, int count, KeloModule& left,
                           KeloModule& right) noexcept;
    // The air band on the lanes whose module has it switched on, where the switches differ;
    // false, with nothing done, where the band kernel does not fit.
    static bool airOnSomeLanes(LanePair* buffer, int count, LanePair boost, KeloModule& left,
                               KeloModule& right) noexcept;
#endif
    // The high-pass and the air band over samples of lane type V (double, or LanePair with one
    // module per lane).
    template <typename V, typename... Module>
    static void filterLanes(V* buffer, int count, Module&... m) noexcept;
    double smooth(double s, double t) const noexcept
    {
        return smoothingStep(s, t, smoothing);
    }
};
