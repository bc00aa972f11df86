/*
 * Shows a band or output gain in dB through the same ParameterFactory helpers as the drive.
 */
#include "core/FilterGainParameter.h"

#include "core/ParameterFactory.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

FilterGainParameter::FilterGainParameter(const char* title, int id)
{
    ParameterFactory::setGainInfo(info, title, id);
    // Has to follow setGainInfo, which supplies the default.
    valueNormalized = info.defaultNormalizedValue;
}

void FilterGainParameter::toString(ParamValue value, String128 text) const
{
    ParameterFactory::gainToString(value, text);
}

bool FilterGainParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
