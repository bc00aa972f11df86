// A switch of n positions shown as a film strip of n frames; a press or drag picks the position under
// the pointer (value = position / (n - 1)).
#pragma once

#include "platform/vstgui/CControl.h"
#include "platform/vstgui/IMultiBitmapControl.h"

namespace VSTGUI
{

class CVerticalSwitch : public CControl, public IMultiBitmapControl
{
  public:
    // Frames as high as the control; their number follows from the bitmap's height.
    CVerticalSwitch(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));
    CVerticalSwitch(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                    CCoord heightOfOneImage, int32 maxPositions, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(IdStringPtr s) const override;
    CBaseObject* newCopy() const override { return new CVerticalSwitch(*this); }

  protected:
    CPoint offset;
    int32 maxPositions;
};

} // namespace VSTGUI
