#pragma once

// How the engine's block operations take a block of any length with fixed buffers inside: the
// block in consecutive pieces of at most `longest` samples, f(at, n) for each, in order. The
// operations are causal and keep their state from piece to piece, so the result is that of the
// whole block at once.
template <typename F> inline void forEachPiece(int count, int longest, F&& f) noexcept
{
    for (int at = 0; at < count; at += longest)
        f(at, count - at < longest ? count - at : longest);
}
