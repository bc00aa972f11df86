#pragma once

#include "public.sdk/source/vst/vstparameters.h"

// A stepped frequency: n positions over 0..1, each an entry of a table in Hz whose first entry (-1)
// means "Off". The table is not owned and must outlive the parameter.
class FilterFreqParameter : public Steinberg::Vst::Parameter
{
  public:
    // A frequency parameter over table (length entries), with the given ASCII title and id.
    FilterFreqParameter(const char* title, int id, const double* table, int length);

    // The table entry at the value's position in Hz with two decimals, or "Off".
    void toString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 text) const override;
    // Refuses every text.
    bool fromString(const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& value) const override;

  private:
    const double* table;
    int tableLength;
};
