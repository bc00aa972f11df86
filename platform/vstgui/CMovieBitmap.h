// Shows one frame of a film strip chosen by the value: frame = int(value * (n - 1) + 0.5). No input.
#pragma once

#include "platform/vstgui/CControl.h"
#include "platform/vstgui/IMultiBitmapControl.h"

namespace VSTGUI
{

class CMovieBitmap : public CControl, public IMultiBitmapControl
{
  public:
    // Frames as high as the control; their number follows from the bitmap's height.
    CMovieBitmap(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                 const CPoint& offset = CPoint(0, 0));
    CMovieBitmap(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CMovieBitmap(const CMovieBitmap& other);
    ~CMovieBitmap() override;

    void draw(CDrawContext* context) override;
    // The bitmap drawn while the mouse is disabled, when one is set.
    void setDisabledBackground(CBitmap* bitmap);
    // The bitmap to draw now: the disabled one when the mouse is disabled and one is set.
    CBitmap* getDrawBackground() const;
    bool isTypeOf(IdStringPtr s) const override;
    CBaseObject* newCopy() const override { return new CMovieBitmap(*this); }

  protected:
    CPoint offset;
    CBitmap* disabledBackground = nullptr;
};

} // namespace VSTGUI
