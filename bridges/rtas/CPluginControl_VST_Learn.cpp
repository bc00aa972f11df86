#include "bridges/rtas/CPluginControl_VST_Learn.h"
#include "bridges/rtas/CPluginWrapperInterface.h"

#include <algorithm>
#include <cstdlib>

CPluginControl_VST_Learn::CPluginControl_VST_Learn(int32_t id, const char* names, double minimum,
                                                   double maximum, double step, double defaultValue,
                                                   bool automatable, const RtasUnitPrefixes* prefixes)
    : CPluginControl_Continuous(id, names, minimum, maximum, defaultValue, automatable, prefixes),
      learnedTextTable(LearnedTextTable::positionsFor(minimum, maximum, step)), step(step)
{
}

void CPluginControl_VST_Learn::learnParameterTexts(CPluginWrapperInterface* coreHost)
{
    if (coreHost == nullptr) return;
    learnedTextTable.learn(*coreHost, GetID() - 2, true);
    char label[CPluginWrapperInterface::coreTextBytes] = {};
    coreHost->getCoreParameterLabel(GetID() - 2, label);
    if (label[0] != '\0') SetUnitString(label);
}

void CPluginControl_VST_Learn::GetValueString(char* text, int32_t maxChars, int32_t controlValue) const
{
    const int32_t n = learnedTextTable.positions();
    const double v = ConvertControlToContinuous(controlValue);
    const double span = GetMax() - GetMin();
    // Truncated, not rounded: a value a hair below a position shows the one before.
    const double scaled = span > 0.0 ? (v - GetMin()) * (n - 1) / span : 0.0;
    const int32_t position = static_cast<int32_t>(std::clamp(scaled, 0.0, static_cast<double>(n - 1)));
    const char* learned = learnedTextTable.text(position);
    char* end = nullptr;
    const double number = std::strtod(learned, &end);
    if (end != learned && *end == '\0')
        copyText(text, maxChars, FormatNumber(number));
    else
        copyText(text, maxChars, learned);
}
