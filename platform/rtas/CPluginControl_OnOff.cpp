/*
 * Keeps a two-state control on the ends of its range: values going in snap to 0 or 1, and the
 * display text is picked by reading the control value back.
 */
#include "platform/rtas/CPluginControl_OnOff.h"

CPluginControl_OnOff::CPluginControl_OnOff(int32_t id, const char* names, bool defaultOn, bool automatable,
                                           const char* onText, const char* offText)
    : CPluginControl(id, names, automatable), onText(onText != nullptr ? onText : ""),
      offText(offText != nullptr ? offText : "")
{
    setDefaultControlValue(defaultOn ? INT32_MAX : INT32_MIN);
}

void CPluginControl_OnOff::GetValueString(char* text, int32_t maxChars, int32_t controlValue) const
{
    copyText(text, maxChars, IsOn(controlValue) ? onText : offText);
}

int32_t CPluginControl_OnOff::ConvertContinuousToControl(double continuous) const
{
    // 0.5 already counts as on: 0.5 becomes 1.0 and 0.49 becomes 0.0 before the conversion.
    return controlFromRange(continuous >= 0.5 ? 1.0 : 0.0, 0.0, 1.0);
}

double CPluginControl_OnOff::ConvertControlToContinuous(int32_t controlValue) const
{
    return rangeFromControl(controlValue, 0.0, 1.0);
}
