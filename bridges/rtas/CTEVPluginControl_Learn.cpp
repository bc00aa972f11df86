/*
 * Fills a control's text table by one sweep over the core's parameter and answers the host's text
 * requests from that table.
 */
#include "bridges/rtas/CTEVPluginControl_Learn.h"
#include "bridges/rtas/CPluginWrapperInterface.h"

CTEVPluginControl_Learn::CTEVPluginControl_Learn(int32_t id, const char* names, double minimum,
                                                 double maximum, double step, double defaultValue,
                                                 bool automatable, const RtasUnitPrefixes* prefixes)
    : CPluginControl_Continuous(id, names, minimum, maximum, defaultValue, automatable, prefixes),
      LearnedTextControl(minimum, maximum, step)
{
}

// Call this before the host asks for texts; with a null host nothing is learned.
void CTEVPluginControl_Learn::learnParameterTexts(CPluginWrapperInterface* coreHost)
{
    if (coreHost != nullptr) learnTexts(*coreHost, false);
}

void CTEVPluginControl_Learn::GetValueString(char* text, int32_t maxChars, int32_t controlValue) const
{
    copyText(text, maxChars, texts().text(positionOf(controlValue, true)));
}
