#pragma once

#include <cmath>

#include "dsp/lanes/LanePair.h"

// Per-sample nonlinear curves of the equaliser module's circuit models, over a lane type (double,
// or Lane<N> for several channels or modules at once; each lane gets the scalar result bit for bit).
// Pure, noexcept.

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

// The amplifier's soft limiter bends magnitudes above its knee, along a curve up to the joint and a
// straight line from there on.
constexpr double kAmplifierKnee = 2.8;
constexpr double kAmplifierJoint = 7.0;

// The amplifier's asymmetric compression, x / (|x + bias| k + 1).
template <typename V> inline V amplifierCompress(V x, V k, V bias) noexcept
{
    return x / (Lanes<V>::abs(x + bias) * k + 1.0);
}

// True when some lane is above the limiter's knee.
template <typename V> TEV_PER_SAMPLE inline bool amplifierAboveKnee(V y) noexcept
{
    return Lanes<V>::anyAbove(Lanes<V>::abs(y), kAmplifierKnee);
}

// Sets in knee the lanes above the limiter's knee (a lane mask), for one test after a block.
template <typename V, typename Mask> TEV_PER_SAMPLE inline void amplifierMarkKnee(V y, Mask& knee) noexcept
{
    knee |= (Mask)(Lanes<V>::abs(y).v > kAmplifierKnee);
}

// The soft limiter with no test for the knee first: a lane not above the knee (or not a number)
// passes through unchanged. Over t = m - knee for a magnitude m above the knee, the curve
// knee + 0.8^t t below the joint, and from the joint on the line knee + 0.8^4.2 t through the curve's
// end point. Both pieces are computed and each lane takes its own, without a branch per lane; one
// lane branches on the knee instead, as the test is its own.
template <typename V> inline V amplifierBend(V y) noexcept
{
    const V m = Lanes<V>::abs(y);
    if constexpr (Lanes<V>::width == 1)
        if (!(m > kAmplifierKnee)) return y;
    const V t = m - kAmplifierKnee;
    // Both pieces are knee + f t: the factor is chosen first (m < joint is m <= the double below it).
    const V factor = Lanes<V>::selectAtMost(m, 0x1.bffffffffffffp+2, pointEightPower(t), std::pow(0.8, 4.2));
    const V bent = kAmplifierKnee + factor * t;
    // Above the knee the bent magnitude is above the knee: only the sign needs setting.
    return Lanes<V>::selectAbove(m, kAmplifierKnee, Lanes<V>::withSign(bent, y), y);
}
static_assert(0x1.cp+2 == kAmplifierJoint && kAmplifierJoint - kAmplifierKnee == 4.2,
              "the joint's constants");

// The soft limiter, noting in kneeReached whether some lane reached the knee; at mix levels no lane
// reaches it and the curve is skipped.
template <typename V> TEV_PER_SAMPLE inline V amplifierLimit(V y, bool& kneeReached) noexcept
{
    if (!amplifierAboveKnee(y)) return y;
    kneeReached = true;
    return amplifierBend(y);
}
template <typename V> inline V amplifierLimit(V y) noexcept
{
    bool kneeReached = false;
    return amplifierLimit(y, kneeReached);
}

// The amplifier model: the compression, then the soft limiter.
template <typename V> TEV_PER_SAMPLE inline V amplifierModel(V x, V k, V bias, bool& kneeReached) noexcept
{
    return amplifierLimit(amplifierCompress(x, k, bias), kneeReached);
}
template <typename V> inline V amplifierModel(V x, V k, V bias) noexcept
{
    return amplifierLimit(amplifierCompress(x, k, bias));
}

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
        knee = knee | amplifierAboveKnee(x[i]);
    }
    if (knee)
        for (int i = 0; i < count; ++i)
            x[i] = amplifierBend(x[i]);
    return knee;
}
