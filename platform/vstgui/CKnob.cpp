/*
 * Draws a handle line at the value's angle and changes the value by drag or wheel. A drag is
 * measured from the point and value stored at the press, and each new value passes bounceValue
 * before the listener is told.
 */
#include "platform/vstgui/CKnob.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include <cmath>
#include <cstring>

namespace VSTGUI
{

CKnob::CKnob(const CRect& size, IControlListener* l, int32 t, CBitmap* bg, CBitmap* handle, const CPoint& off)
    : CControl(size, l, t, bg), offset(off)
{
    setHandleBitmap(handle);
    setWheelInc(0.1f);
}

CKnob::CKnob(const CKnob& o)
    : CControl(o), offset(o.offset), colorHandle(o.colorHandle), zoomFactor(o.zoomFactor)
{
    // The new object's handleBitmap starts as null, so this only takes a reference of its own.
    // Drag state is not copied.
    setHandleBitmap(o.handleBitmap);
}

CKnob::~CKnob()
{
    setHandleBitmap(nullptr);
}

void CKnob::setHandleBitmap(CBitmap* b)
{
    // The new reference comes first, so passing the bitmap already held cannot free it.
    if (b) b->remember();
    if (handleBitmap) handleBitmap->forget();
    handleBitmap = b;
}

void CKnob::draw(CDrawContext* context)
{
    if (background) background->draw(context, size, offset);
    // The handle: a line from the centre at the value's angle (225 degrees of travel... 270 in all).
    const double angle = (225.0 - 270.0 * getValueNormalized()) * 3.14159265358979323846 / 180.0;
    // The angle runs from 225 degrees at 0 through 90 (straight up) at 0.5 to -45 at 1. Sines are
    // subtracted below because y grows downwards.
    const CPoint c = size.getCenter();
    const double r = std::min(size.getWidth(), size.getHeight()) / 2 - 2;
    context->setFrameColor(colorHandle);
    context->setLineWidth(2);
    context->drawLine(CPoint(c.x + std::cos(angle) * r * 0.3, c.y - std::sin(angle) * r * 0.3),
                      CPoint(c.x + std::cos(angle) * r, c.y - std::sin(angle) * r));
    setDirty(false);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // A click that resets to the default must not start a drag, so it returns before beginEdit.
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    firstPoint = where;
    entryValue = value;
    entryButtons = buttons;
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing()) return kMouseEventNotHandled;
    // Switching Shift during the drag restarts the count from here so that the value stays continuous.
    if ((buttons & kShift) != (entryButtons & kShift))
    {
        firstPoint = where;
        entryValue = value;
        entryButtons = buttons;
    }
    float scale = getRange() / zoomFactor;
    if (buttons & kShift) scale *= 0.1f;
    // Upward movement raises the value: with range 1 and zoomFactor 200, 50 pixels add 0.25, or
    // 0.025 with Shift. entryValue stays unclamped by the drag, so from 0.5 a pull of 150 pixels
    // stops at 1 and must come back 50 before the value falls.
    value = entryValue + static_cast<float>(firstPoint.y - where.y) * scale;
    bounceValue();
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const float& distance, const CButtonState& buttons)
{
    float step = distance * getWheelInc() * getRange();
    if (buttons & kShift) step *= 0.1f;
    value += step;
    bounceValue();
    if (isDirty())
    {
        invalid();
        // Each wheel step that changes something is reported as a complete gesture of its own.
        beginEdit();
        valueChanged();
        endEdit();
    }
    return true;
}

bool CKnob::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CKnob") == 0) || CControl::isTypeOf(s);
}

} // namespace VSTGUI
