#pragma once

// One polyphase half-band FIR stage of the oversampling cascade, for both channels at once.
//
// The coefficient table holds N doubles, symmetric about index N/2 - 1 (the centre, exactly 1.0);
// only the taps at odd distance from the centre and the centre itself are non-zero and read.
// N = 128 stages interpolate (one input gives two outputs at the doubled rate, 65 output samples
// of delay); N = 64 and N = 256 stages decimate (two inputs give one retained output, N/2 input
// samples of delay). Blocks are at most kMaxBlock input samples. The history of each channel is
// kept as a flat array of past inputs, so every output is one contiguous dot product; both channels
// share one vector lane pair, so each channel sees exactly the scalar arithmetic, tap by tap.
//
// Real time: no allocation, no lock; every operation after construction is noexcept.
template <int N>
class HalfBandFilter
{
    static_assert(N == 64 || N == 128 || N == 256, "tables of 64, 128 or 256 taps");

public:
    static constexpr int kMaxBlock = 64;

    // Designs the table (TemplateProcessor::designHalfBandFilter) and clears the histories.
    HalfBandFilter() noexcept;

    // Clears both histories: the stage restarts from silence.
    void reset() noexcept;

    // Fills table[0 .. n-2] with a Blackman-windowed half-band kernel of n taps, scaled by 2.
    static void design(double* table, int n) noexcept;

    // Interpolates m inputs per channel (m <= 32) into 2m outputs; right may be null (mono).
    template <typename In>
    void interpolate(const In* inL, const In* inR, double* outL, double* outR, int m) noexcept;

    // Decimates count inputs per channel (count even, <= 64) into the count/2 retained outputs,
    // those of the second, fourth ... input; right may be null (mono).
    void decimate(const double* inL, const double* inR, double* outL, double* outR, int count) noexcept;

    // The designed coefficients; constant after construction.
    double table[N];

private:
    typedef double Pair __attribute__((vector_size(16)));

    // Inputs kept from earlier blocks: 63 for the interpolator (the window of 64 that one output
    // reads), N - 1 for a decimator.
    static constexpr int kKept = N == 128 ? 63 : N - 1;
    // Room for several blocks, so that the kept inputs move to the front only now and then.
    static constexpr int kCapacity = kKept + 8 * kMaxBlock;

    // Appends count inputs and answers the history position of the first of them.
    template <typename In>
    int append(const In* inL, const In* inR, int count) noexcept;

    // The taps read, table[0], table[2] ... table[N/2 - 2], each in both lanes.
    Pair taps[N / 4];
    alignas(16) Pair history[kCapacity];
    int end; // one past the newest input in history
};
