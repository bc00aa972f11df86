/*
 * Presents mid/side processing as a two-way switch whose info comes from the table's kMS entry.
 */
#include "core/MSParameter.h"

#include "core/ParameterFactory.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

MSParameter::MSParameter(const char* title)
{
    ParameterFactory::widenAscii(title, info.title);
    info.id = ParameterTable::kMS;
    info.stepCount = ParameterTable::stepCount(ParameterTable::kMS);
    info.defaultNormalizedValue = valueNormalized = ParameterTable::defaultValue(ParameterTable::kMS);
    info.flags = ParameterInfo::kCanAutomate;
}

void MSParameter::toString(ParamValue value, String128 text) const
{
    // Adding 0.5 before truncating rounds to the nearest whole number: 0.5 gives 1 and reads
    // MidSide, 0.49 gives 0 and reads Stereo.
    ParameterFactory::widenAscii(ParameterTable::truncToInt(value + 0.5) != 0 ? "MidSide" : "Stereo", text);
}

bool MSParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
