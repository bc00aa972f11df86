#pragma once

#include <cmath>

#include "dsp/lanes/LanePair.h"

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

// 0.8^t (0.8 as the double) for t in [0, 4.2], within 1 ulp of std::pow(0.8, t); outside that range
// the result is finite or not but meaningless. Plain IEEE double operations in a fixed order, so
// each lane of a LanePair gets the double result bit for bit. The Taylor series of exp(u ln 0.8)
// about the middle of either half of the range (|u| <= 1.05, degree 12), scaled by 0.8 to the
// centre held as a sum of two doubles. No table and no branch, so both lanes run at once.
template <typename V> inline V pointEightPower(V t) noexcept
{
    // Centre 1.05 or 3.15: t - centre is exact over most of each half (Sterbenz). 0.8^centre as a
    // high and a low part.
    const V centre = Lanes<V>::selectAtMost(t, 2.1, 1.05, 3.15);
    const V scaleHigh = Lanes<V>::selectAtMost(t, 2.1, 0.7911238663240253, 0.49514620982696955);
    const V scaleLow = Lanes<V>::selectAtMost(t, 2.1, 1.9185770184202726e-17, -1.8962409503183375e-17);
    const V u = t - centre;
    // 0.8^u - 1 = sum of c_n u^n, c_n = ln(0.8)^n / n!, n = 1 .. 12. Past the first term the sum
    // goes in pairs and powers of u (Estrin), a short dependency chain for the audio loop; the
    // terms that matter for the rounding are still added last.
    const V u2 = u * u;
    const V u4 = u2 * u2;
    const V u8 = u4 * u4;
    const V c23 = 0.02489652224655867 + u * -0.0018518327964901092;
    const V c45 = 0.00010330613666223179 + u * -4.610419641472296e-06;
    const V c67 = 1.714642353078189e-07 + u * -5.465876912851717e-09;
    const V c89 = 1.5245939817251013e-10 + u * -3.7800368377156715e-12;
    const V c1011 = 8.4349084406641e-14 + u * -1.7110867495090818e-15;
    const V c1012 = c1011 + u2 * 3.181816449101201e-17;
    const V tail = (c23 + u2 * c45) + u4 * (c67 + u2 * c89) + u8 * c1012;
    const V s = -0.2231435513142097 * u + u2 * tail;
    // scale (1 + s) with the leading 1 added last, where the rounding is smallest.
    return scaleHigh + (scaleHigh * s + scaleLow);
}

// The two pieces of the amplifier's soft limiter, over t = m - 2.8 for a magnitude m above 2.8:
// the curve below 7, and from 7 on the line 2.8 + 0.8^4.2 t through the curve's end point.
template <typename V> inline V amplifierCurve(V t) noexcept
{
    return 2.8 + pointEightPower(t) * t;
}
template <typename V> inline V amplifierLine(V t) noexcept
{
    return 2.8 + std::pow(0.8, 4.2) * t;
}

// The soft limiter of the amplifier model: bends magnitudes above 2.8 and turns into a straight
// line from 7 on.
inline double amplifierLimit(double y) noexcept
{
    double m = std::fabs(y);
    if (m > 2.8)
    {
        const double t = m - 2.8;
        m = m < 7.0 ? amplifierCurve(t) : amplifierLine(t);
        y = y < 0.0 ? -m : m;
    }
    return y;
}

// The amplifier's asymmetric compression, x / (|x + bias| k + 1).
template <typename V> inline V amplifierCompress(V x, V k, V bias) noexcept
{
    return x / (Lanes<V>::abs(x + bias) * k + 1.0);
}

// Amplifier model: the compression, then the soft limiter.
inline double amplifierModel(double x, double k, double bias) noexcept
{
    return amplifierLimit(amplifierCompress(x, k, bias));
}

// The limiter with no test for the knee first (on one lane the test is the limiter's own).
inline double amplifierBend(double y) noexcept
{
    return amplifierLimit(y);
}

// The soft limiter on several lanes without a branch per lane: both pieces are computed and each
// lane takes its own; a lane not above 2.8 (or not a number) passes through unchanged, as on one
// lane.
template <typename V> inline V amplifierBendLanes(V y) noexcept
{
    const V m = Lanes<V>::abs(y);
    const V t = m - 2.8;
    // Both pieces are 2.8 + f t: the factor is chosen first (m < 7 is m <= the double just below 7).
    const V factor = Lanes<V>::selectAtMost(m, 0x1.bffffffffffffp+2, pointEightPower(t), std::pow(0.8, 4.2));
    const V bent = 2.8 + factor * t;
    // Above the knee the bent magnitude is above 2.8: only the sign needs setting.
    return Lanes<V>::selectAbove(m, 2.8, Lanes<V>::withSign(bent, y), y);
}

#ifdef TEV_LANE_PAIR
inline LanePair amplifierBend(LanePair y) noexcept
{
    return amplifierBendLanes(y);
}

// The soft limiter on both lanes; at mix levels neither lane reaches the knee and the curve is skipped.
inline LanePair amplifierLimit(LanePair y) noexcept
{
    if (!Lanes<LanePair>::anyAbove(Lanes<LanePair>::abs(y), 2.8)) return y;
    return amplifierBend(y);
}

// The amplifier model on both lanes.
inline LanePair amplifierModel(LanePair x, LanePair k, LanePair bias) noexcept
{
    return amplifierLimit(amplifierCompress(x, k, bias));
}
#endif

#ifdef TEV_WIDE_REGISTERS
inline LaneQuad amplifierBend(LaneQuad y) noexcept
{
    return amplifierBendLanes(y);
}
#endif

// The amplifier model over a block in place, the same per sample as amplifierModel: the compression
// on every sample, then the limiter over the block only if some sample reaches the knee. One test
// per block instead of a branch per sample that a hot signal crosses at random.
// Answers whether some sample reached the knee.
template <typename V> inline bool amplifyBlock(V* x, int count, V k, V bias) noexcept
{
    bool knee = false;
    for (int i = 0; i < count; ++i)
    {
        x[i] = amplifierCompress(x[i], k, bias);
        knee = knee | Lanes<V>::anyAbove(Lanes<V>::abs(x[i]), 2.8);
    }
    if (knee)
        for (int i = 0; i < count; ++i)
            x[i] = amplifierBend(x[i]);
    return knee;
}
