/*
 * Handles a momentary button whose value and pressed flag last from the press to the release. The
 * mouse handlers only change state and ask for a redraw; draw turns that state into a frame, with
 * pressed ranking above hover.
 */
#include "editor/CTVKickButton.h"

#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

CTVKickButton::CTVKickButton(const CRect& size, IControlListener* listener, int32 tag,
                             CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKickButton(size, listener, tag, heightOfOneImage, background, offset)
{
}

CPoint CTVKickButton::frameOffset(int frame) const
{
    return CPoint(offset.x, offset.y + frame * heightOfOneImage);
}

void CTVKickButton::draw(CDrawContext* context)
{
    if (background) background->draw(context, size, frameOffset(pressed ? 2 : hover ? 1 : 0), 1.f);
    setDirty(false);
}

CMouseEventResult CTVKickButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // A refused press leaves value and pressed alone and asks for no release event.
    if (!buttons.isLeftButton() || (doubleClickOnly && !buttons.isDoubleClick()))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Set before the report, so a listener that calls setPressed(false) inside valueChanged has
    // the last word.
    pressed = true;
    // Ctrl counts only with doubleClickOnly; otherwise the value is 1.
    value = doubleClickOnly && (buttons & kControl) ? 0.5f : 1.f;
    if (listener) listener->valueChanged(this);
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CTVKickButton::onMouseUp(CPoint&, const CButtonState&)
{
    value = 0.f;
    pressed = false;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CTVKickButton::onMouseEntered(CPoint&, const CButtonState&)
{
    hover = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CTVKickButton::onMouseExited(CPoint&, const CButtonState&)
{
    hover = false;
    invalid();
    return kMouseEventHandled;
}
