/*
 * Adds clickable step labels and a tapered disc picture to the two-part knob. A left press is
 * tried against the labels first and goes to the base if it misses; drags and wheel turns go to
 * the base, after which the labels are handed the resulting position. Drawing takes the disc from
 * displayPosition, and both the ring's film and the lit label from the rounded outer value.
 */
#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/KnobDisplayTaper.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

namespace
{
constexpr float kStepValue = 0.1111111111f; // one of the nine steps of the ring
} // namespace

CAnimCoaxOroCustomKnob::CAnimCoaxOroCustomKnob(const CRect& size, IControlListener* listener, int32 tag,
                                               int32 innerFrameHeight, CBitmap* background,
                                               const CPoint& offset, CCoord leftMargin, CCoord topMargin,
                                               CCoord rightMargin, CCoord bottomMargin)
    : CAnimCoaxOroKnob(size, listener, tag, innerFrameHeight, background, offset, leftMargin, topMargin,
                       rightMargin, bottomMargin),
      labels(EditorLayout::EqStrip::kBandLabels, kLabels)
{
    useGainSettings();
}

int CAnimCoaxOroCustomKnob::position() const
{
    // Rounding absorbs the float error of stored steps: step 4 is kept as about 0.4444, and 4.0 or
    // a hair off it still gives 4.
    return roundedIndex(outerValue * 9.0);
}

float CAnimCoaxOroCustomKnob::valueToDisplay(float v) const
{
    return knobDisplayTaper(v);
}

void CAnimCoaxOroCustomKnob::setValue(float v)
{
    // Drags and wheel turns in the base write value directly and leave displayPosition alone, so
    // the disc's picture waits for this call.
    displayPosition = valueToDisplay(v);
    CAnimCoaxOroKnob::setValue(v);
}

void CAnimCoaxOroCustomKnob::setOuterMax(float v)
{
    outerMax = static_cast<float>(roundedIndex(v * 10.0) * 0.1);
}

CMouseEventResult CAnimCoaxOroCustomKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // With Ctrl taken out, a Ctrl press off the labels starts a drag in the base instead of a
    // reset; a double click there still resets.
    const CButtonState b = takeControlKey(buttons);
    const int label = b.isLeftButton() ? labels.hit(toKnob(where)) : -1;
    if (label < 0) return CAnimCoaxOroKnob::onMouseDown(where, b);
    outerValue = static_cast<float>(labels.choose(label, position())) * kStepValue;
    bounceOuterValue();
    outerActive = true;
    return reportClick();
}

CMouseEventResult CAnimCoaxOroCustomKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    const CMouseEventResult result = CAnimCoaxOroKnob::onMouseMoved(where, takeControlKey(buttons));
    // Has to follow the base call, since position() reads the outer value that the move may just
    // have changed.
    labels.keep(position());
    return result;
}

bool CAnimCoaxOroCustomKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    const bool result = CAnimCoaxOroKnob::onWheel(where, distance, takeControlKey(buttons));
    labels.keep(position());
    return result;
}

void CAnimCoaxOroCustomKnob::draw(CDrawContext* context)
{
    if (outerBitmap && outerFrames > 0 && outerValue >= 0.f)
    {
        // Ten positions on a film of 24: every second frame.
        const CCoord frameHeight = static_cast<int>(outerBitmap->getHeight() / outerFrames);
        outerBitmap->draw(context, spriteRect, CPoint(0, 2 * position() * frameHeight));
    }
    drawInnerFrame(context, displayPosition);
    labels.drawHighlight(context, size.getTopLeft(), position());
    setDirty(false);
}
