#include "editor/CPoweredVerticalSwitch.h"

using namespace VSTGUI;

CPoweredVerticalSwitch::CPoweredVerticalSwitch(const CRect& size, IControlListener* listener, int32 tag,
                                               CBitmap* background, const CPoint& offset)
    : CTEVVerticalSwitch(size, listener, tag, background, offset)
{
}

CPoweredVerticalSwitch::~CPoweredVerticalSwitch() = default;

void CPoweredVerticalSwitch::draw(CDrawContext* context)
{
    if (isPowered()) CVerticalSwitch::draw(context);
    setDirty(false);
}

CMouseEventResult CPoweredVerticalSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!isPowered()) return kMouseEventHandled;
    return CVerticalSwitch::onMouseDown(where, buttons);
}

CMouseEventResult CPoweredVerticalSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    // Ends only a gesture that was begun, so that Power switched during a drag leaves none open and
    // a release after an unpowered press sends no end.
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CPoweredVerticalSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isPowered()) return kMouseEventHandled;
    return CVerticalSwitch::onMouseMoved(where, buttons);
}

bool CPoweredVerticalSwitch::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    if (!isPowered()) return true;
    return CTEVVerticalSwitch::onWheel(where, distance, buttons);
}
