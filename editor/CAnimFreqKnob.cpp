/*
 * Turns drags, wheel turns and label clicks into one of twelve evenly spaced values. Drags and
 * label clicks pass their result through bounceValue, which wraps and snaps it, and position turns
 * the snapped value back into the index that the label highlight and the label memory use. The
 * mouse and wheel handlers take Ctrl out of the button state before they act on it.
 */
#include "editor/CAnimFreqKnob.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

namespace
{
constexpr float kStepValue = 0.09090909f; // one of the eleven steps between the twelve positions
constexpr float kWrap = 1.09090909f;      // a whole turn: twelve steps
} // namespace

CAnimFreqKnob::CAnimFreqKnob(const CRect& size, IControlListener* listener, int32 tag, int32 innerFrames,
                             int32 innerFrameHeight, CBitmap* background, const CPoint& offset)
    : CAnimCoaxOroKnob(size, listener, tag, innerFrames, innerFrameHeight, background, offset),
      labels(EditorLayout::DriveStrip::kHighPassLabels, kLabels)
{
    setDefaultValue(0.f);
    innerSensitivity = 1.f / 120;
    innerFineFactor = 1.f;
    innerWheelStep = 1.f / 12;
    innerWheelFineFactor = 1.f;
}

int CAnimFreqKnob::position() const
{
    // Rounds rather than truncates, because a snapped float is only close to k / 11. A value of
    // 0.5 gives 5.5 and so position 6.
    return roundedIndex(value * 11.0);
}

void CAnimFreqKnob::bounceValue()
{
    // A value of 1.0833 (1 plus a wheel step of 1/12) wraps to about -0.0076, which the clamp
    // below turns into 0. In the other direction -0.0833 becomes 1.0076 and is clamped to 1.
    if (value > 1.f)
        value -= kWrap;
    else if (value < 0.f)
        value += kWrap;
    CControl::bounceValue();
    value = static_cast<float>(position()) * kStepValue;
}

CMouseEventResult CAnimFreqKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CButtonState b = takeControlKey(buttons);
    if (b.isLeftButton())
    {
        const int label = labels.hit(toKnob(where));
        if (label >= 0)
        {
            value = static_cast<float>(labels.choose(label, position())) * kStepValue;
            bounceValue();
            outerActive = false;
            return reportClick();
        }
        // The knob has no ring of its own: a drag starting outside the disc moves the value as well.
        if (!b.isDoubleClick() && isOnRing(where)) return beginDrag(where, b, false);
    }
    return CAnimCoaxOroKnob::onMouseDown(where, b);
}

CMouseEventResult CAnimFreqKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    const CButtonState b = takeControlKey(buttons);
    if (!b.isLeftButton() || !isEditing()) return kMouseEventNotHandled;
    if (listener) valueChanged();
    const int steps = dragSteps(where, b, false);
    // Counts from the value at the press, not the current one, because snapping would swallow
    // small moves. At 1/120 per step, 5 steps from 0 still snap to 0 and 6 reach position 1.
    value = dragStartValue + static_cast<float>(steps) * dragScale;
    bounceValue();
    setDirty(true);
    if (isDirty() && listener)
    {
        invalid();
        valueChanged();
    }
    labels.keep(position());
    return kMouseEventHandled;
}

bool CAnimFreqKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    const bool result = CAnimCoaxOroKnob::onWheel(where, distance, takeControlKey(buttons));
    labels.keep(position());
    return result;
}

void CAnimFreqKnob::draw(CDrawContext* context)
{
    if (outerBitmap) outerBitmap->draw(context, spriteRect, CPoint(0, 0));
    drawInnerFrame(context, value);
    labels.drawHighlight(context, size.getTopLeft(), position());
    setDirty(false);
}
