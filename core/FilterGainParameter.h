#pragma once

#include "public.sdk/source/vst/vstparameters.h"

// A band or output gain: 321 positions from -16 to +16 dB in 0.1 dB steps, 0.5 (0 dB) by default.
// Display texts cannot be typed back.
class FilterGainParameter : public Steinberg::Vst::Parameter
{
  public:
    // A gain parameter with the given ASCII title and id.
    FilterGainParameter(const char* title, int id);

    // The gain in dB with two decimals ("-16.00" to "16.00").
    void toString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 text) const override;
    // Refuses every text.
    bool fromString(const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& value) const override;
};
