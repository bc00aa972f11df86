#include "bridges/rtas/CTEVPluginControl_Learn.h"
#include "bridges/rtas/CPluginWrapperInterface.h"

#include <algorithm>

CTEVPluginControl_Learn::CTEVPluginControl_Learn(int32_t id, const char* names, double minimum,
                                                 double maximum, double step, double defaultValue,
                                                 bool automatable, const RtasUnitPrefixes* prefixes)
    : CPluginControl_Continuous(id, names, minimum, maximum, defaultValue, automatable, prefixes),
      learnedTextTable(LearnedTextTable::positionsFor(minimum, maximum, step)), step(step)
{
}

void CTEVPluginControl_Learn::learnParameterTexts(CPluginWrapperInterface* coreHost)
{
    if (coreHost != nullptr) learnedTextTable.learn(*coreHost, GetID() - 2, false);
}

void CTEVPluginControl_Learn::GetValueString(char* text, int32_t maxChars, int32_t controlValue) const
{
    const int32_t n = learnedTextTable.positions();
    const double v = ConvertControlToContinuous(controlValue);
    const double span = GetMax() - GetMin();
    const double scaled = span > 0.0 ? (v - GetMin()) * (n - 1) / span + 0.5 : 0.0;
    const int32_t position = static_cast<int32_t>(std::clamp(scaled, 0.0, static_cast<double>(n - 1)));
    copyText(text, maxChars, learnedTextTable.text(position));
}
