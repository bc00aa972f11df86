#include "editor/CTEVVerticalSwitch.h"

using namespace VSTGUI;

bool CTEVVerticalSwitch::onWheel(const CPoint&, const float& distance, const CButtonState&)
{
    const int32 n = getNumSubPixmaps();
    // A strip of one frame (or none) has no positions to step between.
    if (n < 2) return true;
    const double positions = n - 1;
    double v = value;
    if (distance > 0.1f)
        v -= 1.0 / positions;
    else if (distance < -0.1f)
        v += 1.0 / positions;
    value = static_cast<float>(static_cast<int>(positions * v + 0.5) / positions);
    if (value < getMin()) value = getMin();
    if (value > getMax()) value = getMax();
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return true;
}
