// The library's linear control: a continuous range walked in even steps.
#pragma once

#include "platform/rtas/CPluginControl_Continuous.h"

class CPluginControl_Linear : public CPluginControl_Continuous
{
  public:
    CPluginControl_Linear(int32_t id, const char* names, double minimum, double maximum, double step,
                          double defaultValue, bool automatable, const RtasUnitPrefixes* prefixes);

    // (maximum - minimum) / step + 1 positions.
    int32_t GetNumSteps() const override;
    const char* kind() const override { return "linear"; }

  private:
    double step;
};
