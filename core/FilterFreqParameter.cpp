/*
 * Turns a normalised value into an entry of a frequency table and shows it in Hz. The constructor
 * keeps just the pointer and length, so toString reads the caller's table on each call.
 */
#include "core/FilterFreqParameter.h"

#include "core/ParameterFactory.h"

#include <cstdio>

using namespace Steinberg;
using namespace Steinberg::Vst;

FilterFreqParameter::FilterFreqParameter(const char* title, int id, const double* frequencies, int length)
    : table(frequencies), tableLength(length)
{
    ParameterFactory::widenAscii(title, info.title);
    ParameterFactory::widenAscii("Hz", info.units);
    info.id = static_cast<ParamID>(id);
    // Steps are the gaps between entries: a table of 12 gives 11.
    info.stepCount = length - 1;
    info.defaultNormalizedValue = valueNormalized = ParameterTable::defaultValue(id);
    info.flags = ParameterInfo::kCanAutomate;
}

void FilterFreqParameter::toString(ParamValue value, String128 text) const
{
    // Without a table there is no entry to read, so the text is left empty.
    if (!table || tableLength < 1)
    {
        text[0] = 0;
        return;
    }
    const int i = ParameterTable::tableIndex(value, tableLength);
    const float hertz = static_cast<float>(table[i]);
    char ascii[64];
    // The first entry, -1, fails this test and reads Off.
    if (hertz > 0.0f)
        std::snprintf(ascii, sizeof ascii, "%.2f", hertz);
    else
        std::snprintf(ascii, sizeof ascii, "Off");
    ParameterFactory::widenAscii(ascii, text);
}

bool FilterFreqParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
