/*
 * Remembers the last unpaired press and compares the next one with it, using times supplied by the
 * caller.
 */
#include "platform/vstgui/DoubleClickDetector.h"
#include <cmath>

namespace VSTGUI
{

CButtonState DoubleClickDetector::onMouseDown(const CPoint& where, const CButtonState& buttons,
                                              uint64_t timeMs)
{
    const int32 button = buttons.getButtonState();
    // Testing the order first keeps the unsigned subtraction from wrapping. The limits are
    // inclusive: presses at 1000 and 1400 pair, while one at 1401 counts as a new first press.
    const bool isDouble = havePrevious && button == previousButton && timeMs >= previousTime &&
                          timeMs - previousTime <= kMaxIntervalMs &&
                          std::fabs(where.x - previousWhere.x) <= kMaxDistance &&
                          std::fabs(where.y - previousWhere.y) <= kMaxDistance;
    CButtonState result(buttons);
    if (isDouble)
    {
        result |= kDoubleClick;
        havePrevious = false; // a third press starts a new pair
    }
    else
    {
        havePrevious = true;
        previousWhere = where;
        previousButton = button;
        previousTime = timeMs;
    }
    return result;
}

} // namespace VSTGUI
