#pragma once

#include "dsp/lanes/BlockPieces.h"
#include "dsp/lanes/Lane.h"

// Blocks of lanes: the pieces the lane helpers and the modules work on, the per-lane fallback where a
// kernel does not fit a section, and two channels' blocks taken as lane pairs.

// The longest piece the lane helpers below and the modules work on at once (their buffers' length);
// longer blocks go in pieces.
constexpr int kMaxLaneBlock = 2048;
// The longest piece the per-lane fallbacks (where a kernel does not fit a section) copy at once:
// their buffers stay small on the audio thread's stack.
constexpr int kFallbackPiece = 512;

// Runs f(in, out, count, module) on each lane's samples with its own module (one module per lane),
// in pieces of at most kFallbackPiece: directly for one lane, through per-lane copies for several.
// The fallback where a kernel does not fit a section.
template <typename F, typename Module>
void eachLane(const double* in, double* out, int count, F&& f, Module& module) noexcept
{
    forEachPiece(count, kFallbackPiece, [&](int at, int n) { f(in + at, out + at, n, module); });
}

#ifdef TEV_LANE_PAIR
template <int N, typename F, typename Module, typename... More>
void eachLane(const Lane<N>* in, Lane<N>* out, int count, F&& f, Module& first, More&... more) noexcept
{
    static_assert(sizeof...(More) + 1 == N, "one module per lane");
    Module* const modules[N] = {&first, &more...};
    forEachPiece(count, kFallbackPiece,
                 [&](int at, int n)
                 {
                     double lanes[N][kFallbackPiece];
                     for (int lane = 0; lane < N; ++lane)
                     {
                         for (int i = 0; i < n; ++i)
                             lanes[lane][i] = in[at + i].v[lane];
                         f(lanes[lane], lanes[lane], n, *modules[lane]);
                     }
                     for (int i = 0; i < n; ++i)
                         for (int lane = 0; lane < N; ++lane)
                             out[at + i].v[lane] = lanes[lane][i];
                 });
}

// Runs f(lanes, n) on the two blocks as blocks of lane pairs, in pieces of at most kMaxLaneBlock.
template <typename F> void asLanePairs(double* l, double* r, int count, F&& f) noexcept
{
    forEachPiece(count, kMaxLaneBlock,
                 [&](int at, int n)
                 {
                     LanePair x[kMaxLaneBlock];
                     for (int i = 0; i < n; ++i)
                         x[i] = Lanes<LanePair>::of(l[at + i], r[at + i]);
                     f(x, n);
                     for (int i = 0; i < n; ++i)
                     {
                         l[at + i] = Lanes<LanePair>::get(x[i], 0);
                         r[at + i] = Lanes<LanePair>::get(x[i], 1);
                     }
                 });
}
#endif
