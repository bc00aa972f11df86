// A control that shows text: background (bitmap at the back offset, or the back colour), a frame and
// the text, in its font, font colour and alignment. Style bits switch parts off.
#pragma once

#include "platform/vstgui/CColor.h"
#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CFontDesc.h"
#include <string>

namespace VSTGUI
{

enum CParamDisplayStyle
{
    kShadowText = 1 << 8,
    k3DIn = 1 << 9,
    k3DOut = 1 << 10,
    kNoTextStyle = 1 << 11, // the text is not drawn
    kNoDrawStyle = 1 << 12, // only the background bitmap is drawn
    kRoundRectStyle = 1 << 13,
    kNoFrame = 1 << 14,
};

class CParamDisplay : public CControl
{
  public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32 style = 0);
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() override;

    void draw(CDrawContext* context) override;
    // Takes a reference on the font.
    virtual void setFont(CFontRef font);
    CFontRef getFont() const { return fontID; }
    virtual void setFontColor(const CColor& c) { fontColor = c; }
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(const CColor& c) { backColor = c; }
    virtual void setFrameColor(const CColor& c) { frameColor = c; }
    CColor getFrameColor() const { return frameColor; }
    virtual void setHoriAlign(CHoriTxtAlign a) { horiTxtAlign = a; }
    virtual void setStyle(int32 s) { style = s; }
    int32 getStyle() const { return style; }
    virtual void setBackOffset(const CPoint& p) { backOffset = p; }
    void setAntialias(bool state) { antialias = state; }

    bool isTypeOf(IdStringPtr s) const override;

  protected:
    // The background: the bitmap from the back offset, else the back colour (unless transparent).
    virtual void drawBack(CDrawContext* context, CBitmap* newBack = nullptr);
    virtual void drawText(CDrawContext* context, UTF8StringPtr text);

    CFontRef fontID = nullptr;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    int32 style;
    CPoint backOffset;
    bool antialias = true;
};

} // namespace VSTGUI
