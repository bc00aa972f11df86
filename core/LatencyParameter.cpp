#include "core/LatencyParameter.h"

#include "core/ParameterTable.h"

#include <cstdio>

using namespace Steinberg;
using namespace Steinberg::Vst;

LatencyParameter::LatencyParameter()
{
    ParameterTable::widenAscii("Latency", info.title);
    ParameterTable::widenAscii("ms", info.units);
    info.id = ParameterTable::kLatency;
    info.stepCount = 0;
    info.defaultNormalizedValue = valueNormalized = 0.0;
    info.flags = ParameterInfo::kIsReadOnly;
}

void LatencyParameter::toString(ParamValue value, String128 text) const
{
    char ascii[64];
    std::snprintf(ascii, sizeof ascii, "%.2f", static_cast<float>(value * 1000));
    ParameterTable::widenAscii(ascii, text);
}

bool LatencyParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
