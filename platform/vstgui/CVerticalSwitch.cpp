/*
 * Shows the frame of a film strip that belongs to the control's value, and turns the pointer's
 * height into a value. A left press opens an edit and then runs the same code as a drag, so the
 * value can change on the press already; the release closes the edit. Drawing counts in frames and
 * the mouse in positions, and the second constructor lets the two numbers differ.
 */
#include "platform/vstgui/CVerticalSwitch.h"
#include "platform/vstgui/CBitmap.h"
#include <cstring>

namespace VSTGUI
{

CVerticalSwitch::CVerticalSwitch(const CRect& size, IControlListener* l, int32 t, CBitmap* bg,
                                 const CPoint& off)
    : CControl(size, l, t, bg), offset(off)
{
    heightOfOneImage = size.getHeight();
    // A 90-pixel bitmap in a 30-pixel-high control gives 3 frames. Without a bitmap or height the
    // count is 0, which makes draw() paint nothing and the mouse change nothing.
    subPixmaps = (bg && heightOfOneImage > 0) ? static_cast<int32>(bg->getHeight() / heightOfOneImage) : 0;
    maxPositions = subPixmaps;
    setDefaultValue(0.f);
}

CVerticalSwitch::CVerticalSwitch(const CRect& size, IControlListener* l, int32 t, int32 n, CCoord h,
                                 int32 positions, CBitmap* bg, const CPoint& off)
    : CControl(size, l, t, bg), offset(off), maxPositions(positions)
{
    heightOfOneImage = h;
    subPixmaps = n;
    setDefaultValue(0.f);
}

void CVerticalSwitch::draw(CDrawContext* context)
{
    if (background && subPixmaps > 0)
    {
        // Adding 0.5 rounds to the nearest frame: with 4 frames, 0.5 gives 0.5 * 3 + 0.5 = 2, so
        // frame 2.
        int32 frameIndex =
            subPixmaps > 1 ? static_cast<int32>(getValueNormalized() * (subPixmaps - 1) + 0.5f) : 0;
        background->draw(context, size, CPoint(offset.x, offset.y + frameIndex * heightOfOneImage));
    }
    setDirty(false);
}

CMouseEventResult CVerticalSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CVerticalSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing()) return kMouseEventNotHandled;
    // One position would make the divisor maxPositions - 1 zero below.
    if (maxPositions < 2 || size.getHeight() <= 0) return kMouseEventHandled;
    const double positionHeight = size.getHeight() / maxPositions;
    int32 position = static_cast<int32>((where.y - size.top) / positionHeight);
    // A drag may leave the control, so the position is held in range. With height 90 and 3
    // positions, 65 pixels down gives position 2 and value vmax.
    if (position < 0) position = 0;
    if (position > maxPositions - 1) position = maxPositions - 1;
    value = vmin + getRange() * static_cast<float>(position) / static_cast<float>(maxPositions - 1);
    bounceValue();
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

bool CVerticalSwitch::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CVerticalSwitch") == 0) || CControl::isTypeOf(s);
}

} // namespace VSTGUI
