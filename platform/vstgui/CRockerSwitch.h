// A two-sided momentary switch with values -1 (left or top half pressed), 0 (released) and 1 (right
// or bottom half). Frames: 0 for -1, 1 for 0, 2 for 1.
#pragma once

#include "platform/vstgui/CControl.h"
#include "platform/vstgui/IMultiBitmapControl.h"

namespace VSTGUI
{

class CRockerSwitch : public CControl, public IMultiBitmapControl
{
  public:
    enum Style
    {
        kHorizontal = 1 << 0,
        kVertical = 1 << 1,
    };

    CRockerSwitch(const CRect& size, IControlListener* listener, int32 tag, CCoord heightOfOneImage,
                  CBitmap* background, const CPoint& offset = CPoint(0, 0), int32 style = kHorizontal);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(IdStringPtr s) const override;
    CBaseObject* newCopy() const override { return new CRockerSwitch(*this); }

  protected:
    CPoint offset;
    int32 style;
};

} // namespace VSTGUI
