#pragma once

#include <tuple>

#include "dsp/SectionStages.h"

// Runs a chain of per-sample stages over a block with a skew: in step t stage k works on
// sample t - k, so the recursions of all stages advance side by side instead of one after the
// other. Every stage still sees its own inputs in order, so the result is that of running the
// stages one after another, bit for bit; only the order of independent work changes.
//
// A stage is an object with V operator()(V) for the lane type V of the samples (double, or
// LanePair for two channels at once), such as the kernels of dsp/SectionStages.h.

namespace pipeline_detail
{
template <int K, int k, typename V, typename Tuple>
inline void advance(Tuple& stages, V* p, const V* in, int t, int n, bool guarded) noexcept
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
template <typename V, typename... Stages>
inline void runPipeline(const V* in, V* out, int n, Stages&... stages) noexcept
{
    constexpr int K = static_cast<int>(sizeof...(Stages));
    // Copies, so that the memories live in registers rather than behind the references.
    std::tuple<Stages...> tuple(stages...);
    V p[K] = {};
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
