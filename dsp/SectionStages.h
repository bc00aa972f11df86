#pragma once

#include "dsp/FilterSection.h"
#include "dsp/MixFilterSection.h"

// Per-sample kernels of an enabled FilterSection that hold its coefficients and memory in
// locals, so that loops over them keep the recursion in registers; store() writes the memory
// back. The first-order kernels skip the products whose coefficient the design leaves at zero:
// such a product can only change the sign of a zero sum, and the denormal flush turns either
// zero into +0, so the output is the same bit for bit as the full expression for finite signals.

// The section's memory, shifted once per sample.
struct SectionMemory
{
    explicit SectionMemory(const FilterSection& s) noexcept : x1(s.x1), x2(s.x2), y1(s.y1), y2(s.y2) {}
    double shift(double x, double y) noexcept
    {
        y = (y + 1e-36) - 1e-36;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void store(FilterSection& s) const noexcept
    {
        s.x1 = x1;
        s.x2 = x2;
        s.y1 = y1;
        s.y2 = y2;
    }
    double x1, x2, y1, y2;
};

// Type 9 section: y = b0 x - a1 y1 (b1, b2 and a2 are zero).
struct OnePoleStage : SectionMemory
{
    explicit OnePoleStage(const FilterSection& s) noexcept : SectionMemory(s), c0(s.b0), d1(s.a1) {}
    static bool fits(const FilterSection& s) noexcept
    {
        return s.enabled == 1 && s.b1 == 0.0 && s.b2 == 0.0 && s.a2 == 0.0;
    }
    double operator()(double x) noexcept { return shift(x, c0 * x - d1 * y1); }
    double c0, d1;
};

// Type 2 section: y = b0 x + b1 x1 - a1 y1 (b2 and a2 are zero).
struct FirstOrderStage : SectionMemory
{
    explicit FirstOrderStage(const FilterSection& s) noexcept : SectionMemory(s), c0(s.b0), c1(s.b1), d1(s.a1)
    {
    }
    static bool fits(const FilterSection& s) noexcept { return s.enabled == 1 && s.b2 == 0.0 && s.a2 == 0.0; }
    double operator()(double x) noexcept { return shift(x, c0 * x + c1 * x1 - d1 * y1); }
    double c0, c1, d1;
};

// Any enabled section, the full expression.
struct BiquadStage : SectionMemory
{
    explicit BiquadStage(const FilterSection& s) noexcept
        : SectionMemory(s), c0(s.b0), c1(s.b1), c2(s.b2), d1(s.a1), d2(s.a2)
    {
    }
    static bool fits(const FilterSection& s) noexcept { return s.enabled == 1; }
    double operator()(double x) noexcept { return shift(x, c2 * x2 + c0 * x + c1 * x1 - d1 * y1 - d2 * y2); }
    double c0, c1, c2, d1, d2;
};

// A section stage whose output is mixed with its input, as MixFilterSection does.
template <typename Section> struct MixStage
{
    explicit MixStage(const MixFilterSection& s) noexcept : section(s), dry(1.0 - s.mix), wet(s.mix) {}
    static bool fits(const MixFilterSection& s) noexcept { return s.type != 0 && Section::fits(s); }
    double operator()(double x) noexcept { return dry * x + wet * section(x); }
    void store(FilterSection& s) const noexcept { section.store(s); }
    Section section;
    double dry, wet;
};

// Runs an enabled section over a block with the kernel its coefficients allow; output(i, x, y)
// receives each input and filtered sample.
template <typename Output>
inline void runFilter(FilterSection& s, const double* in, int count, Output&& output) noexcept
{
    auto run = [&](auto stage)
    {
        for (int i = 0; i < count; ++i)
        {
            const double x = in[i];
            output(i, x, stage(x));
        }
        stage.store(s);
    };
    if (OnePoleStage::fits(s))
        run(OnePoleStage(s));
    else if (FirstOrderStage::fits(s))
        run(FirstOrderStage(s));
    else
        run(BiquadStage(s));
}
