// The library's two-state control, with an on text and an off text ("On" and "Off" by default).
#pragma once

#include "platform/rtas/CPluginControl.h"

// A control with two positions, on and off, and a text for each. The conversion to a control value
// snaps to one end of the range, while the conversion back does not, so the decision between on
// and off for a given control value rests with IsOn, which the display text uses too.
class CPluginControl_OnOff : public CPluginControl
{
  public:
    CPluginControl_OnOff(int32_t id, const char* names, bool defaultOn, bool automatable,
                         const char* onText = "On", const char* offText = "Off");

    bool IsOn(int32_t controlValue) const { return ConvertControlToContinuous(controlValue) >= 0.5; }
    const std::string& onString() const { return onText; }
    const std::string& offString() const { return offText; }

    int32_t GetNumSteps() const override { return 2; }
    const char* kind() const override { return "two-state"; }
    void GetValueString(char* text, int32_t maxChars, int32_t controlValue) const override;
    int32_t ConvertContinuousToControl(double continuous) const override;
    double ConvertControlToContinuous(int32_t controlValue) const override;

  private:
    std::string onText;
    std::string offText;
};
