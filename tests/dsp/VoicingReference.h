#pragma once

// The voicing and interaction rules written out independently of the module, for checking it.

#include <cmath>

namespace voicingref
{
inline double step(int i)
{
    return i / 9.0;
}
inline double gainValue(double db)
{
    return (db + 16.0) / 32.0;
}
inline double depth(double d)
{
    return std::log10(std::fabs(d) + 1.0) / std::log10(17.0);
}
inline double lin(double db)
{
    return std::pow(10.0, db / 20.0);
}

// The bell fit rows written out: {mix, ratio, q factor, gain factor}.
struct Fit
{
    double mix, ratio, qf, gf;
};
inline Fit bellFit(double r, double g)
{
    if (r <= 0.064) return {0.100494 * std::log(373.844 * r), 1.0, 1.0, 1.0};
    if (r <= 0.2)
        return {(1.14277 - 2.93607 * r) * r + 0.238889, 3.82966 * r * r - 4.09926 * r + 1.24667, 1.0,
                g <= 0 ? 3.82966 * r * r - 1.59926 * r + 1.06667 : 1.0};
    if (g <= 0)
        return {1.29121 * r * r - 1.83502 * r + 0.665356, 0.682609 - (0.505388 * r * r + 0.41197 * r),
                2.0 - (0.481178 * r * r - 0.84529 * r + 1.14981), 0.465542 * r * r - 0.685048 * r + 1.01839};
    return {0.384056 - 0.175833 * r, 1.83191 * r * r - 2.6451 * r + 1.03574,
            0.481178 * r * r - 0.84529 * r + 1.14981, 0.30061 * r * r - 0.500132 * r + 1.088};
}

// interactBell written out: answers {mix, ratio, q, dB}.
inline Fit bellInteraction(double r, double q0, double g0, double other)
{
    const Fit f = bellFit(r, g0);
    const double clampedOther = std::fmax(-16.0, std::fmin(16.0, other));
    const double clampedOwn = std::fmax(-16.0, std::fmin(16.0, g0));
    const double s = std::fmin(2.0, std::fabs(clampedOther + clampedOwn) / 16.0);
    const double w = s <= 1 ? 0.2 + 0.8 * s : 1.0;
    const double m = s <= 1 ? w : ((3.47681 - 2.73452 * r) * r + 0.818196) * (s - 1) + (2 - s);
    return {m * f.mix, (f.ratio - 1) * w + 1, (q0 * f.qf - q0) * w + q0, (g0 * f.gf - g0) * w + g0};
}
} // namespace voicingref
