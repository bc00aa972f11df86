/*
 * Paints a control in layers: background, frame, then the value as text. Style bits and zero alpha
 * drop single layers, and subclasses reuse drawBack and drawText with their own bitmap or string.
 * The font is reference counted, and setFont is where one font is exchanged for another.
 */
#include "platform/vstgui/CParamDisplay.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include <cstdio>
#include <cstring>

namespace VSTGUI
{

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* bg, int32 st)
    : CControl(size, nullptr, 0, bg), style(st)
{
    setFont(kNormalFont);
}

// fontID is left out of the initialisers and starts null, so setFont takes a reference of this
// copy's own, matching the forget in the destructor.
CParamDisplay::CParamDisplay(const CParamDisplay& o)
    : CControl(o), fontColor(o.fontColor), backColor(o.backColor), frameColor(o.frameColor),
      horiTxtAlign(o.horiTxtAlign), style(o.style), backOffset(o.backOffset), antialias(o.antialias)
{
    setFont(o.fontID);
}

CParamDisplay::~CParamDisplay()
{
    if (fontID) fontID->forget();
}

void CParamDisplay::setFont(CFontRef f)
{
    // Taking the new reference first keeps the font alive when f is already the current one.
    if (f) f->remember();
    if (fontID) fontID->forget();
    fontID = f;
}

void CParamDisplay::draw(CDrawContext* context)
{
    drawBack(context);
    if (!(style & kNoDrawStyle))
    {
        if (!(style & (kNoFrame | k3DIn | k3DOut)) && frameColor.alpha != 0)
        {
            context->setFrameColor(frameColor);
            context->setLineWidth(1);
            context->drawRect(size, kDrawStroked);
        }
        if (!(style & kNoTextStyle))
        {
            char text[32];
            // Two decimals, so 0.5 reads 0.50; snprintf cuts longer text to fit the buffer.
            std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
            drawText(context, text);
        }
    }
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context, CBitmap* newBack)
{
    CBitmap* bmp = newBack ? newBack : background;
    if (bmp)
        bmp->draw(context, size, backOffset);
    else if (!getTransparency() && !(style & kNoDrawStyle) && backColor.alpha != 0)
    {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
    }
}

void CParamDisplay::drawText(CDrawContext* context, UTF8StringPtr text)
{
    if (!text || !*text) return;
    context->setFont(fontID);
    if (style & kShadowText)
    {
        // The shadow goes down first, one pixel right and below, so the text proper is painted
        // over it.
        CRect shadow(size);
        shadow.offset(1, 1);
        context->setFontColor(kBlackCColor);
        context->drawString(text, shadow, horiTxtAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(text, size, horiTxtAlign, antialias);
}

bool CParamDisplay::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CParamDisplay") == 0) || CControl::isTypeOf(s);
}

} // namespace VSTGUI
