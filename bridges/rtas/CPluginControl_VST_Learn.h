// A host control for a core parameter with any other display: its texts are learned from the core by
// one sweep; a learned text that is a plain number is shown in the library's number formatting.
#pragma once

#include "bridges/rtas/LearnedTextControl.h"

class CPluginWrapperInterface;

class CPluginControl_VST_Learn : public LearnedTextControl
{
  public:
    // positions = truncate((maximum - minimum) / step + 1), at most 256.
    CPluginControl_VST_Learn(int32_t id, const char* names, double minimum, double maximum, double step,
                             double defaultValue, bool automatable, const RtasUnitPrefixes* prefixes);

    // The sweep, with "oo dB" for the core's special characters; the core's label becomes the unit.
    void learnParameterTexts(CPluginWrapperInterface* coreHost);

    const char* kind() const override { return "learned"; }
    // The text at the position, truncated (a value a hair below a position shows the one before).
    void GetValueString(char* text, int32_t maxChars, int32_t controlValue) const override;
};
