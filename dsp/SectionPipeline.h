#pragma once

#include <tuple>

#include "dsp/FilterSection.h"
#include "dsp/MixFilterSection.h"

// Runs a chain of per-sample stages over a block with a skew: in step t stage k works on
// sample t - k, so the recursions of all stages advance side by side instead of one after the
// other. Every stage still sees its own inputs in order, so the result is that of running the
// stages one after another, bit for bit; only the order of independent work changes.
//
// A stage is an object with double operator()(double). The section stages below hold their
// section's coefficients and memory in locals; store() writes the memory back.

// Type 9 section: y = b0 x - a1 y1 (its b1, b2 and a2 are zero; see FilterKernel.h on why
// skipping the zero products gives the same bits).
struct OnePoleStage
{
    explicit OnePoleStage(const FilterSection& s) noexcept
        : c0(s.b0), d1(s.a1), x1(s.x1), x2(s.x2), y1(s.y1), y2(s.y2)
    {
    }
    static bool fits(const FilterSection& s) noexcept
    {
        return s.enabled == 1 && s.b1 == 0.0 && s.b2 == 0.0 && s.a2 == 0.0;
    }
    double operator()(double x) noexcept
    {
        double y = c0 * x - d1 * y1;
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
    double c0, d1, x1, x2, y1, y2;
};

// Type 2 section: y = b0 x + b1 x1 - a1 y1 (its b2 and a2 are zero).
struct FirstOrderStage
{
    explicit FirstOrderStage(const FilterSection& s) noexcept
        : c0(s.b0), c1(s.b1), d1(s.a1), x1(s.x1), x2(s.x2), y1(s.y1), y2(s.y2)
    {
    }
    static bool fits(const FilterSection& s) noexcept { return s.enabled == 1 && s.b2 == 0.0 && s.a2 == 0.0; }
    double operator()(double x) noexcept
    {
        double y = c0 * x + c1 * x1 - d1 * y1;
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
    double c0, c1, d1, x1, x2, y1, y2;
};

// Any enabled second-order section, the full expression.
struct BiquadStage
{
    explicit BiquadStage(const FilterSection& s) noexcept
        : c0(s.b0), c1(s.b1), c2(s.b2), d1(s.a1), d2(s.a2), x1(s.x1), x2(s.x2), y1(s.y1), y2(s.y2)
    {
    }
    static bool fits(const FilterSection& s) noexcept { return s.enabled == 1; }
    double operator()(double x) noexcept
    {
        double y = c2 * x2 + c0 * x + c1 * x1 - d1 * y1 - d2 * y2;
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
    double c0, c1, c2, d1, d2, x1, x2, y1, y2;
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

namespace pipeline_detail
{
template <int K, int k, typename Tuple>
inline void advance(Tuple& stages, double* p, const double* in, int t, int n, bool guarded) noexcept
{
    if constexpr (k > 0)
    {
        const int j = t - k;
        if (!guarded || (j >= 0 && j < n)) p[k] = std::get<k>(stages)(p[k - 1]);
        advance<K, k - 1>(stages, p, in, t, n, guarded);
    }
    else
    {
        if (!guarded || t < n) p[0] = std::get<0>(stages)(in[t]);
    }
}
} // namespace pipeline_detail

// Runs the stages in series over n samples of in into out (out may be in).
template <typename... Stages>
inline void runPipeline(const double* in, double* out, int n, Stages&... stages) noexcept
{
    constexpr int K = static_cast<int>(sizeof...(Stages));
    // Copies, so that the memories live in registers rather than behind the references.
    std::tuple<Stages...> tuple(stages...);
    double p[K] = {};
    for (int t = 0; t < n + K - 1; ++t)
    {
        if (t >= K - 1 && t < n)
            pipeline_detail::advance<K, K - 1>(tuple, p, in, t, n, false);
        else
            pipeline_detail::advance<K, K - 1>(tuple, p, in, t, n, true);
        if (t >= K - 1) out[t - (K - 1)] = p[K - 1];
    }
    std::tie(stages...) = tuple;
}
