/*
 * Stores a string and paints it in the same layers as the base class, with the text in place of
 * the number; setText marks the control dirty and draw clears the mark.
 */
#include "platform/vstgui/CTextLabel.h"
#include "platform/vstgui/CDrawContext.h"
#include <cstring>

namespace VSTGUI
{

CTextLabel::CTextLabel(const CRect& size, UTF8StringPtr txt, CBitmap* bg, int32 st)
    : CParamDisplay(size, bg, st)
{
    setText(txt);
}

void CTextLabel::setText(UTF8StringPtr txt)
{
    // Null counts as empty text, and an unchanged text returns early without marking the control
    // dirty.
    std::string t = txt ? txt : "";
    if (t == text) return;
    text = t;
    setDirty(true);
}

void CTextLabel::draw(CDrawContext* context)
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
        if (!(style & kNoTextStyle)) drawText(context, text.c_str());
    }
    setDirty(false);
}

bool CTextLabel::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CTextLabel") == 0) || CParamDisplay::isTypeOf(s);
}

} // namespace VSTGUI
