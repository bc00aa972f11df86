/*
 * Reports each wheel turn as unhandled before the inherited button code can act.
 */
#include "editor/CPoweredResizeButton.h"

using namespace VSTGUI;

bool CPoweredResizeButton::onWheel(const CPoint&, const float&, const CButtonState&)
{
    return false;
}
