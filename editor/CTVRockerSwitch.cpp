/*
 * Splits one control into two halves at its horizontal centre. leftOfCentre serves both the press,
 * which turns the side into a value for the listener, and the hover, which keeps it in hoverSide.
 * draw combines value and hoverSide into one frame, so each handler that changes either one calls
 * invalid.
 */
#include "editor/CTVRockerSwitch.h"

#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

CTVRockerSwitch::CTVRockerSwitch(const CRect& size, IControlListener* listener, int32 tag,
                                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset,
                                 int32 style)
    : CRockerSwitch(size, listener, tag, heightOfOneImage, background, offset, style)
{
}

CTVRockerSwitch::~CTVRockerSwitch() = default;

bool CTVRockerSwitch::leftOfCentre(const CPoint& where) const
{
    // The centre itself counts as right: between 271 and 302 it is 286.5, so x 286 is left and 287
    // right.
    return where.x < (size.left + size.right) / 2;
}

void CTVRockerSwitch::draw(CDrawContext* context)
{
    int frame = 0;
    if (hoverSide == -1)
        frame = 1;
    else if (hoverSide == 1)
        frame = 2;
    // Tested after the hover so that a value of -1 or 1 replaces the hover frame.
    if (value == -1.f)
        frame = 3;
    else if (value == 1.f)
        frame = 4;
    if (background)
        background->draw(context, size, CPoint(offset.x, offset.y + frame * heightOfOneImage), 1.f);
    setDirty(false);
}

CMouseEventResult CTVRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // A left press sends 0, not -1: the program bar steps down for anything below 0.5.
    value = leftOfCentre(where) ? 0.f : 1.f;
    invalid();
    if (listener) listener->valueChanged(this);
    return kMouseEventHandled;
}

CMouseEventResult CTVRockerSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    value = 0.f;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CTVRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // While the left button is held, the lit side stays as it was, even if the pointer crosses the
    // centre.
    if (buttons.isLeftButton()) return kMouseEventHandled;
    return onMouseEntered(where, buttons);
}

CMouseEventResult CTVRockerSwitch::onMouseEntered(CPoint& where, const CButtonState&)
{
    hoverSide = leftOfCentre(where) ? -1 : 1;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CTVRockerSwitch::onMouseExited(CPoint&, const CButtonState&)
{
    hoverSide = 0;
    invalid();
    return kMouseEventHandled;
}
