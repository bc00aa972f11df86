/*
 * Shows a drive setting in dB; both the info and the text come from the gain helpers in
 * ParameterFactory.
 */
#include "core/DriveParameter.h"

#include "core/ParameterFactory.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

DriveParameter::DriveParameter(const char* title, int id)
{
    ParameterFactory::setGainInfo(info, title, id);
    // setGainInfo fills info alone, so the current value has to be set here.
    valueNormalized = info.defaultNormalizedValue;
}

void DriveParameter::toString(ParamValue value, String128 text) const
{
    ParameterFactory::gainToString(value, text);
}

bool DriveParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
