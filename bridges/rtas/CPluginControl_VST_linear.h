// A host control for a core parameter whose display is a linear number: base range 0 to 1, shown as
// displayed minimum + v x (displayed maximum - displayed minimum).
#pragma once

#include "platform/rtas/CPluginControl_Continuous.h"

class CPluginControl_VST_linear : public virtual CPluginControl_Continuous
{
  public:
    // A displayed minimum not below the displayed maximum is replaced by 0 and 1; a non-empty label
    // becomes the unit text.
    CPluginControl_VST_linear(int32_t id, const char* names, double displayedMinimum, double displayedMaximum,
                              double step, double defaultValue, bool automatable, const char* label,
                              const RtasUnitPrefixes* prefixes);

    int32_t GetNumSteps() const override { return numSteps; }
    const char* kind() const override { return "linear"; }
    void GetValueString(char* text, int32_t maxChars, int32_t controlValue) const override;

    int32_t coreIndex() const { return parameterIndex; }
    double displayedMinimum() const { return shownMinimum; }
    double displayedMaximum() const { return shownMaximum; }

  private:
    int32_t parameterIndex;
    int32_t numSteps;
    double shownMinimum;
    double shownMaximum;
};
