#include "editor/CAnimFreqKnob.h"
#include "editor/EditorLayout.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

namespace
{
constexpr float kStepValue = 0.09090909f; // one of the eleven steps between the twelve positions
constexpr float kWrap = 1.09090909f;      // a whole turn: twelve steps
} // namespace

CAnimFreqKnob::CAnimFreqKnob(const CRect& size, IControlListener* listener, int32 tag, int32 innerFrames,
                             int32 innerFrameHeight, CBitmap* background, const CPoint& offset)
    : CAnimCoaxOroKnob(size, listener, tag, innerFrames, innerFrameHeight, background, offset)
{
    setDefaultValue(0.f);
    innerSensitivity = 1.f / 120;
    innerFineFactor = 1.f;
    innerWheelStep = 1.f / 12;
    innerWheelFineFactor = 1.f;
    for (int i = 0; i < kLabels; ++i)
    {
        const EditorLayout::Rect& r = EditorLayout::DriveStrip::kHighPassLabels[i];
        labels[i] = CRect(r.left, r.top, r.right, r.bottom);
    }
}

CAnimFreqKnob::~CAnimFreqKnob()
{
    setLabelBitmap(nullptr);
}

void CAnimFreqKnob::setLabelBitmap(CBitmap* bitmap)
{
    if (bitmap) bitmap->remember();
    if (labelBitmap) labelBitmap->forget();
    labelBitmap = bitmap;
}

void CAnimFreqKnob::setLabelRect(int index, const CRect& rect)
{
    if (index >= 0 && index < kLabels) labels[index] = rect;
}

void CAnimFreqKnob::bounceValue()
{
    if (value > 1.f)
        value -= kWrap;
    else if (value < 0.f)
        value += kWrap;
    CControl::bounceValue();
    value = static_cast<float>(roundedIndex(value * 11.0)) * kStepValue;
}

void CAnimFreqKnob::keepLastStep()
{
    const int step = roundedIndex(value * 11.0);
    if (step > 0) lastStep = step;
}

CMouseEventResult CAnimFreqKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CButtonState b = takeControlKey(buttons);
    if (b.isLeftButton())
    {
        int label = labelAt(where, labels, kLabels);
        if (label >= 0)
        {
            if (label > 0) lastStep = label;
            // The first label clicked while already there goes back to the last position.
            if (roundedIndex(value * 11.0) == 0 && label == 0) label = lastStep;
            value = static_cast<float>(label) * kStepValue;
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
    value = dragStartValue + static_cast<float>(steps) * dragScale;
    bounceValue();
    setDirty(true);
    if (isDirty() && listener)
    {
        invalid();
        valueChanged();
    }
    keepLastStep();
    return kMouseEventHandled;
}

bool CAnimFreqKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    const bool result = CAnimCoaxOroKnob::onWheel(where, distance, takeControlKey(buttons));
    keepLastStep();
    return result;
}

void CAnimFreqKnob::draw(CDrawContext* context)
{
    if (outerBitmap) outerBitmap->draw(context, spriteRect, CPoint(0, 0));
    drawInnerFrame(context, value);
    drawLabelHighlight(context, labelBitmap, labels, kLabels, roundedIndex(value * 11.0));
    setDirty(false);
}
