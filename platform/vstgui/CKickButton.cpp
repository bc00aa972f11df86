/*
 * Turns a left press into a value that is at max while the pointer is inside and at min otherwise.
 * Press and drag share onMouseMoved, and beginEdit and endEdit bracket the gesture, so isEditing
 * tells the later handlers whether a press is in progress.
 */
#include "platform/vstgui/CKickButton.h"
#include "platform/vstgui/CBitmap.h"
#include <cstring>

namespace VSTGUI
{

CKickButton::CKickButton(const CRect& size, IControlListener* l, int32 t, CBitmap* bg, const CPoint& off)
    : CControl(size, l, t, bg), offset(off)
{
    heightOfOneImage = size.getHeight();
    subPixmaps = 2;
}

CKickButton::CKickButton(const CRect& size, IControlListener* l, int32 t, CCoord h, CBitmap* bg,
                         const CPoint& off)
    : CControl(size, l, t, bg), offset(off)
{
    heightOfOneImage = h;
    subPixmaps = 2;
}

void CKickButton::draw(CDrawContext* context)
{
    if (background)
    {
        CPoint where(offset.x, offset.y);
        // The pressed frame lies one image height further down: with offset (0, 0) and height 20
        // it starts at y = 20.
        if (value == getMax()) where.y += heightOfOneImage;
        background->draw(context, size, where);
    }
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // Kept for onMouseCancel, which restores it.
    entryState = value;
    beginEdit();
    // Sets the value at once instead of waiting for the first movement.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (isEditing() && buttons.isLeftButton())
    {
        value = size.pointInside(where) ? getMax() : getMin();
        if (isDirty())
        {
            valueChanged();
            invalid();
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing())
    {
        // Set before endEdit, so the listener hears the return to min within the gesture.
        value = getMin();
        if (isDirty())
        {
            valueChanged();
            invalid();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseCancel()
{
    if (isEditing())
    {
        // Unlike a release, a cancel goes back to the value from before the press.
        value = entryState;
        if (isDirty())
        {
            valueChanged();
            invalid();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

bool CKickButton::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CKickButton") == 0) || CControl::isTypeOf(s);
}

} // namespace VSTGUI
