/*
 * Raises a host sub-block to one, two or four times its rate and brings it back. up fills the work
 * buffers of its mode and points left() and right() at them. The chain must change that block in
 * place, because down reads the work buffers directly, and down needs the same mode and m as the
 * up before it. Filter histories carry over between blocks until cleared.
 */
#include "dsp/filters/Oversampler.h"

#include <cassert>
#include <cstring>

Oversampler::Oversampler() noexcept : currentLeft(work1xLeft), currentRight(work1xRight)
{
    reset();
}

void Oversampler::reset() noexcept
{
    std::memset(work4xLeft, 0, sizeof(work4xLeft));
    std::memset(work4xRight, 0, sizeof(work4xRight));
    std::memset(work2xLeft, 0, sizeof(work2xLeft));
    std::memset(work2xRight, 0, sizeof(work2xRight));
    std::memset(work1xLeft, 0, sizeof(work1xLeft));
    std::memset(work1xRight, 0, sizeof(work1xRight));
    clearHistories();
}

void Oversampler::clearHistories() noexcept
{
    upsampler1.reset();
    upsampler2.reset();
    downsampler4x.reset();
    downsampler2x.reset();
}

template <typename Sample> int Oversampler::up(int mode, const Sample* inL, const Sample* inR, int m) noexcept
{
    assert(m <= maxHostBlock);
    const bool stereo = inR != nullptr;
    switch (mode)
    {
    case 1:
        upsampler1.interpolate(inL, inR, work2xLeft, stereo ? work2xRight : nullptr, m);
        currentLeft = work2xLeft;
        // In mono the right buffer keeps its old contents, though right() still points at it.
        currentRight = work2xRight;
        return 2 * m;
    case 2:
        upsampler1.interpolate(inL, inR, work2xLeft, stereo ? work2xRight : nullptr, m);
        // The 2x buffer is only an intermediate here: 512 host samples become 1024 in it and 2048
        // in the 4x buffer, filling both.
        upsampler2.interpolate(work2xLeft, stereo ? work2xRight : static_cast<const double*>(nullptr),
                               work4xLeft, stereo ? work4xRight : nullptr, 2 * m);
        currentLeft = work4xLeft;
        currentRight = work4xRight;
        return 4 * m;
    default:
        for (int i = 0; i < m; ++i)
            work1xLeft[i] = static_cast<double>(inL[i]);
        if (stereo)
            for (int i = 0; i < m; ++i)
                work1xRight[i] = static_cast<double>(inR[i]);
        currentLeft = work1xLeft;
        currentRight = work1xRight;
        return m;
    }
}

void Oversampler::down(int mode, bool stereo, int m) noexcept
{
    // Mode 0 has nothing to do: the block already sits in the host-rate buffers.
    if (mode == 2)
    {
        downsampler4x.decimate(work4xLeft, stereo ? work4xRight : nullptr, work2xLeft,
                               stereo ? work2xRight : nullptr, 4 * m);
        downsampler2x.decimate(work2xLeft, stereo ? work2xRight : nullptr, work1xLeft,
                               stereo ? work1xRight : nullptr, 2 * m);
    }
    else if (mode == 1)
        downsampler2x.decimate(work2xLeft, stereo ? work2xRight : nullptr, work1xLeft,
                               stereo ? work1xRight : nullptr, 2 * m);
}

// The template is defined in this source file, so callers elsewhere can link only these two sample
// types.
template int Oversampler::up<float>(int, const float*, const float*, int) noexcept;
template int Oversampler::up<double>(int, const double*, const double*, int) noexcept;
