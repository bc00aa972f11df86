#pragma once

#include "dsp/filters/FilterSection.h"
#include "dsp/lanes/LanePair.h"
#include "dsp/filters/MixFilterSection.h"
#include "dsp/lanes/ScopedKernel.h"

// Per-sample kernels of an enabled FilterSection that hold its coefficients and memory in
// locals, so that loops over them keep the recursion in registers; store() writes the memory
// back, called by the ScopedKernel guard that holds the kernel (ScopedKernel.h). The first-order kernels
// skip the products whose coefficient the design leaves at zero: such a product can only change the sign of a
// zero sum, and the denormal flush turns either zero into +0, so the output is the same bit for bit as the
// full expression for finite signals.
//
// Besides operator(), which keeps the whole memory, each kernel has lean(), which updates only the
// memory its own expression reads; the rest (x1, x2, y2 of the one-pole, x2 and y2 of the first
// order) then goes stale. Two full steps rebuild it, so a loop that ends with at least two full
// steps, or with every step full, stores the same memory bit for bit. Fewer live values leave
// registers free in the pipelines.
//
// The kernels are written over a lane type V: double runs one section, LanePair runs two (one per
// lane, given left then right) with the same operations per lane. The double kernels go by the
// names without "Kernel".

// The denormal flush of a section's output, (y + kSectionFlush) - kSectionFlush. From 2^-64 up, the flush is less
// than half a unit in the last place of y, so both additions give y back exactly: there the flush
// is skipped. The test sits beside the recursion instead of on it, which shortens each section's
// loop-carried path by two additions; the result is the same bit for bit (NaN takes the additions).
//
// In digital silence the outputs are +0, which the additions give back too: tested only once the
// first test fails, it keeps the additions off the recursions there as well (-0 still takes them,
// they turn it into +0).
template <typename V> TEV_PER_SAMPLE inline V flushTiny(V y) noexcept
{
    if (Lanes<V>::allAtLeast(Lanes<V>::abs(y), 0x1p-64)) return y;
    if (Lanes<V>::allPositiveZero(y)) return y;
    return (y + kSectionFlush) - kSectionFlush;
}

// The section's memory, shifted once per sample.
template <typename V> struct SectionMemory
{
    template <typename... S>
    explicit SectionMemory(const S&... s) noexcept
        : x1(Lanes<V>::of(s.x1...)), x2(Lanes<V>::of(s.x2...)), y1(Lanes<V>::of(s.y1...)),
          y2(Lanes<V>::of(s.y2...))
    {
    }
    TEV_PER_SAMPLE V shift(V x, V y) noexcept
    {
        y = flushTiny(y);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // The shift of a kernel that reads only y1.
    TEV_PER_SAMPLE V shiftY1(V y) noexcept
    {
        y = flushTiny(y);
        y1 = y;
        return y;
    }
    // The shift of a kernel that reads x1 and y1.
    TEV_PER_SAMPLE V shiftX1Y1(V x, V y) noexcept
    {
        y = flushTiny(y);
        x1 = x;
        y1 = y;
        return y;
    }
    template <typename... S> void store(S&... s) const noexcept
    {
        int lane = 0;
        ((s.x1 = Lanes<V>::get(x1, lane), s.x2 = Lanes<V>::get(x2, lane), s.y1 = Lanes<V>::get(y1, lane),
          s.y2 = Lanes<V>::get(y2, lane), ++lane),
         ...);
    }
    V x1, x2, y1, y2;
};

// Type 9 section: y = b0 x - a1 y1 (b1, b2 and a2 are zero).
template <typename V> struct OnePoleKernel : SectionMemory<V>
{
    template <typename... S>
    explicit OnePoleKernel(const S&... s) noexcept
        : SectionMemory<V>(s...), c0(Lanes<V>::of(s.b0...)), d1(Lanes<V>::of(s.a1...))
    {
    }
    template <typename... S> static bool fits(const S&... s) noexcept
    {
        return ((s.enabled == 1 && s.b1 == 0.0 && s.b2 == 0.0 && s.a2 == 0.0) && ...);
    }
    TEV_PER_SAMPLE V operator()(V x) noexcept { return this->shift(x, c0 * x - d1 * this->y1); }
    TEV_PER_SAMPLE V lean(V x) noexcept { return this->shiftY1(c0 * x - d1 * this->y1); }
    V c0, d1;
};

// Type 2 section: y = b0 x + b1 x1 - a1 y1 (b2 and a2 are zero).
template <typename V> struct FirstOrderKernel : SectionMemory<V>
{
    template <typename... S>
    explicit FirstOrderKernel(const S&... s) noexcept
        : SectionMemory<V>(s...), c0(Lanes<V>::of(s.b0...)), c1(Lanes<V>::of(s.b1...)),
          d1(Lanes<V>::of(s.a1...))
    {
    }
    template <typename... S> static bool fits(const S&... s) noexcept
    {
        return ((s.enabled == 1 && s.b2 == 0.0 && s.a2 == 0.0) && ...);
    }
    TEV_PER_SAMPLE V operator()(V x) noexcept
    {
        return this->shift(x, c0 * x + c1 * this->x1 - d1 * this->y1);
    }
    TEV_PER_SAMPLE V lean(V x) noexcept { return this->shiftX1Y1(x, c0 * x + c1 * this->x1 - d1 * this->y1); }
    V c0, c1, d1;
};

// Any enabled section, the full expression.
template <typename V> struct BiquadKernel : SectionMemory<V>
{
    template <typename... S>
    explicit BiquadKernel(const S&... s) noexcept
        : SectionMemory<V>(s...), c0(Lanes<V>::of(s.b0...)), c1(Lanes<V>::of(s.b1...)),
          c2(Lanes<V>::of(s.b2...)), d1(Lanes<V>::of(s.a1...)), d2(Lanes<V>::of(s.a2...))
    {
    }
    template <typename... S> static bool fits(const S&... s) noexcept { return ((s.enabled == 1) && ...); }
    TEV_PER_SAMPLE V operator()(V x) noexcept
    {
        return this->shift(x, c2 * this->x2 + c0 * x + c1 * this->x1 - d1 * this->y1 - d2 * this->y2);
    }
    TEV_PER_SAMPLE V lean(V x) noexcept { return (*this)(x); }
    V c0, c1, c2, d1, d2;
};

// A section kernel whose output is mixed with its input, as MixFilterSection does.
template <typename Section> struct MixStage
{
    template <typename... S>
    explicit MixStage(const S&... s) noexcept
        : section(s...), dry(Lanes<Lane>::of((1.0 - s.mix)...)), wet(Lanes<Lane>::of(s.mix...))
    {
    }
    using Lane = decltype(Section::c0);
    template <typename... S> static bool fits(const S&... s) noexcept
    {
        return ((s.type != FilterType::None) && ...) && Section::fits(s...);
    }
    TEV_PER_SAMPLE Lane operator()(Lane x) noexcept { return dry * x + wet * section(x); }
    TEV_PER_SAMPLE Lane lean(Lane x) noexcept { return dry * x + wet * section.lean(x); }
    template <typename... S> void store(S&... s) const noexcept { section.store(s...); }
    Section section;
    Lane dry, wet;
};

using OnePoleStage = OnePoleKernel<double>;
using FirstOrderStage = FirstOrderKernel<double>;
using BiquadStage = BiquadKernel<double>;

// Runs an enabled section over a block with the kernel its coefficients allow; output(i, x, y)
// receives each input and filtered sample.
template <typename Output>
inline void runFilter(FilterSection& s, const double* in, int count, Output&& output) noexcept
{
    auto run = [&](const auto& loaded)
    {
        ScopedKernel stage(loaded, s);
        for (int i = 0; i < count; ++i)
        {
            const double x = in[i];
            output(i, x, (*stage)(x));
        }
    };
    if (OnePoleStage::fits(s))
        run(OnePoleStage(s));
    else if (FirstOrderStage::fits(s))
        run(FirstOrderStage(s));
    else
        run(BiquadStage(s));
}
