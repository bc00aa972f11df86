/*
 * Presents the output selection to the host: the constructor fills the SDK's parameter info from
 * the table's entry for kChannel, and toString turns a value into one of five names.
 */
#include "core/ChannelParameter.h"

#include "core/ParameterFactory.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

ChannelParameter::ChannelParameter(const char* title)
{
    ParameterFactory::widenAscii(title, info.title);
    info.id = ParameterTable::kChannel;
    info.stepCount = ParameterTable::stepCount(ParameterTable::kChannel);
    info.defaultNormalizedValue = valueNormalized = ParameterTable::defaultValue(ParameterTable::kChannel);
    info.flags = ParameterInfo::kCanAutomate;
}

void ChannelParameter::toString(ParamValue value, String128 text) const
{
    static const char* const kModes[5] = {"Middle", "Left", "Stereo", "Right", "Side"};
    const int k = ParameterTable::position(value, ParameterTable::kChannelSteps);
    // The index is checked because a value outside the five positions must give an empty text, not
    // a read past kModes.
    ParameterFactory::widenAscii(k >= 0 && k < 5 ? kModes[k] : "", text);
}

bool ChannelParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}
