#pragma once

#include <cmath>

// Added to smoothed gains and ramp steps and taken away again: a remainder below about 1e-30 becomes
// exactly 0, so a glide that has arrived leaves no denormal to slow every later sample down.
constexpr double kDenormalFlush = 1e-14;

// x with kDenormalFlush added and taken away again.
template <typename V> inline V flushRemainder(V x) noexcept
{
    return (x + kDenormalFlush) - kDenormalFlush;
}

