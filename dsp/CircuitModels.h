#pragma once

#include <cmath>

#include "dsp/LanePair.h"

// Per-sample nonlinear curves of the equaliser module's circuit models, over a lane type (double,
// or LanePair for both channels at once; each lane gets the scalar result bit for bit). Pure,
// noexcept.

// Odd soft saturation of the transformer models: a cubic up to 20.37 (its maximum,
// 13.65177389...), then a straight line of slope 0.00333.
template <typename V> inline V transformerShape(V x) noexcept
{
    const V b = Lanes<V>::abs(x);
    const V cubic = b * (0.998081 + b * (0.000705321 - b * 0.000824844));
    const V line = (b - 20.37) * 0.00333 + 13.65177389380577;
    // y is never negative, so restoring the sign is the mirror of the curve for x < 0 (and keeps
    // -0 as -0); copysign avoids a branch on the sign of an audio signal.
    return Lanes<V>::copySign(Lanes<V>::selectAtMost(b, 20.37, cubic, line), x);
}

// The soft limiter of the amplifier model: bends magnitudes above 2.8 and turns into a straight
// line from 7 on.
inline double amplifierLimit(double y) noexcept
{
    double m = std::fabs(y);
    if (m > 2.8)
    {
        const double t = m - 2.8;
        if (m < 7.0)
            m = 2.8 + std::pow(0.8, t) * t;
        else
            m = 2.8 + std::pow(0.8, 4.2) * t;
        y = y < 0.0 ? -m : m;
    }
    return y;
}

// Amplifier model: asymmetric compression x / (|x + bias| k + 1), then the soft limiter.
inline double amplifierModel(double x, double k, double bias) noexcept
{
    return amplifierLimit(x / (std::fabs(x + bias) * k + 1.0));
}

#ifdef TEV_LANE_PAIR
// The amplifier model on both lanes; the limiter runs per lane, and only when a lane needs it.
inline LanePair amplifierModel(LanePair x, LanePair k, LanePair bias) noexcept
{
    const LanePair y = x / (Lanes<LanePair>::abs(x + bias) * k + 1.0);
    if (!Lanes<LanePair>::anyAbove(Lanes<LanePair>::abs(y), 2.8)) return y;
    return Lanes<LanePair>::map(y, amplifierLimit);
}
#endif
