// A momentary button: the value goes to max while pressed inside and back to min on release; the
// listener hears both. Frame 0 shows released, frame 1 pressed.
#pragma once

#include "platform/vstgui/CControl.h"
#include "platform/vstgui/IMultiBitmapControl.h"

namespace VSTGUI
{

class CKickButton : public CControl, public IMultiBitmapControl
{
  public:
    CKickButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));
    CKickButton(const CRect& size, IControlListener* listener, int32 tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    // During a press: max while inside, min outside. Does nothing unless a press is being edited.
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool isTypeOf(IdStringPtr s) const override;
    CBaseObject* newCopy() const override { return new CKickButton(*this); }

  protected:
    CPoint offset;
    float entryState = 0.f;
};

} // namespace VSTGUI
