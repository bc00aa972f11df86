#include "platform/rtas/CPluginControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CPluginControl::CPluginControl(int32_t id, const char* names, bool automatable)
    : controlID(id), controlNames(names != nullptr ? names : ""), automatable(automatable)
{
}

int32_t CPluginControl::controlFromRange(double x, double lo, double hi)
{
    if (!(hi > lo)) return INT32_MIN;
    const double t = (std::clamp(x, lo, hi) - lo) / (hi - lo);
    const double c = std::floor(-2147483648.0 + 4294967295.0 * t + 0.5);
    return static_cast<int32_t>(std::clamp(c, -2147483648.0, 2147483647.0));
}

double CPluginControl::rangeFromControl(int32_t controlValue, double lo, double hi)
{
    return lo + (hi - lo) * (static_cast<double>(controlValue) + 2147483648.0) / 4294967295.0;
}

void CPluginControl::copyText(char* out, int32_t maxChars, const std::string& text)
{
    if (out == nullptr || maxChars < 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(maxChars));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}
