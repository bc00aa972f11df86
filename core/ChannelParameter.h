#pragma once

#include "public.sdk/source/vst/vstparameters.h"

// The output selection (id 3): five positions Middle, Left, Stereo, Right, Side; 0.5 (Stereo) by default.
class ChannelParameter : public Steinberg::Vst::Parameter
{
  public:
    // The channel parameter with the given ASCII title.
    explicit ChannelParameter(const char* title);

    // "Middle", "Left", "Stereo", "Right" or "Side"; empty outside the five positions.
    void toString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 text) const override;
    // Refuses every text.
    bool fromString(const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& value) const override;
};
