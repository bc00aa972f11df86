#pragma once

#include "dsp/FilterSection.h"

// The recursion of an enabled section over a block, with its memory in locals so that the loop
// runs in registers; output(i, x, y) receives each input and filtered sample. Sections whose b2
// and a2 (and b1) are zero skip those products: a zero product can only change the sign of a
// zero sum, and the denormal flush turns either zero into +0, so the result is the same bit for
// bit as the full expression for finite signals.
template <typename Output>
inline void runFilter(FilterSection& s, const double* in, int count, Output&& output) noexcept
{
    const double c0 = s.b0, c1 = s.b1, c2 = s.b2, d1 = s.a1, d2 = s.a2;
    double sx1 = s.x1, sx2 = s.x2, sy1 = s.y1, sy2 = s.y2;
    if (c2 == 0.0 && d2 == 0.0 && c1 == 0.0)
    {
        for (int i = 0; i < count; ++i)
        {
            const double x = in[i];
            double y = c0 * x - d1 * sy1;
            y = (y + 1e-36) - 1e-36;
            output(i, x, y);
            sx2 = sx1;
            sx1 = x;
            sy2 = sy1;
            sy1 = y;
        }
    }
    else if (c2 == 0.0 && d2 == 0.0)
    {
        for (int i = 0; i < count; ++i)
        {
            const double x = in[i];
            double y = c0 * x + c1 * sx1 - d1 * sy1;
            y = (y + 1e-36) - 1e-36;
            output(i, x, y);
            sx2 = sx1;
            sx1 = x;
            sy2 = sy1;
            sy1 = y;
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            const double x = in[i];
            double y = c2 * sx2 + c0 * x + c1 * sx1 - d1 * sy1 - d2 * sy2;
            y = (y + 1e-36) - 1e-36;
            output(i, x, y);
            sx2 = sx1;
            sx1 = x;
            sy2 = sy1;
            sy1 = y;
        }
    }
    s.x1 = sx1;
    s.x2 = sx2;
    s.y1 = sy1;
    s.y2 = sy2;
}
