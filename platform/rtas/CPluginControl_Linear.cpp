/*
 * Adds a step size to a continuous control and derives its number of positions from the range.
 */
#include "platform/rtas/CPluginControl_Linear.h"

CPluginControl_Linear::CPluginControl_Linear(int32_t id, const char* names, double minimum, double maximum,
                                             double step, double defaultValue, bool automatable,
                                             const RtasUnitPrefixes* prefixes)
    : CPluginControl_Continuous(id, names, minimum, maximum, defaultValue, automatable, prefixes), step(step)
{
}

int32_t CPluginControl_Linear::GetNumSteps() const
{
    // The cast drops any remainder: 0 to 1 by 0.4 gives 3.5, so 3 positions.
    return step > 0.0 ? static_cast<int32_t>((GetMax() - GetMin()) / step + 1.0) : 0;
}
