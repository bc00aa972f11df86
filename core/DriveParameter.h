#pragma once

#include "public.sdk/source/vst/vstparameters.h"

// The drive of the drive module: 321 positions from -16 to +16 dB in 0.1 dB steps, 0.5 by default.
// Display texts cannot be typed back.
class DriveParameter : public Steinberg::Vst::Parameter
{
  public:
    // A drive parameter with the given ASCII title and id.
    DriveParameter(const char* title, int id);

    // The gain in dB with two decimals ("-16.00" to "16.00").
    void toString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 text) const override;
    // Refuses every text.
    bool fromString(const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& value) const override;
};
