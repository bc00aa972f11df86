#include "core/FilterFreqParameter.h"

#include "core/ParameterFactory.h"

#include <cmath>
#include <cstdio>

using namespace Steinberg;
using namespace Steinberg::Vst;

FilterFreqParameter::FilterFreqParameter(const char* title, int id, const double* frequencies, int length)
    : table(frequencies), tableLength(length)
{
    ParameterTable::widenAscii(title, info.title);
    ParameterTable::widenAscii("Hz", info.units);
    info.id = static_cast<ParamID>(id);
    info.stepCount = length - 1;
    info.defaultNormalizedValue = valueNormalized = ParameterTable::defaultValue(id);
    info.flags = ParameterInfo::kCanAutomate;
}

void FilterFreqParameter::toString(ParamValue value, String128 text) const
{
    if (!table || tableLength < 1)
    {
        text[0] = 0;
        return;
    }
    const double v = std::isnan(value) ? 0.0 : (value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value));
    int i = ParameterTable::truncateToInt((tableLength - 1) * v + 0.5);
    if (i < 0) i = 0;
    if (i > tableLength - 1) i = tableLength - 1;
    const float hertz = static_cast<float>(table[i]);
    char ascii[64];
    if (hertz > 0.0f)
        std::snprintf(ascii, sizeof ascii, "%.2f", hertz);
    else
        std::snprintf(ascii, sizeof ascii, "Off");
    ParameterTable::widenAscii(ascii, text);
}

bool FilterFreqParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
