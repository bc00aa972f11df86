/*
 * Ties a control's values to the positions of its learned text table.
 */
#include "bridges/rtas/LearnedTextControl.h"
#include "bridges/rtas/CPluginWrapperInterface.h"

#include <algorithm>

LearnedTextControl::LearnedTextControl(double minimum, double maximum, double step)
    : learnedTextTable(LearnedTextTable::positionsFor(minimum, maximum, step)), step(step)
{
}

void LearnedTextControl::learnTexts(CPluginWrapperInterface& coreHost, bool markInfinity)
{
    // Control identifiers run two ahead of core parameters, so control 2 learns parameter 0.
    learnedTextTable.learn(coreHost, GetID() - 2, markInfinity);
}

int32_t LearnedTextControl::positionOf(int32_t controlValue, bool rounded) const
{
    const int32_t n = learnedTextTable.positions();
    const double v = ConvertControlToContinuous(controlValue);
    const double span = GetMax() - GetMin();
    // An empty range gives position 0 without dividing. For 0 to 1 with 101 positions, 0.256
    // scales to 25.6: truncated 25, rounded 26.
    const double scaled = span > 0.0 ? (v - GetMin()) * (n - 1) / span + (rounded ? 0.5 : 0.0) : 0.0;
    return static_cast<int32_t>(std::clamp(scaled, 0.0, static_cast<double>(n - 1)));
}
