/*
 * Maps a range of real numbers onto the full signed 32-bit scale and back, and turns control
 * values into text. The conversions share the base class's scale functions, and GetValueString
 * converts to a real number before formatting it.
 */
#include "platform/rtas/CPluginControl_Continuous.h"

#include <cmath>
#include <cstdio>

const RtasUnitPrefixes kDecimalUnitPrefixes{true};

CPluginControl_Continuous::CPluginControl_Continuous(int32_t id, const char* names, double minimum,
                                                     double maximum, double defaultValue, bool automatable,
                                                     const RtasUnitPrefixes* prefixes)
    : CPluginControl(id, names, automatable), minimum(minimum), maximum(maximum), prefixes(prefixes)
{
    // A default of 5 in a range of 0 to 10 lies halfway and becomes control value 0, while the
    // minimum becomes -2^31.
    setDefaultControlValue(controlFromRange(defaultValue, minimum, maximum));
}

void CPluginControl_Continuous::setRange(double newMinimum, double newMaximum, double defaultValue)
{
    minimum = newMinimum;
    maximum = newMaximum;
    // This has to follow the new limits, which it converts with. It also replaces the current
    // value, not just the default.
    setDefaultControlValue(controlFromRange(defaultValue, minimum, maximum));
}

int32_t CPluginControl_Continuous::ConvertContinuousToControl(double continuous) const
{
    return controlFromRange(continuous, minimum, maximum);
}

double CPluginControl_Continuous::ConvertControlToContinuous(int32_t controlValue) const
{
    return rangeFromControl(controlValue, minimum, maximum);
}

void CPluginControl_Continuous::GetValueString(char* text, int32_t maxChars, int32_t controlValue) const
{
    copyText(text, maxChars, FormatNumber(ConvertControlToContinuous(controlValue)));
}

std::string CPluginControl_Continuous::FormatNumber(double number) const
{
    std::string shownUnit;
    // Spaces are removed first, so a unit made only of blanks adds no trailing separator. With
    // precision 2, 12.5 and " dB" give "12.50 dB".
    for (char c : unit)
        if (c != ' ') shownUnit += c;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", precision < 0 ? 0 : precision, number);
    std::string text = digits;
    if (!shownUnit.empty()) text += " " + shownUnit;
    return text;
}
