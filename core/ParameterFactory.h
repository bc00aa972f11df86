// The core's side of the parameter table: the SDK parameter objects built from it and the text
// helpers their classes share.
#pragma once

#include "params/ParameterTable.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace ParameterFactory
{

// A new parameter object for id (0..57 or 59) with its class, default and flags; null for any other id.
Steinberg::Vst::Parameter* createParameter(int id);

// Writes ASCII text into a UTF-16 String128, widening each character, at most 127 and a zero.
void widenAscii(const char* text, Steinberg::Vst::String128 out);

// Fills the information of a gain or drive parameter in dB: its title, steps and default from the
// table, automatable.
void setGainInfo(Steinberg::Vst::ParameterInfo& info, const char* title, int id);

// The display text of a 321-position gain: the dB value with two decimals ("-16.00" to "16.00").
void gainToString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 text);

} // namespace ParameterFactory
