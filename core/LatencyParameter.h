#pragma once

#include "public.sdk/source/vst/vstparameters.h"

// The read-only latency (id 59): its value is the latency in seconds (not normalised), shown in
// milliseconds. Not automatable and never stored in programs.
class LatencyParameter : public Steinberg::Vst::Parameter
{
  public:
    // The latency parameter, titled "Latency", at 0 s.
    LatencyParameter();

    // The latency in milliseconds with two decimals.
    void toString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 text) const override;
    // Refuses every text.
    bool fromString(const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& value) const override;
};
