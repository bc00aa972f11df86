#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "dsp/filters/SectionStages.h"

// Runs a chain of per-sample stages over a block with a skew: in step t stage k works on
// sample t - k, so the recursions of all stages advance side by side instead of one after the
// other. Every stage still sees its own inputs in order, so the result is that of running the
// stages one after another, bit for bit; only the order of independent work changes.
//
// A stage is an object with V operator()(V) for the lane type V of the samples (double, or
// LanePair for two channels at once), such as the kernels of SectionStages.h. A stage may also
// have V lean(V), the same output with only the memory the stage reads kept up to date: the steady
// part of the loop uses it, and the last two samples of every stage go through operator(), which
// rebuilds the rest of the memory before it is stored.

namespace pipeline_detail
{
template <typename Stage, typename V, typename = void> struct HasLean : std::false_type
{
};
template <typename Stage, typename V>
struct HasLean<Stage, V, std::void_t<decltype(std::declval<Stage&>().lean(std::declval<V>()))>>
    : std::true_type
{
};

template <bool Lean, typename V, typename Stage> TEV_PER_SAMPLE inline V step(Stage& stage, V x) noexcept
{
    if constexpr (Lean && HasLean<Stage, V>::value)
        return stage.lean(x);
    else
        return stage(x);
}

// Steady steps (guarded false) are lean; the guarded ones at the ends are full.
template <int K, int k, typename V, typename Tuple>
TEV_PER_SAMPLE inline void advance(Tuple& stages, V* p, const V* in, int t, int n, bool guarded) noexcept
{
    if constexpr (k > 0)
    {
        const int j = t - k;
        if (!guarded)
            p[k] = step<true>(std::get<k>(stages), p[k - 1]);
        else if (j >= 0 && j < n)
            p[k] = step<false>(std::get<k>(stages), p[k - 1]);
        advance<K, k - 1>(stages, p, in, t, n, guarded);
    }
    else
    {
        if (!guarded)
            p[0] = step<true>(std::get<0>(stages), in[t]);
        else if (t < n)
            p[0] = step<false>(std::get<0>(stages), in[t]);
    }
}
} // namespace pipeline_detail

// Runs the stages in series over n samples of in into out (out may be in).
template <typename V, typename... Stages>
inline void runPipeline(const V* in, V* out, int n, Stages&... stages) noexcept
{
    constexpr int K = static_cast<int>(sizeof...(Stages));
    // Copies, so that the memories live in registers rather than behind the references.
    std::tuple<Stages...> tuple(stages...);
    V p[K] = {};
    // Steps from n - 2 on are full: each stage's last two samples come after that. The steady
    // steps run in a loop of their own, free of the bounds tests of the ends.
    const int steadyEnd = n - 2;
    int t = 0;
    for (; t < n + K - 1 && (t < K - 1 || t >= steadyEnd); ++t)
    {
        pipeline_detail::advance<K, K - 1>(tuple, p, in, t, n, true);
        if (t >= K - 1) out[t - (K - 1)] = p[K - 1];
    }
    for (; t < steadyEnd; ++t)
    {
        pipeline_detail::advance<K, K - 1>(tuple, p, in, t, n, false);
        out[t - (K - 1)] = p[K - 1];
    }
    for (; t < n + K - 1; ++t)
    {
        pipeline_detail::advance<K, K - 1>(tuple, p, in, t, n, true);
        out[t - (K - 1)] = p[K - 1];
    }
    std::tie(stages...) = tuple;
}
