/*
 * Keeps a control's value within its range and reports edits to the listener and the frame.
 * Storing a value notifies nobody; callers follow it with valueChanged, inside a beginEdit and
 * endEdit pair for a gesture. Dirtiness rests on comparing value with oldValue.
 */
#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CFrame.h"
#include <cstring>

namespace VSTGUI
{

CControl::CControl(const CRect& size, IControlListener* l, int32 t, CBitmap* bg)
    : CView(size), listener(l), tag(t)
{
    if (bg) setBackground(bg);
    // Levels oldValue, initially 1, with value, initially 0; otherwise the new control would count
    // as changed.
    setDirty(false);
}

// The editing count is not copied, so a copy made during a gesture starts outside it.
CControl::CControl(const CControl& o)
    : CView(o), listener(o.listener), tag(o.tag), value(o.value), vmin(o.vmin), vmax(o.vmax),
      oldValue(o.oldValue), defaultValue(o.defaultValue), wheelInc(o.wheelInc)
{
}

void CControl::setValue(float val)
{
    if (val < vmin)
        val = vmin;
    else if (val > vmax)
        val = vmax;
    value = val;
}

void CControl::setValueNormalized(float val)
{
    if (getRange() == 0.f) return;
    if (val < 0.f)
        val = 0.f;
    else if (val > 1.f)
        val = 1.f;
    // With a range of -12 to 12, 0.75 gives -12 + 0.75 * 24 = 6.
    setValue(vmin + val * getRange());
}

float CControl::getValueNormalized() const
{
    return getRange() == 0.f ? 0.f : (value - vmin) / getRange();
}

void CControl::bounceValue()
{
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

void CControl::valueChanged()
{
    if (listener) listener->valueChanged(this);
}

void CControl::beginEdit()
{
    ++editing;
    if (listener) listener->controlBeginEdit(this);
    if (getFrame()) getFrame()->beginEdit(tag);
}

void CControl::endEdit()
{
    if (editing > 0) --editing;
    if (listener) listener->controlEndEdit(this);
    if (getFrame()) getFrame()->endEdit(tag);
}

bool CControl::checkDefaultValue(CButtonState buttons)
{
    // Control must be the only modifier: Ctrl+Shift+left is refused.
    if (!buttons.isLeftButton() || buttons.getModifierState() != kControl) return false;
    beginEdit();
    value = getDefaultValue();
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    endEdit();
    return true;
}

// Forcing dirty needs an oldValue that differs from value: -1 normally, but 0 when value itself is
// -1.
void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    // A pending redraw makes the control dirty until it is drawn, whatever its value.
    if (state)
        oldValue = value == -1.f ? 0.f : -1.f;
    else
        oldValue = value;
}

bool CControl::isDirty() const
{
    return oldValue != value || CView::isDirty();
}

bool CControl::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CControl") == 0) || CView::isTypeOf(s);
}

} // namespace VSTGUI
