#pragma once

#include <cmath>

// trunc(x) as an int, saturated at the int range (NaN gives 0), for normalised parameter values
// that a host may send out of range.
inline int truncToInt(double x) noexcept
{
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(x);
}

// Added to smoothed gains and ramp steps and taken away again: a remainder below about 1e-30 becomes
// exactly 0, so a glide that has arrived leaves no denormal to slow every later sample down.
constexpr double kDenormalFlush = 1e-14;

// v held to [0, 1]; NaN gives 0.
inline double clampUnit(double v) noexcept
{
    if (!(v >= 0.0)) return 0.0;
    return v > 1.0 ? 1.0 : v;
}
