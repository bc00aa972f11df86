#pragma once

#include "dsp/filters/HalfBandFilter.h"

// The oversampling path of both channels around the module chain: raises a host sub-block to the
// internal rate (mode 0: the host rate, 1: twice, 2: four times it) through the half-band
// interpolators and brings the chain's result back through the decimators. The internal-rate block
// and the host-rate result live in the object's own work buffers.
//
// Real time: no allocation, no lock; every operation after construction is noexcept.
class Oversampler
{
  public:
    // The longest host sub-block (at most four times as many samples at the internal rate).
    static constexpr int maxHostBlock = 512;

    // Designs the filters; starts from silence.
    Oversampler() noexcept;

    // Clears the filter histories and the work buffers: the path restarts from silence.
    void reset() noexcept;
    // Clears the filter histories only: the host-rate result of the last down stays.
    void clearHistories() noexcept;

    // Raises m host samples per channel (m <= maxHostBlock; right null: the left channel alone)
    // to the internal rate of the mode; answers the internal-rate count, m << mode. The block is at
    // left() and right().
    template <typename Sample> int up(int mode, const Sample* inL, const Sample* inR, int m) noexcept;
    double* left() noexcept { return currentLeft; }
    double* right() noexcept { return currentRight; }

    // Brings the internal-rate block of the last up (its m host samples; the left channel alone
    // unless stereo) back to the host rate, into hostLeft() and hostRight().
    void down(int mode, bool stereo, int m) noexcept;
    double* hostLeft() noexcept { return work1xLeft; }
    double* hostRight() noexcept { return work1xRight; }

  private:
    HalfBandFilter<128> upsampler1;
    HalfBandFilter<128> upsampler2;
    HalfBandFilter<64> downsampler4x;
    HalfBandFilter<256> downsampler2x;
    alignas(16) double work4xLeft[4 * maxHostBlock];
    alignas(16) double work4xRight[4 * maxHostBlock];
    alignas(16) double work2xLeft[2 * maxHostBlock];
    alignas(16) double work2xRight[2 * maxHostBlock];
    alignas(16) double work1xLeft[maxHostBlock];
    alignas(16) double work1xRight[maxHostBlock];
    double* currentLeft;
    double* currentRight;
};
