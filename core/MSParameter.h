#pragma once

#include "public.sdk/source/vst/vstparameters.h"

// Mid/side processing (id 4): a switch shown as "Stereo" or "MidSide", off by default.
class MSParameter : public Steinberg::Vst::Parameter
{
  public:
    // The mid/side parameter with the given ASCII title.
    explicit MSParameter(const char* title);

    // "MidSide" when the value rounds to non-zero, else "Stereo".
    void toString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 text) const override;
    // Refuses every text.
    bool fromString(const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& value) const override;
};
