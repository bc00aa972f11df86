#include "core/DriveParameter.h"

#include "core/ParameterTable.h"

#include <cstdio>

using namespace Steinberg;
using namespace Steinberg::Vst;

DriveParameter::DriveParameter(const char* title, int id)
{
    ParameterTable::widenAscii(title, info.title);
    ParameterTable::widenAscii("dB", info.units);
    info.id = static_cast<ParamID>(id);
    info.stepCount = 320;
    info.defaultNormalizedValue = valueNormalized = 0.5;
    info.flags = ParameterInfo::kCanAutomate;
}

void DriveParameter::toString(ParamValue value, String128 text) const
{
    const int k = ParameterTable::truncateToInt(value * 320 + 0.5);
    const float decibels = static_cast<float>(static_cast<float>(k - 160) * 0.1);
    char ascii[64];
    std::snprintf(ascii, sizeof ascii, "%.2f", decibels);
    ParameterTable::widenAscii(ascii, text);
}

bool DriveParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
