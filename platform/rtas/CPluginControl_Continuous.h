// The library's continuous control: a range (minimum, maximum), a default, a display precision, a unit
// text and the number formatting with decimal unit prefixes.
#pragma once

#include "platform/rtas/CPluginControl.h"

// The unit-prefix table a control is built with (the formatting keeps units as they are).
struct RtasUnitPrefixes
{
    bool decimal;
};
extern const RtasUnitPrefixes kDecimalUnitPrefixes;

class CPluginControl_Continuous : public CPluginControl
{
  public:
    CPluginControl_Continuous(int32_t id, const char* names, double minimum, double maximum,
                              double defaultValue, bool automatable, const RtasUnitPrefixes* prefixes);

    double GetMin() const { return minimum; }
    double GetMax() const { return maximum; }
    double GetContinuous() const { return ConvertControlToContinuous(GetValue()); }
    int32_t GetDisplayPrecision() const { return precision; }
    void SetDisplayPrecision(int32_t digits) { precision = digits; }
    const std::string& GetUnitString() const { return unit; }
    void SetUnitString(const std::string& text) { unit = text; }

    int32_t ConvertContinuousToControl(double continuous) const override;
    double ConvertControlToContinuous(int32_t controlValue) const override;
    int32_t GetNumSteps() const override { return 0; }
    const char* kind() const override { return "continuous"; }
    void GetValueString(char* text, int32_t maxChars, int32_t controlValue) const override;

    // The number in the library's formatting: the precision's digits, then the unit (blank units
    // show nothing). The unit text is kept as it is: no prefix scales the number.
    std::string FormatNumber(double number) const;

  protected:
    // Replaces the range (a control that learns its range after construction).
    void setRange(double newMinimum, double newMaximum, double defaultValue);

  private:
    double minimum;
    double maximum;
    int32_t precision = 2;
    std::string unit;
    const RtasUnitPrefixes* prefixes;
};
