/*
 * Keeps two numbers for one knob: the value itself and displayPosition, the tapered position that
 * draw uses to choose the sprite frame. setValue updates both. The mouse and wheel handlers only
 * take Ctrl out of the button state and leave the rest to the base.
 */
#include "editor/CAnimGainKnob.h"
#include "editor/KnobDisplayTaper.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

CAnimGainKnob::CAnimGainKnob(const CRect& size, IControlListener* listener, int32 tag, int32 innerFrames,
                             int32 innerFrameHeight, CBitmap* background, const CPoint& offset)
    : CAnimCoaxOroKnob(size, listener, tag, innerFrames, innerFrameHeight, background, offset)
{
    useGainSettings();
}

float CAnimGainKnob::valueToDisplay(float v) const
{
    return knobDisplayTaper(v);
}

void CAnimGainKnob::setValue(float v)
{
    // Tapers the argument, since the member value still holds the old number until the base call
    // below.
    displayPosition = valueToDisplay(v);
    CAnimCoaxOroKnob::setValue(v);
}

CMouseEventResult CAnimGainKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    return CAnimCoaxOroKnob::onMouseDown(where, takeControlKey(buttons));
}

CMouseEventResult CAnimGainKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    return CAnimCoaxOroKnob::onMouseMoved(where, takeControlKey(buttons));
}

bool CAnimGainKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    return CAnimCoaxOroKnob::onWheel(where, distance, takeControlKey(buttons));
}

void CAnimGainKnob::draw(CDrawContext* context)
{
    if (outerBitmap) outerBitmap->draw(context, spriteRect, CPoint(0, 0));
    // Uses the position stored by setValue, so writing value directly does not move the sprite.
    drawInnerFrame(context, displayPosition);
    setDirty(false);
}
