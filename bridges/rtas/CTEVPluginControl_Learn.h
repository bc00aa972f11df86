// A host control for a stepped core parameter described by the bridge's override table: texts learned
// by one sweep, shown as learned, the nearest position rounded.
#pragma once

#include "bridges/rtas/LearnedTextControl.h"

class CPluginWrapperInterface;

class CTEVPluginControl_Learn : public LearnedTextControl
{
  public:
    CTEVPluginControl_Learn(int32_t id, const char* names, double minimum, double maximum, double step,
                            double defaultValue, bool automatable, const RtasUnitPrefixes* prefixes);

    // The sweep; texts are only cut after 8 characters.
    void learnParameterTexts(CPluginWrapperInterface* coreHost);

    const char* kind() const override { return "learned, stepped"; }
    void GetValueString(char* text, int32_t maxChars, int32_t controlValue) const override;
};
