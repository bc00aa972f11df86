/*
 * Evaluates fitted curves for how a band's shape moves beside a neighbour, then scales the
 * movement by the gain the two bands carry together. The fits depend on the frequency ratio and
 * the sign of the band's own gain. The interact functions call them and blend the result with
 * neutral values, using weights taken from the summed dB. No state is kept between calls; the bell
 * functions hand back part of their result by overwriting q and gainDb.
 */
#include "dsp/modules/BandInteraction.h"

#include <cmath>

namespace
{
// NaN fails both comparisons and comes through unchanged, so depth has to test for it after the
// sum.
double clampAbs16(double x) noexcept
{
    return x < -16.0 ? -16.0 : (x > 16.0 ? 16.0 : x);
}

// Summed depth of the two bands, 0 to 2; NaN counts as 0.
double depth(double otherDb, double ownDb) noexcept
{
    // The gains keep their signs, so a boost and a cut offset each other: +12 and -4 dB give 8 x
    // 0.0625 = 0.5, +12 and +12 give 1.5.
    double s = std::fabs(clampAbs16(otherDb) + clampAbs16(ownDb)) * 0.0625;
    if (!(s == s)) return 0.0;
    return s > 2.0 ? 2.0 : s;
}
} // namespace

BandInteraction bellInteractionFit(double r, double& q, double& gainDb) noexcept
{
    if (!(r >= 0.0))
        r = 0.0;
    else if (r > 1.0)
        r = 1.0;
    const double g = gainDb;
    BandInteraction out;
    double qFactor = 1.0, gainFactor = 1.0;
    if (r <= 0.064)
    {
        out.mix = 0.100494 * std::log(373.844 * r);
        out.ratio = 1.0;
    }
    else if (r <= 0.2)
    {
        out.mix = (1.14277 - 2.93607 * r) * r + 0.238889;
        out.ratio = 3.82966 * r * r - 4.09926 * r + 1.24667;
        if (g <= 0.0) gainFactor = 3.82966 * r * r - 1.59926 * r + 1.06667;
    }
    else if (g <= 0.0)
    {
        out.mix = 1.29121 * r * r - 1.83502 * r + 0.665356;
        out.ratio = 0.682609 - (0.505388 * r * r + 0.41197 * r);
        // A cut's q factor mirrors the boost's about 1: at r = 0.5 a boost multiplies q by about
        // 0.847, a cut by about 1.153.
        qFactor = 2.0 - (0.481178 * r * r - 0.84529 * r + 1.14981);
        gainFactor = 0.465542 * r * r - 0.685048 * r + 1.01839;
    }
    else
    {
        out.mix = 0.384056 - 0.175833 * r;
        out.ratio = 1.83191 * r * r - 2.6451 * r + 1.03574;
        qFactor = 0.481178 * r * r - 0.84529 * r + 1.14981;
        gainFactor = 0.30061 * r * r - 0.500132 * r + 1.088;
    }
    q = q * qFactor;
    gainDb = gainDb * gainFactor;
    return out;
}

BandInteraction interactBell(double r, double& q, double& gainDb, double otherDb) noexcept
{
    const double q0 = q, g0 = gainDb;
    // The fit works on copies, so the originals remain as the starting point of the blend below.
    double q1 = q0, g1 = g0;
    BandInteraction out = bellInteractionFit(r, q1, g1);
    const double s = depth(otherDb, g0);
    double rc = r;
    if (!(rc >= 0.0))
        rc = 0.0;
    else if (rc > 1.0)
        rc = 1.0;
    double w, m;
    if (s <= 1.0)
    {
        w = 0.2 + 0.8 * s;
        m = w;
    }
    else
    {
        w = 1.0;
        // Runs linearly from 1 at s = 1, where it meets the other branch, to the polynomial in rc
        // at s = 2.
        m = ((3.47681 - 2.73452 * rc) * rc + 0.818196) * (s - 1.0) + (2.0 - s);
    }
    out.mix = m * out.mix;
    out.ratio = (out.ratio - 1.0) * w + 1.0;
    q = (q1 - q0) * w + q0;
    gainDb = (g1 - g0) * w + g0;
    return out;
}

BandInteraction shelfInteractionFit(double r, double gainDb) noexcept
{
    BandInteraction out;
    // Zero gain takes the boost curves here, while the bell fit counts it as a cut.
    const bool cut = gainDb < 0.0;
    if (r < 0.025)
    {
        out.mix = 20.8716 * r - 0.0240826;
        out.ratio = cut ? 1.0 : 238.095 * r * r - 22.8571 * r + 2.02262;
        out.c = (22.8571 - 238.095 * r) * r + 0.977381;
    }
    else if (r < 0.167)
    {
        out.mix = 0.0286114 * std::log(r) + 0.615374;
        out.ratio = cut ? -0.273109 * std::log(1.03646 * r) : -0.512777 * std::log(1.92941 * r);
        out.c = 1.41891 - 0.833567 * r;
    }
    else
    {
        if (cut)
        {
            out.mix = (1.03096 - 1.39553 * r) * r + 0.416749;
            out.ratio = 0.474206 * r * r - 1.01824 * r + 0.636822;
        }
        else
        {
            out.mix = 1.63263 * r * r - 1.54008 * r + 0.761662;
            out.ratio = 1.22163 * r * r - 1.91064 * r + 0.885006;
        }
        out.c = (2.92434 - 2.16859 * r) * r + 0.852115;
    }
    return out;
}

BandInteraction interactShelf(double r, double gainDb, double otherDb) noexcept
{
    BandInteraction out = shelfInteractionFit(r, gainDb);
    const double s = depth(otherDb, gainDb);
    double w, m;
    if (s <= 1.0)
    {
        w = 0.1 + 0.9 * s;
        m = 0.2 + 0.8 * s;
    }
    else
    {
        w = 1.0;
        // Continuous at s = 1; s = 1.5 gives 0.67 + 0.5 = 1.17.
        m = 1.34 * (s - 1.0) + (2.0 - s);
    }
    out.mix = m * out.mix;
    out.ratio = (out.ratio - 1.0) * w + 1.0;
    out.c = (out.c - 1.0) * w + 1.0;
    return out;
}
