#pragma once

#include "dsp/lanes/CpuFeatures.h"
#include "dsp/lanes/VectorValues.h"

// One polyphase half-band FIR stage of the oversampling cascade, for both channels at once.
//
// The coefficient table holds N doubles, symmetric about index N/2 - 1 (the centre, exactly 1.0);
// only the taps at odd distance from the centre and the centre itself are non-zero and read.
// N = 128 stages interpolate (one input gives two outputs at the doubled rate, 65 output samples
// of delay); N = 64 and N = 256 stages decimate (two inputs give the one retained output, N/2
// input samples of delay). The histories are flat arrays of past inputs (a decimator keeps its
// even and odd input positions apart, since a retained output reads only even positions besides
// its centre tap), so each output is one contiguous dot product, and the left and right channels
// share vector lanes: each channel sees exactly the scalar arithmetic, tap by tap, in tap order.
// Where the processor has 256-bit or 512-bit vectors, two or four outputs share one register; the
// kernels are written once over the register width and give the same bits at every width.
//
// Real time: no allocation, no lock; every operation after construction is noexcept.
template <int N> class HalfBandFilter
{
    static_assert(N == 64 || N == 128 || N == 256, "tables of 64, 128 or 256 taps");

  public:
    // Designs the table (design) and clears the histories.
    HalfBandFilter() noexcept;

    // Clears both histories: the stage restarts from silence.
    void reset() noexcept;

    // Fills table[0 .. n-2] with a Blackman-windowed half-band kernel of n taps, scaled by 2.
    static void design(double* table, int n) noexcept;

    // Interpolates m inputs per channel (any number) into 2m outputs; right may be null (mono).
    template <typename In>
    void interpolate(const In* inL, const In* inR, double* outL, double* outR, int m) noexcept;

    // Decimates count inputs per channel (an even number, any length) into the count/2 retained
    // outputs, those of the second, fourth ... input; right may be null (mono).
    void decimate(const double* inL, const double* inR, double* outL, double* outR, int count) noexcept;

    // The designed coefficients; constant after construction.
    double table[N];

  private:
    // Inputs kept from earlier blocks: 63 for the interpolator (the window of 64 that one output
    // reads); for a decimator N/2 - 1 even positions and N/4 odd ones.
    static constexpr int kKeptA = N == 128 ? 63 : N / 2 - 1;
    static constexpr int kKeptB = N == 128 ? 0 : N / 4;
    // Room for several blocks, so that the kept inputs move to the front only now and then; also
    // the longest piece a call appends at once.
    static constexpr int kRoom = 512;

    // interpolate and decimate on one piece that fits the room (m <= kRoom, count <= 2 kRoom), in
    // the instruction set Arch (CpuFeatures.h).
    template <typename Arch, typename In>
    void interpolatePiece(Arch arch, const In* inL, const In* inR, double* outL, double* outR,
                          int m) noexcept;
    template <typename Arch>
    void decimatePiece(Arch arch, const double* inL, const double* inR, double* outL, double* outR,
                       int count) noexcept;

    // The taps read, table[0], table[2] ... table[N/2 - 2]: as scalars and in both lanes.
    double taps[N / 4];
    PairValue tapPairs[N / 4];
    alignas(32) PairValue historyA[kKeptA + kRoom]; // interpolator inputs, or decimator even positions
    alignas(32) PairValue historyB[N == 128 ? 1 : kKeptB + kRoom]; // decimator odd positions
    int filled; // inputs (per history) appended since the last move
};
