#include "bridges/rtas/CPluginControl_VST_Learn.h"
#include "bridges/rtas/CPluginWrapperInterface.h"

#include <cstdlib>

CPluginControl_VST_Learn::CPluginControl_VST_Learn(int32_t id, const char* names, double minimum,
                                                   double maximum, double step, double defaultValue,
                                                   bool automatable, const RtasUnitPrefixes* prefixes)
    : CPluginControl_Continuous(id, names, minimum, maximum, defaultValue, automatable, prefixes),
      LearnedTextControl(minimum, maximum, step)
{
}

void CPluginControl_VST_Learn::learnParameterTexts(CPluginWrapperInterface* coreHost)
{
    if (coreHost == nullptr) return;
    learnTexts(*coreHost, true);
    char label[CPluginWrapperInterface::coreTextBytes] = {};
    coreHost->getCoreParameterLabel(GetID() - 2, label);
    if (label[0] != '\0') SetUnitString(label);
}

void CPluginControl_VST_Learn::GetValueString(char* text, int32_t maxChars, int32_t controlValue) const
{
    const char* learned = texts().text(positionOf(controlValue, false));
    char* end = nullptr;
    const double number = std::strtod(learned, &end);
    if (end != learned && *end == '\0')
        copyText(text, maxChars, FormatNumber(number));
    else
        copyText(text, maxChars, learned);
}
