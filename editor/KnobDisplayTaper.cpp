#include "editor/KnobDisplayTaper.h"
#include <cmath>

namespace
{
// The taper's upper half; each product is rounded to single precision.
float upperHalf(float x)
{
    const float scaled = static_cast<float>(5.09949 * x);
    const float exponent = static_cast<float>(1.78416 * static_cast<float>(0.561501 * std::log(scaled)));
    const float g = static_cast<float>(0.195897 * std::exp(exponent));
    return g < 0.5f ? 0.5f : (g > 1.f ? 1.f : g);
}
} // namespace

float knobDisplayTaper(float value)
{
    const float p = value > 0.5f ? upperHalf(value) : 1.f - upperHalf(1.f - value);
    if (!(p >= 0.f)) return 0.f; // also a value that is not a number
    return p > 1.f ? 1.f : p;
}
