#include "bridges/rtas/CPluginControl_VST_linear.h"

CPluginControl_VST_linear::CPluginControl_VST_linear(int32_t id, const char* names, double displayedMinimum,
                                                     double displayedMaximum, double step,
                                                     double defaultValue, bool automatable, const char* label,
                                                     const RtasUnitPrefixes* prefixes)
    : CPluginControl_Continuous(id, names, 0.0, 1.0, defaultValue, automatable, prefixes),
      parameterIndex(id - 2), numSteps(step > 0.0 ? static_cast<int32_t>(1.0 / step) : 0),
      shownMinimum(displayedMinimum), shownMaximum(displayedMaximum)
{
    if (!(shownMinimum < shownMaximum))
    {
        shownMinimum = 0.0;
        shownMaximum = 1.0;
    }
    if (label != nullptr && label[0] != '\0') SetUnitString(label);
}

void CPluginControl_VST_linear::GetValueString(char* text, int32_t maxChars, int32_t controlValue) const
{
    const double v = ConvertControlToContinuous(controlValue);
    copyText(text, maxChars, FormatNumber(shownMinimum + v * (shownMaximum - shownMinimum)));
}
