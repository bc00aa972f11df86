/*
 * Creates the SDK parameter object for an id by looking up its kind and title in the parameter
 * table. Switches get the local SwitchParameter class; the other kinds go to their own classes,
 * whose constructors and toString methods call back into the text and gain helpers below.
 */
#include "core/ParameterFactory.h"

#include "core/ChannelParameter.h"
#include "core/DriveParameter.h"
#include "core/FilterFreqParameter.h"
#include "core/FilterGainParameter.h"
#include "core/LatencyParameter.h"
#include "core/MSParameter.h"

#include <cstdio>

namespace ParameterFactory
{

using namespace ParameterTable;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// A switch reads "On" wherever the engine plays it on: from exactly 0.5 up (the engine rounds).
class SwitchParameter : public Parameter
{
  public:
    using Parameter::Parameter;
    void toString(ParamValue value, String128 text) const override
    {
        widenAscii(truncToInt(value + 0.5) != 0 ? "On" : "Off", text);
    }
};

Parameter* makeSwitch(int id)
{
    String128 name;
    widenAscii(title(id), name);
    // The SDK's Parameter copies the title into its info, so the local buffer need not outlive
    // this call.
    return new SwitchParameter(name, static_cast<ParamID>(id), nullptr, defaultValue(id), stepCount(id),
                         ParameterInfo::kCanAutomate);
}

} // namespace

Parameter* createParameter(int id)
{
    // Handled first because id 59 lies outside the host ids 0 to 57.
    if (id == kLatency) return new LatencyParameter();
    if (!isHostParameter(id)) return nullptr;
    const char* const name = kParameters[id].title;
    switch (kParameters[id].kind)
    {
    case ParameterClass::Switch:
        return makeSwitch(id);
    case ParameterClass::Channel:
        return new ChannelParameter(name);
    case ParameterClass::MidSide:
        return new MSParameter(name);
    case ParameterClass::Drive:
        return new DriveParameter(name, id);
    case ParameterClass::Gain:
        return new FilterGainParameter(name, id);
    case ParameterClass::Frequency:
    {
        // FilterFreqParameter keeps the entries pointer, so the array behind it must outlive the
        // object; this small struct need not.
        const FrequencyTable table = frequencyTable(id);
        return new FilterFreqParameter(name, id, table.entries, table.length);
    }
    default:
        return nullptr;
    }
}

void widenAscii(const char* text, String128 out)
{
    int i = 0;
    // Null text gives an empty string. Index 127 is kept for the final zero, and the cast through
    // unsigned char stops a negative char from being sign-extended.
    for (; text && text[i] && i < 127; ++i)
        out[i] = static_cast<char16>(static_cast<unsigned char>(text[i]));
    out[i] = 0;
}

void setGainInfo(ParameterInfo& info, const char* title, int id)
{
    widenAscii(title, info.title);
    widenAscii("dB", info.units);
    info.id = static_cast<ParamID>(id);
    info.stepCount = stepCount(id);
    info.defaultNormalizedValue = defaultValue(id);
    info.flags = ParameterInfo::kCanAutomate;
}

void gainToString(ParamValue value, String128 text)
{
    // The value is snapped to one of the 321 positions first: 0.75 is position 240 and prints
    // 8.00.
    const float decibels = static_cast<float>(displayDecibels(position(value, kGainSteps), kGainSteps));
    char ascii[64];
    std::snprintf(ascii, sizeof ascii, "%.2f", decibels);
    widenAscii(ascii, text);
}

} // namespace ParameterFactory
