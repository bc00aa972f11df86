#include "core/MSParameter.h"

#include "core/ParameterTable.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

MSParameter::MSParameter(const char* title)
{
    ParameterTable::widenAscii(title, info.title);
    info.id = ParameterTable::kMS;
    info.stepCount = 1;
    info.defaultNormalizedValue = valueNormalized = 0.0;
    info.flags = ParameterInfo::kCanAutomate;
}

void MSParameter::toString(ParamValue value, String128 text) const
{
    ParameterTable::widenAscii(ParameterTable::truncateToInt(value + 0.5) != 0 ? "MidSide" : "Stereo", text);
}

bool MSParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
