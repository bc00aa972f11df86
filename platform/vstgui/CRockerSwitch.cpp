/*
 * Turns a held left button into a value of -1 or 1 that falls back to 0 on release. A press opens
 * an edit and shares its hit test with onMouseMoved; the edit stays open through the drag, and
 * onMouseUp closes it. Moves and releases outside such an edit change nothing.
 */
#include "platform/vstgui/CRockerSwitch.h"
#include "platform/vstgui/CBitmap.h"
#include <cstring>

namespace VSTGUI
{

CRockerSwitch::CRockerSwitch(const CRect& size, IControlListener* l, int32 t, CCoord h, CBitmap* bg,
                             const CPoint& off, int32 st)
    : CControl(size, l, t, bg), offset(off), style(st)
{
    heightOfOneImage = h;
    subPixmaps = 3;
    setMin(-1.f);
    setMax(1.f);
    setValue(0.f);
    setDefaultValue(0.f);
}

void CRockerSwitch::draw(CDrawContext* context)
{
    if (background)
    {
        // With frames 20 high, -1 draws from offset.y, 0 from 20 further down and 1 from 40.
        CPoint where(offset.x, offset.y);
        if (value == getMax())
            where.y += 2 * heightOfOneImage;
        else if (value != getMin())
            where.y += heightOfOneImage;
        background->draw(context, size, where);
    }
    setDirty(false);
}

CMouseEventResult CRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing()) return kMouseEventNotHandled;
    const CPoint c = size.getCenter();
    // Sliding off the switch releases it, but the edit goes on, so sliding back presses it again.
    if (!size.pointInside(where))
        value = 0.f;
    else if (style & kHorizontal)
        value = where.x < c.x ? -1.f : 1.f;
    else
        value = where.y < c.y ? -1.f : 1.f;
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    if (!isEditing()) return kMouseEventHandled;
    // Zero is reported before endEdit, so the release belongs to the same edit as the press.
    value = 0.f;
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

bool CRockerSwitch::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CRockerSwitch") == 0) || CControl::isTypeOf(s);
}

} // namespace VSTGUI
