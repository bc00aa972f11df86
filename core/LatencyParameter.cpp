/*
 * Shows a latency held in seconds as milliseconds; the host may read the parameter but is given no
 * flag to automate it.
 */
#include "core/LatencyParameter.h"

#include "core/ParameterFactory.h"

#include <cstdio>

using namespace Steinberg;
using namespace Steinberg::Vst;

LatencyParameter::LatencyParameter()
{
    ParameterFactory::widenAscii(ParameterTable::title(ParameterTable::kLatency), info.title);
    ParameterFactory::widenAscii("ms", info.units);
    info.id = ParameterTable::kLatency;
    info.stepCount = ParameterTable::stepCount(ParameterTable::kLatency);
    info.defaultNormalizedValue = valueNormalized = ParameterTable::defaultValue(ParameterTable::kLatency);
    info.flags = ParameterInfo::kIsReadOnly;
}

void LatencyParameter::toString(ParamValue value, String128 text) const
{
    char ascii[64];
    // The value is in seconds, so 0.0015 becomes 1.5 and prints as 1.50.
    std::snprintf(ascii, sizeof ascii, "%.2f", static_cast<float>(value * 1000));
    ParameterFactory::widenAscii(ascii, text);
}

bool LatencyParameter::fromString(const TChar*, ParamValue&) const
{
    // The value argument is left as it was.
    return false;
}
