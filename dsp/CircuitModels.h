#pragma once

#include <cmath>

// Per-sample nonlinear curves of the equaliser module's circuit models. Pure, noexcept.

// Odd soft saturation of the transformer models: a cubic up to 20.37 (its maximum,
// 13.65177389...), then a straight line of slope 0.00333.
inline double transformerShape(double x) noexcept
{
    const double b = std::fabs(x);
    double y;
    if (b <= 20.37)
        y = b * (0.998081 + b * (0.000705321 - b * 0.000824844));
    else
        y = (b - 20.37) * 0.00333 + 13.65177389380577;
    // y is never negative, so restoring the sign is the mirror of the curve for x < 0 (and keeps
    // -0 as -0); copysign avoids a branch on the sign of an audio signal.
    return std::copysign(y, x);
}

// Amplifier model: asymmetric compression x / (|x + bias| k + 1), then a soft limiter that
// bends magnitudes above 2.8 and turns into a straight line from 7 on.
inline double amplifierModel(double x, double k, double bias) noexcept
{
    double y = x / (std::fabs(x + bias) * k + 1.0);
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
