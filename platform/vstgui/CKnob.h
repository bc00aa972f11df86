// A rotary knob: the background bitmap (or nothing) with a handle line at the value's angle, from
// 7:30 (minimum) to 4:30 (maximum). Vertical drags change the value by the range per 200 pixels
// (Shift: 10 times finer); Ctrl+click resets to the default; the wheel steps by wheelInc.
#pragma once

#include "platform/vstgui/CColor.h"
#include "platform/vstgui/CControl.h"

namespace VSTGUI
{

class CKnob : public CControl
{
  public:
    CKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0));
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

    void setHandleBitmap(CBitmap* bitmap);
    void setColorHandle(const CColor& c) { colorHandle = c; }
    // Pixels of vertical drag for the whole range.
    void setZoomFactor(float f) { zoomFactor = f; }
    bool isTypeOf(IdStringPtr s) const override;
    CBaseObject* newCopy() const override { return new CKnob(*this); }

  protected:
    CPoint offset;
    CBitmap* handleBitmap = nullptr;
    CColor colorHandle = kWhiteCColor;
    float zoomFactor = 200.f;
    // Drag state.
    CPoint firstPoint;
    float entryValue = 0.f;
    CButtonState entryButtons;
};

} // namespace VSTGUI
